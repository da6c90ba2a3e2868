/*
 * Lets animation events drive a borrowed audio source. The two events registered below call
 * PlayHitSound and ReleaseSound, which share one weak reference, so a source destroyed elsewhere
 * reads as none held.
 */
#include "presentation/Planet/OrblingSoundInvoker.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"
#include "presentation/Planet/PlanetSoundHandler.h"

ENGINE_TYPE(OrblingSoundInvoker, "OrblingSoundInvoker", Engine::Component);
// The hit clip's events.
ENGINE_REGISTER(Engine::AnimationEvents::Add<OrblingSoundInvoker>("PlayHitSound", &OrblingSoundInvoker::PlayHitSound));
ENGINE_REGISTER(Engine::AnimationEvents::Add<OrblingSoundInvoker>("ReleaseSound", &OrblingSoundInvoker::ReleaseSound));

void OrblingSoundInvoker::PlayHitSound() {
    PlanetSoundHandler* handler = PlanetSoundHandler::Instance();
    if (!handler) return;
    if (!_source.Get()) _source = handler->GetSource();
    Engine::AudioSource* source = _source.Get();
    if (!source) return;
    // The position is copied at each play; between plays the source does not follow this object.
    source->transform().SetPosition(transform().Position());
    source->SetClip(handler->GetRandomClip());
    source->Play();
}

void OrblingSoundInvoker::ReleaseSound() {
    Engine::AudioSource* source = _source.Get();
    if (!source) return;
    // With no handler left there is nowhere to return the source, but the reference is still
    // cleared.
    if (PlanetSoundHandler* handler = PlanetSoundHandler::Instance()) handler->ReleaseSource(source);
    _source.Reset();
}

// A source held by an invoker that goes away would be lost to the pool.
void OrblingSoundInvoker::OnDestroy() { ReleaseSound(); }
