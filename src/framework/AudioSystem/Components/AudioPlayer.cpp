/*
 * Turns button clicks, enabling and scene events into requests to the audio system's creator,
 * which returns the controller of the sound. AudioPlayer and MonoAudioCaller keep that controller
 * in a reference, replaced at the next start, and use it to fade the sound out later. Music is the
 * exception: it is stopped through its channel name. ButtonSound shares only the click binding.
 */
#include "framework/AudioSystem/Components/AudioPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"

ENGINE_TYPE(Game::AudioSystem::Test::AudioPlayer, "Game.AudioSystem.Test.AudioPlayer", Engine::Component);
ENGINE_TYPE(Game::AudioSystem::Test::ButtonSound, "Game.AudioSystem.Test.ButtonSound", Engine::Component);
ENGINE_TYPE(Game::AudioSystem::Test::MonoAudioCaller, "Game.AudioSystem.Test.MonoAudioCaller", Engine::Component);

namespace Game::AudioSystem::Test {

namespace {
// Looked up at each request rather than kept, so callers must handle null whenever the scene has
// no audio system.
Core::AudioCreator* Creator() {
    auto* system = Extensions::AudioSystemSingletonAccess::Instance();
    return system ? &system->AudioCreator() : nullptr;
}

// The release waits in the fade's callback, so the sound stays audible for the second. A source
// already at volume 0 is released within this call. If another volume change replaces the fade,
// the callback does not run.
void FadeOutAndRelease(Core::AudioController* controller) {
    if (!controller) return;
    controller->SoftOmitVolume(1.0f, [](Core::AudioController* c) { c->StopAndRelease(); });
}
}  // namespace

void AudioPlayer::Reflect(Engine::TypeBuilder<AudioPlayer>& t) {
    t.Field("_key", &AudioPlayer::_key)
        .Field("onEnableKey", &AudioPlayer::onEnableKey)
        .Field("onEnableClip", &AudioPlayer::onEnableClip)
        .Field("music", &AudioPlayer::music)
        .Field("voicechance", &AudioPlayer::voicechance)
        .Field("voiceOnEnable", &AudioPlayer::voiceOnEnable)
        .Field("button", &AudioPlayer::button)
        .Field("phrasewsound", &AudioPlayer::phrasewsound)
        .Field("phrases", &AudioPlayer::phrases)
        .Field("voicephrases", &AudioPlayer::voicephrases);
}

void AudioPlayer::Awake() {
    if (!button) return;
    auto* b = GetComponent<Engine::Button>();
    if (!b) return;
    // The handler is not removed from the button, so it holds a weak reference and does nothing
    // once this player is gone.
    Engine::WeakRef<AudioPlayer> self(this);
    b->onClick.Add([self] {
        if (auto* p = self.Get()) p->PlaySound();
    });
}

// The three settings are independent, but only onEnableKey makes a sound; the clip and voice paths
// just log.
void AudioPlayer::OnEnable() {
    if (onEnableClip) PlayClip(onEnableClip);
    if (onEnableKey.Valid()) PlaySound(onEnableKey);
    if (voiceOnEnable) PlayVoice();
}

void AudioPlayer::PlaySound(const Core::AudioKey& key) {
    Core::AudioCreator* creator = Creator();
    if (!creator) return;
    // A sound started earlier is not stopped through the old reference; StopSound can reach only
    // the latest one.
    _controller = music ? creator->PlaySimpleAmbient(key.Key, true) : creator->PlaySimpleSFX(key.Key);
}

void AudioPlayer::PlaySound() {
    Engine::Log::Message(gameObject() ? gameObject()->Path() : std::string());
    PlaySound(_key);
    // The phrase is played through the same keyed PlaySound, so it takes over _controller from the
    // sound of _key.
    if (phrasewsound) PlayPhrase();
}

// The comparison is strict: a voicechance of 0.25 plays for draws below 0.25, and 0 plays nothing.
void AudioPlayer::PlayPhrase() {
    if (voicephrases.empty()) return;
    if (!(Engine::Random::Global().Value() < voicechance)) return;
    PlayPhrase(Engine::Random::Global().Range(0, static_cast<int>(voicephrases.size())));
}

void AudioPlayer::PlayPhrase(int index) {
    if (index < 0 || index >= static_cast<int>(voicephrases.size())) {
        Engine::Log::Error("Voice phrase {} of {} does not exist", index, Name());
        return;
    }
    PlaySound(voicephrases[static_cast<size_t>(index)]);
}

void AudioPlayer::PlayVoice() {
    // An empty list and a null first phrase both give an empty name, so the warning can be logged
    // either way.
    Engine::Log::Warning("ACHTUNG! ACHTUNG! LEGACY SOUND: " + Name() + " " + (phrases.empty() || !phrases[0] ? std::string() : phrases[0]->Name()));
}

void AudioPlayer::PlayClip(const Engine::AudioClipPtr& clip) {
    Engine::Log::Warning("ACHTUNG! ACHTUNG! LEGACY SOUND: " + Name() + " " + (clip ? clip->Name() : std::string()));
}

void AudioPlayer::BacktoDefaultMusic() {
    if (Core::AudioCreator* creator = Creator()) _controller = creator->BackToDefaultAmbient();
}

// Goes by the channel instead of _controller, so it does not depend on this object having started
// the music.
void AudioPlayer::StopMusic() {
    if (Core::AudioCreator* creator = Creator()) creator->SoftStopChannel(Core::AudioCreator::C_AmbientChannelName);
}

void AudioPlayer::StopSound() { FadeOutAndRelease(_controller.Get()); }

void ButtonSound::Start() {
    auto* b = GetComponent<Engine::Button>();
    if (!b) return;
    Engine::WeakRef<ButtonSound> self(this);
    b->onClick.Add([self] {
        if (auto* s = self.Get()) s->PlaySound();
    });
}

void MonoAudioCaller::Reflect(Engine::TypeBuilder<MonoAudioCaller>& t) {
    t.Field("_key", &MonoAudioCaller::_key).Field("_audioType", &MonoAudioCaller::_audioType);
}

void MonoAudioCaller::Play() {
    Core::AudioCreator* creator = Creator();
    if (!creator) return;
    _controller = _audioType == Channel::Ambient ? creator->PlaySimpleAmbient(_key.Key, true) : creator->PlaySimpleSFX(_key.Key);
}

// Does nothing once the sound this caller started is gone. While it lasts, Ambient stops the whole
// music channel, SFX just its own controller.
void MonoAudioCaller::Stop() {
    if (!_controller.Get()) return;
    if (_audioType == Channel::Ambient) {
        if (Core::AudioCreator* creator = Creator()) creator->SoftStopChannel(Core::AudioCreator::C_AmbientChannelName);
        return;
    }
    FadeOutAndRelease(_controller.Get());
}

}  // namespace Game::AudioSystem::Test
