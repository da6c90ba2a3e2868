#pragma once
// The scene's pool of positional sources for hit sounds, and the hit clips. Sources are made
// from _sourceTemplate (a template with an AudioSource; the game's plays fully 3D on "Planet")
// as children of the handler's object when the pool is empty, and never destroyed, so the
// pool grows to the most invokers sounding at once. Registers itself as Instance on start.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"

namespace Engine {
class AudioSource;
}

class PlanetSoundHandler : public Engine::Component {
public:
    // The handler that started last, or null.
    static PlanetSoundHandler* Instance();

    // An idle source; a new one when none is idle.
    Engine::AudioSource* GetSource();
    void ReleaseSource(Engine::AudioSource* source);
    // Null without clips.
    Engine::AudioClipPtr GetRandomClip() const;

    int IdleSources() const { return static_cast<int>(_sources.size()); }
    int CreatedSources() const { return _created; }
    void SetClips(std::vector<Engine::AudioClipPtr> clips) { _damageBallClips = std::move(clips); }

    void Start() override;

    static void Reflect(Engine::TypeBuilder<PlanetSoundHandler>& t);

private:
    Engine::AudioSource* CreateSource();

    Engine::TemplateRef _sourceTemplate;
    std::vector<Engine::AudioClipPtr> _damageBallClips;
    std::vector<Engine::WeakRef<Engine::AudioSource>> _sources;
    int _created = 0;

    static Engine::WeakRef<PlanetSoundHandler> _instance;
};
