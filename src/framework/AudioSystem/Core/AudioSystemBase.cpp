/*
 * Sets up the scene's sound system on first use and passes the scene object's life events on to
 * its modules. Accessors such as Library() call Init, which fills the shared state in a fixed
 * order, as later steps use earlier ones: the config gives the clips and the fallback library, and
 * the creator gets the library. Awake, Start, OnEnable and OnDisable reach the modules through
 * ForEachModule and do not call Init themselves, so a module can receive OnAwake before OnInit.
 */
#include "framework/AudioSystem/Core/AudioSystemBase.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/AudioSystem/Core/AudioSystemLogger.h"
#include "framework/AudioSystem/Core/AudioSystemModule.h"

ENGINE_TYPE(Game::AudioSystem::Core::AudioSystemBase, "Game.AudioSystem.Core.AudioSystemBase", Engine::Component);

namespace Game::AudioSystem::Core {

void AudioSystemBase::Reflect(Engine::TypeBuilder<AudioSystemBase>& t) {
    t.Field("_logger", &AudioSystemBase::_logger)
        .Field("_saveModule", &AudioSystemBase::_saveModule)
        .Field("_modules", &AudioSystemBase::_modules)
        .Custom([](AudioSystemBase& s, const Engine::Json& fields) {
            // _audioCreator is a plain member, not a reference to a component, so it reads its own
            // fields from the nested object.
            if (auto it = fields.find("_audioCreator"); it != fields.end()) s._audioCreator.ReadFields(*it);
        });
}

Core::AudioCreator& AudioSystemBase::AudioCreator() {
    Init();
    return _audioCreator;
}

AudioSystemLogger* AudioSystemBase::Logger() {
    Init();
    return _logger.Get();
}

SaveModuleBase* AudioSystemBase::SaveModule() {
    Init();
    return _saveModule.Get();
}

const AudioLibrary& AudioSystemBase::Library() {
    Init();
    return _library;
}

const AudioSystemConfig& AudioSystemBase::Config() {
    Init();
    // Init puts an empty config in place of a missing asset, so there is an object to dereference.
    return *_config;
}

bool AudioSystemBase::TryGetClip(const std::string& clipName, Engine::AudioClipPtr& clip) {
    Init();
    auto it = _clips.find(clipName);
    // A miss sets clip to null, overwriting what the caller passed in.
    clip = it == _clips.end() ? nullptr : it->second;
    return clip != nullptr;
}

bool AudioSystemBase::DebugMode() {
    AudioSystemLogger* logger = Logger();
    return logger && logger->DebugMode();
}

void AudioSystemBase::Init() {
    if (_isInitialized) return;
    // First, so the accessors used below do not start another initialisation.
    _isInitialized = true;

    _config = Engine::Assets::Load<AudioSystemConfig>(AudioSystemConfig::ResourcePath);
    if (!_config) {
        Engine::Log::Error("{} not found; the audio system has no clips", AudioSystemConfig::ResourcePath);
        _config = std::make_shared<AudioSystemConfig>();
    }
    _clips.clear();
    for (const auto& clip : _config->RegisteredClips()) {
        if (!clip) continue;
        if (!_clips.emplace(clip->Name(), clip).second)
            Engine::Log::Error("Audio clip {} is registered more than once; the first one is used", clip->Name());
    }

    _library = AudioLibrary::Load(*_config);

    // An accessor may run before Awake; Awake then finds the module added here and does not add a
    // second one.
    if (!_saveModule.Get() && gameObject()) _saveModule = gameObject()->AddComponent<PrefstoreSave>();
    if (SaveModuleBase* save = _saveModule.Get()) save->OnInit(*this);

    _audioCreator.Init(&_library, this);

    // A save module that is also listed in _modules had its OnInit above and is skipped, so it is
    // not initialised twice.
    for (auto& module : _modules)
        if (AudioSystemModule* m = module.Get(); m && m != _saveModule.Get()) m->OnInit(*this);

    if (AudioSystemLogger* logger = _logger.Get()) logger->OnAudioSystemInit();
}

template <class F>
void AudioSystemBase::ForEachModule(F&& f) {
    if (SaveModuleBase* save = _saveModule.Get()) f(*save);
    for (auto& module : _modules)
        if (AudioSystemModule* m = module.Get(); m && m != _saveModule.Get()) f(*m);
}

void AudioSystemBase::Awake() {
    if (!_saveModule.Get()) _saveModule = gameObject()->AddComponent<PrefstoreSave>();
    ForEachModule([this](AudioSystemModule& m) { m.OnAwake(*this); });
}

void AudioSystemBase::Start() {
    ForEachModule([this](AudioSystemModule& m) { m.OnStart(*this); });
}

void AudioSystemBase::OnEnable() {
    ForEachModule([this](AudioSystemModule& m) { m.OnEnableAction(*this); });
}

void AudioSystemBase::OnDisable() {
    ForEachModule([this](AudioSystemModule& m) { m.OnDisableAction(*this); });
}

void AudioSystemBase::SetLogger(AudioSystemLogger* logger) { _logger = logger; }
void AudioSystemBase::SetSaveModule(SaveModuleBase* saveModule) { _saveModule = saveModule; }
// Init runs once, so a module has to be added before the first accessor call to get OnInit.
void AudioSystemBase::AddModule(AudioSystemModule* module) { _modules.emplace_back(module); }

}  // namespace Game::AudioSystem::Core
