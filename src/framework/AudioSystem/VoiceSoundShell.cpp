/*
 * Plays voice phrases with a minimum wait between their starts. OfferEnableSound draws a chance
 * when it is enabled, picks a random phrase and hands it to the shared VoiceSoundShell, which
 * plays it through the audio system and refuses further requests until CoolDown clears _running.
 */
#include "framework/AudioSystem/VoiceSoundShell.h"

#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/sequences/Sequence.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"

namespace Game::AudioSystem {

namespace {

Engine::Sequence CoolDown(Engine::WeakRef<VoiceSoundShell> self, double seconds, bool* running) {
    co_await Engine::WaitRealSeconds(seconds);
    // running points into the shell, so it may be written only while the shell still exists.
    if (self.Get()) *running = false;
}

}  // namespace

void VoiceSoundShell::Awake() { _instance = Engine::WeakRef<VoiceSoundShell>(this); }

bool VoiceSoundShell::PlaySound(const Core::AudioKey& key) {
    if (_running) return false;
    auto* system = Extensions::AudioSystemSingletonAccess::Instance();
    if (!system) return false;
    // Set only once a system is found, so a failed call does not start the cool-down.
    _running = true;
    system->AudioCreator().PlaySimpleSFX(key.Key);
    StartSequence(CoolDown(Engine::WeakRef<VoiceSoundShell>(this), _coolDown, &_running));
    return true;
}

void VoiceSoundShell::Reflect(Engine::TypeBuilder<VoiceSoundShell>& t) { t.Field("_coolDown", &VoiceSoundShell::_coolDown); }

}  // namespace Game::AudioSystem

void OfferEnableSound::OnEnable() {
    const int draw = Engine::Random::Global().Range(0, 100);
    // With _chance at 30, a draw of 30 still plays and 31 does not.
    if (float(draw) > _chance || _phrases.empty()) return;
    auto* shell = Game::AudioSystem::VoiceSoundShell::Instance();
    if (!shell) return;
    shell->PlaySound(_phrases[size_t(Engine::Random::Global().Range(0, int(_phrases.size())))]);
}

void OfferEnableSound::Reflect(Engine::TypeBuilder<OfferEnableSound>& t) {
    t.Field("_chance", &OfferEnableSound::_chance).Field("_phrases", &OfferEnableSound::_phrases);
}

ENGINE_TYPE(Game::AudioSystem::VoiceSoundShell, "Game.AudioSystem.VoiceSoundShell", Engine::Component);
ENGINE_TYPE(OfferEnableSound, "OfferEnableSound", Engine::Component);
