#pragma once
// Makes a hit sound where its object stands: borrows a source of the scene's
// PlanetSoundHandler, plays a random hit clip on it and gives it back on ReleaseSound
// (or when the invoker is destroyed). A second play while holding a source reuses it.
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace Engine {
class AudioSource;
}

class OrblingSoundInvoker : public Engine::Component {
public:
    void PlayHitSound();
    void ReleaseSound();
    Engine::AudioSource* Source() const { return _source.Get(); }

    void OnDestroy() override;

private:
    Engine::WeakRef<Engine::AudioSource> _source;
};
