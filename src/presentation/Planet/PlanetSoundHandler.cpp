/*
 * Lends out audio sources from a stack of idle ones and picks random hit clips. GetSource takes
 * the most recently released source that is still alive, or builds one, and ReleaseSource puts it
 * back. The pool holds weak references, so a source destroyed elsewhere is dropped when its turn
 * comes.
 */
#include "presentation/Planet/PlanetSoundHandler.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"

ENGINE_TYPE(PlanetSoundHandler, "PlanetSoundHandler", Engine::Component);

Engine::WeakRef<PlanetSoundHandler> PlanetSoundHandler::_instance;

void PlanetSoundHandler::Reflect(Engine::TypeBuilder<PlanetSoundHandler>& t) {
    t.Field("_sourceTemplate", &PlanetSoundHandler::_sourceTemplate).Field("_damageBallClips", &PlanetSoundHandler::_damageBallClips);
}

PlanetSoundHandler* PlanetSoundHandler::Instance() { return _instance.Get(); }

void PlanetSoundHandler::Start() {
    _instance = this;
    _sources.clear();
}

Engine::AudioSource* PlanetSoundHandler::CreateSource() {
    Engine::GameObject* object = nullptr;
    if (auto source = _sourceTemplate.Get()) {
        object = runtime().Instantiate(*source, gameObject());
    } else {
        // A template that is set but yields nothing is logged; an unset one falls back without a
        // message.
        if (_sourceTemplate) Engine::Log::Error("Planet sound template {} not found; a plain 3D source is used", _sourceTemplate.path);
        object = runtime().CreateObject("PlanetSound", gameObject());
        auto* s = object->AddComponent<Engine::AudioSource>();
        s->SetSpatialBlend(1.0f);
        s->SetOutputAudioMixerGroup(Engine::Audio::Mixer().FindGroup("Planet"));
    }
    // Null when the object has no AudioSource; GetSource passes that on, so callers must check.
    auto* source = object ? object->GetComponent<Engine::AudioSource>() : nullptr;
    if (source) ++_created;
    return source;
}

Engine::AudioSource* PlanetSoundHandler::GetSource() {
    while (!_sources.empty()) {
        Engine::AudioSource* top = _sources.back().Get();
        _sources.pop_back();
        if (top) return top;
    }
    return CreateSource();
}

// Release a source once, when done with it: a second entry would lend it to two callers.
void PlanetSoundHandler::ReleaseSource(Engine::AudioSource* source) {
    if (source) _sources.emplace_back(source);
}

Engine::AudioClipPtr PlanetSoundHandler::GetRandomClip() const {
    if (_damageBallClips.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three clips need an index of 0, 1 or 2.
    return _damageBallClips[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int>(_damageBallClips.size())))];
}
