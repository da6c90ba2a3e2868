#pragma once
// The scene's keyed sound system. Code asks for a sound by key (AudioCreator); the system
// holds the registered clips (AudioSystemConfig), the library of keys, the save module of the
// four volumes and its modules. It initialises itself on the first use of any accessor below:
//   config "AudioSystemConfig" -> registered clips by name -> library -> save module ->
//   creator (pool, stored volumes applied) -> modules' OnInit -> logger "AudioSystem Init".
// A clip name or library key that appears twice keeps its first entry (an error names it);
// initialisation always completes.
//
// Fields in data: "_logger", "_saveModule" (refs; without a save module a PrefstoreSave is
// added when the object wakes), "_modules" (refs), "_audioCreator" (see AudioCreator.h).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Ref.h"
#include "framework/AudioSystem/Core/AudioCreator.h"
#include "framework/AudioSystem/Core/AudioLibrary.h"
#include "framework/AudioSystem/Core/AudioSystemConfig.h"

namespace Game::AudioSystem::Core {

class AudioSystemLogger;
class AudioSystemModule;
class SaveModuleBase;

class AudioSystemBase : public Engine::Component {
public:
    Core::AudioCreator& AudioCreator();
    AudioSystemLogger* Logger();
    SaveModuleBase* SaveModule();
    const AudioLibrary& Library();
    const AudioSystemConfig& Config();
    // A registered clip by its name.
    bool TryGetClip(const std::string& clipName, Engine::AudioClipPtr& clip);
    // A logger is set and in debug mode.
    bool DebugMode();
    bool IsInitialized() const { return _isInitialized; }

    // Runs once; the accessors call it.
    virtual void Init();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Authoring
    void SetLogger(AudioSystemLogger* logger);
    void SetSaveModule(SaveModuleBase* saveModule);
    void AddModule(AudioSystemModule* module);

    static void Reflect(Engine::TypeBuilder<AudioSystemBase>& t);

private:
    template <class F>
    void ForEachModule(F&& f);

    Engine::Ref<AudioSystemLogger> _logger;
    Core::AudioCreator _audioCreator;
    Engine::Ref<SaveModuleBase> _saveModule;
    std::vector<Engine::Ref<AudioSystemModule>> _modules;
    bool _isInitialized = false;
    std::shared_ptr<const AudioSystemConfig> _config;
    AudioLibrary _library;
    std::map<std::string, Engine::AudioClipPtr, std::less<>> _clips;
};

}  // namespace Game::AudioSystem::Core
