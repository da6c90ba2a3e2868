/*
 * Registers the component with Audio as a listener while it is enabled and removes it when
 * disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Engine::AudioListener, "Engine.AudioListener", Engine::Component);

namespace Engine {

void AudioListener::OnEnable() { Audio::AddListener(*this); }
void AudioListener::OnDisable() { Audio::RemoveListener(*this); }

}  // namespace Engine
