/*
 * Declares the scene component that takes the audio system's reports, and the switch that turns
 * them on.
 */
#pragma once
// What the audio system reports, only while _debugMode is on.
#include <string>

#include "engine/scene/Component.h"

namespace Game::AudioSystem::Core {

class AudioSystemLogger : public Engine::Component {
public:
    bool DebugMode() const { return _debugMode; }
    void SetDebugMode(bool on) { _debugMode = on; }

    // AudioSystemBase calls this without testing the switch, so an override that should stay quiet
    // outside debug mode has to ask DebugMode() itself.
    virtual void OnAudioSystemInit();
    virtual void OnAudioCreated(const std::string& clipName);
    virtual void OnMetaNotFound(const std::string& key);
    virtual void OnChannelNotFound(const std::string& channel);
    virtual void OnMixerGroupNotFound(const std::string& channel);
    virtual void OnAudioMixerParameterNotFound(const std::string& parameter);

    static void Reflect(Engine::TypeBuilder<AudioSystemLogger>& t);

private:
    bool _debugMode = false;
};

}  // namespace Game::AudioSystem::Core
