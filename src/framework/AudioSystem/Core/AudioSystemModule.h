#pragma once
// A scene component that hooks into the audio system's life: the system calls these on its
// modules in list order (its save module first).
#include "engine/scene/Component.h"

namespace Game::AudioSystem::Core {

class AudioSystemBase;

class AudioSystemModule : public Engine::Component {
public:
    virtual void OnAwake(AudioSystemBase& /*system*/) {}
    virtual void OnStart(AudioSystemBase& /*system*/) {}
    virtual void OnEnableAction(AudioSystemBase& /*system*/) {}
    virtual void OnDisableAction(AudioSystemBase& /*system*/) {}
    // Once, when the system initialises.
    virtual void OnInit(AudioSystemBase& /*system*/) {}
};

// Where the four volumes are kept.
class SaveModuleBase : public AudioSystemModule {
public:
    virtual void SaveFloat(const std::string& key, float value, bool saveImmediately) = 0;
    virtual float LoadFloat(const std::string& key, float defaultValue) = 0;
    virtual void SaveToDisk() = 0;
};

// The engine's preference store; a save "immediately" writes the file at once.
class PrefstoreSave : public SaveModuleBase {
public:
    void SaveFloat(const std::string& key, float value, bool saveImmediately) override;
    float LoadFloat(const std::string& key, float defaultValue) override;
    void SaveToDisk() override;
};

}  // namespace Game::AudioSystem::Core
