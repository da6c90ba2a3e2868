/*
 * Sends its key to the audio system referenced on the component, without the singleton lookup; an
 * unset reference makes PlaySFX do nothing.
 */
#include "framework/AudioSystem/Components/SFXPlayer.h"

#include "engine/core/TypeReflection.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"

ENGINE_TYPE(SFXPlayer, "SFXPlayer", Engine::Component);

void SFXPlayer::Reflect(Engine::TypeBuilder<SFXPlayer>& t) {
    t.Field("_audioSystemBase", &SFXPlayer::_audioSystemBase).Field("_sfxKey", &SFXPlayer::_sfxKey);
}

void SFXPlayer::PlaySFX() {
    if (auto* system = _audioSystemBase.Get()) system->AudioCreator().PlaySimpleSFX(_sfxKey);
}
