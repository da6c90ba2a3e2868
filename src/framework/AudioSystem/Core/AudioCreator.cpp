/*
 * Turns a sound key into a pooled player, files it in a named channel and keeps the volumes. A
 * request looks up the key's library entry, takes a player from the pool, hands it out and
 * prepares it; the calling method then files, loops, starts or fades it. Players report back
 * through their events: a release takes one out of its channel and the in-use list, a channel
 * request moves it. Both lists hold weak references, so a destroyed player reads as null and is
 * skipped. Init has to run first, since without library, system and pool no sound is made.
 */
#include "framework/AudioSystem/Core/AudioCreator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "framework/AudioSystem/Core/AudioLibrary.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Core/AudioSystemLogger.h"
#include "framework/AudioSystem/Core/AudioSystemModule.h"

namespace Game::AudioSystem::Core {

// ---- AudioChannel ----

size_t AudioChannel::Count() const {
    // An entry whose player was destroyed stays in the list until the next filing or removal, so
    // only live ones count.
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.controller.Get(); }));
}

AudioController* AudioChannel::First() const {
    for (const auto& e : _entries)
        if (auto* c = e.controller.Get()) return c;
    return nullptr;
}

// Only the first entry with the key is looked at, so a dead one gives null; AddToChannel clears
// dead entries before it asks.
AudioController* AudioChannel::Find(const std::string& key) const {
    for (const auto& e : _entries)
        if (e.key == key) return e.controller.Get();
    return nullptr;
}

// Needs a non-null controller, because null would compare equal to a dead entry.
bool AudioChannel::Contains(const AudioController* controller) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.controller.Get() == controller; });
}

std::vector<AudioController*> AudioChannel::Controllers() const {
    std::vector<AudioController*> out;
    for (const auto& e : _entries)
        if (auto* c = e.controller.Get()) out.push_back(c);
    return out;
}

// ---- AudioCreator ----

void AudioCreator::ReadFields(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    // An absent field keeps its present value. A value that throws ends the reading: fields before
    // it stay set, those after it are not read.
    try {
        if (auto it = fields.find("_audioControllerPrefab"); it != fields.end()) it->get_to(_audioControllerPrefab);
        if (auto it = fields.find("_audioMixer"); it != fields.end())
            _audioMixer = it->is_null() || (it->is_boolean() && !it->get<bool>()) ? nullptr : &Engine::Audio::Mixer();
        if (auto it = fields.find("_defaultAmbientMusic"); it != fields.end()) it->get_to(_defaultAmbientMusic);
    } catch (const std::exception& e) {
        Engine::Log::Error("Field _audioCreator could not be read: {}", e.what());
    }
}

// The system is stored before the volumes are touched, because GetVolume and SetVolume reach the
// save module through it. Each loaded value goes back through SetVolume, which puts it on the
// mixer; with nothing stored, 1 is applied and saved.
void AudioCreator::Init(AudioLibrary* library, AudioSystemBase* audioSystem) {
    _library = library;
    _audioSystem = audioSystem;
    _generalPool = std::make_unique<Pool<AudioController>>([this] { return MakeController(); }, PoolCapacity, PoolMaxSize);
    _generalPool->OnCreated = [this](AudioController& c) { Wire(c); };
    SetGlobalVolume(GetVolume(c_globalVolumeParameter));
    SetSFXVolume(GetVolume(c_SFXVolumeParameter));
    SetAmbientVolume(GetVolume(c_AmbientVolumeParameter));
    SetPlanetVolume(GetVolume(c_PlanetVolumeParameter));
}

Engine::GameObject* AudioCreator::MakeController() {
    AudioSystemBase* system = _audioSystem.Get();
    if (!system || !system->gameObject()) return nullptr;
    Engine::GameObject* parent = system->gameObject();
    if (_audioControllerPrefab) {
        if (auto source = _audioControllerPrefab.Get()) return system->runtime().Instantiate(*source, parent);
        Engine::Log::Error("Audio controller template {} not found; a plain player is used", _audioControllerPrefab.path);
        // Clearing the reference makes the error appear once; later players go straight to the
        // plain build below.
        _audioControllerPrefab = {};
    }
    Engine::GameObject* object = system->runtime().CreateObject("AudioController", parent);
    object->AddComponent<Engine::AudioSource>();
    object->AddComponent<AudioController>();
    return object;
}

// Once per player: the creator follows its releases and channel requests for its whole life.
void AudioCreator::Wire(AudioController& controller) {
    // Each handler holds its own copy of the weak reference and checks it before using this, so a
    // player that outlives the system does nothing here.
    Engine::WeakRef<AudioSystemBase> system = _audioSystem;
    controller.Released += [this, system](AudioController* c) {
        if (system.Get()) ControllerReleased(c);
    };
    controller.ChannelSwitchRequested += [this, system](AudioController* c, const std::string&, const std::string& to) {
        if (!system.Get()) return;
        if (to.empty()) RemoveFromChannels(c);
        else AddToChannel(c, to);
    };
}

void AudioCreator::ControllerReleased(AudioController* controller) {
    RemoveFromChannels(controller);
    // Destroyed players raise no release that would remove them, so their dead references are
    // swept out along with this one.
    std::erase_if(_inUse, [&](const Engine::WeakRef<AudioController>& r) { return !r.Get() || r.Get() == controller; });
}

AudioController* AudioCreator::CreateAudio(const std::string& key, const glm::vec3& position) {
    if (key.empty() || key == AudioKey::DEFAULT) return nullptr;
    AudioSystemBase* system = _audioSystem.Get();
    if (!system || !_library || !_generalPool) return nullptr;
    const AudioMeta* meta = _library->GetMetaData(key);
    if (!meta) {
        if (auto* logger = system->Logger()) logger->OnMetaNotFound(key);
        return nullptr;
    }
    AudioController* controller = _generalPool->Get();
    if (!controller) return nullptr;
    controller->transform().SetPosition(position);
    // Handing out comes before the clip lookup, so a player whose clip is missing still counts as
    // in use. It is returned unprepared, and Play then releases it.
    controller->HandOut(_generalPool.get(), system);
    Engine::AudioClipPtr clip;
    if (system->TryGetClip(meta->ClipName, clip)) {
        // Each creation draws its own pitch: with Pitch 1 and PitchVariation 0.1 it falls between
        // 0.9 and 1.1.
        float pitch = meta->Pitch + Engine::Random::Global().Range(-meta->PitchVariation, meta->PitchVariation);
        controller->Set(key, clip, meta->Volume, pitch, _generalPool.get(), system);
    }
    if (auto* logger = system->Logger()) logger->OnAudioCreated(meta->ClipName);
    _inUse.emplace_back(controller);
    AudioCalledByKey.Invoke(key);
    return controller;
}

AudioController* AudioCreator::CreateSimpleAudio(const std::string& key) { return CreateAudio(key, glm::vec3(0.0f)); }

// The returned player may already be released, which happens when it had no clip; HandedOut tells.
AudioController* AudioCreator::Play(const std::string& key) {
    AudioController* controller = CreateSimpleAudio(key);
    if (controller) controller->Play();
    return controller;
}

AudioController* AudioCreator::PlaySimpleSFX(const std::string& key) {
    AudioController* controller = CreateSimpleAudio(key);
    if (!controller) return nullptr;
    // Filed before it starts, so it plays through the channel's mixer group from the beginning. If
    // the same key is already filed there, this player still sounds but is not in the channel:
    // HardStopChannel misses it, while HardStopAllActiveAudio reaches it through the in-use list.
    AddToChannel(controller, C_SFXChannelName);
    controller->Play();
    return controller;
}

// The new player is made before the old music is stopped, so an unknown key returns null and
// leaves the current music playing.
AudioController* AudioCreator::PlaySimpleAmbient(const std::string& key, bool softChangeFromPrevious) {
    AudioController* controller = CreateSimpleAudio(key);
    if (!controller) return nullptr;
    // Before any music has played the channel does not exist, and stopping it would log a missing
    // channel.
    if (ChannelExists(C_AmbientChannelName)) {
        if (softChangeFromPrevious) SoftStopChannel(C_AmbientChannelName);
        else HardStopChannel(C_AmbientChannelName);
    }
    AddToChannel(controller, C_AmbientChannelName);
    controller->SetLoop(true);
    controller->Play();
    // The fade starts after Play because Play stops a running volume change. A player without a
    // clip was released by Play and must not be faded.
    if (softChangeFromPrevious && controller->HandedOut())
        controller->SoftRaiseVolume(VolumeChangeDuration(*controller), 0.0f, controller->CurrentVolume(), nullptr);
    return controller;
}

AudioController* AudioCreator::BackToDefaultAmbient() { return PlaySimpleAmbient(_defaultAmbientMusic.Key, true); }

// Writes to the source directly instead of through Set, so the controller's Key and its channel
// entry keep the earlier key.
void AudioCreator::SetClipFor(AudioController* controller, const std::string& key) {
    AudioSystemBase* system = _audioSystem.Get();
    if (!controller || !system || !_library) return;
    const AudioMeta* meta = _library->GetMetaData(key);
    Engine::AudioClipPtr clip;
    if (!meta || !system->TryGetClip(meta->ClipName, clip)) return;
    Engine::AudioSource* source = controller->Source();
    if (!source) return;
    // Play state and loop are read before the clip changes so they can be put back afterwards.
    bool playing = source->IsPlaying();
    bool loop = source->Loop();
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetVolume(meta->Volume);
    source->SetPitch(meta->Pitch + Engine::Random::Global().Range(-meta->PitchVariation, meta->PitchVariation));
    if (playing) controller->Play();
}

// ---- stops ----

void AudioCreator::HardStopAllActiveAudio() {
    // InUse returns a copy, which matters because every release erases from _inUse during this
    // loop.
    for (AudioController* c : InUse()) c->StopAndRelease();
}

void AudioCreator::SoftStopAllActiveAudio() {
    for (AudioController* c : InUse()) {
        // Leaves its channel before fading, so the channel can take the same key again while the
        // old sound dies away.
        RemoveFromChannels(c);
        c->SoftOmitVolume(VolumeChangeDuration(*c), [](AudioController* done) { done->StopAndRelease(); });
    }
}

void AudioCreator::HardStopChannel(const std::string& name) {
    auto it = _channels.find(name);
    if (it == _channels.end()) {
        if (auto* system = _audioSystem.Get(); system && system->Logger()) system->Logger()->OnChannelNotFound(name);
        return;
    }
    AudioChannel& channel = it->second;
    // Each pass must take the first player out of the channel, or the loop would not end. Normally
    // the release does it through ControllerReleased; the two checks below cover a player that is
    // still listed.
    while (AudioController* c = channel.First()) {
        c->StopAndRelease();
        // A player that was not handed out raises no release; it leaves the channel here.
        if (channel.Contains(c)) RemoveFromChannels(c);
        if (channel.Contains(c)) RemoveEntry(channel, c);
    }
}

void AudioCreator::SoftStopChannel(const std::string& name) {
    auto it = _channels.find(name);
    if (it == _channels.end()) {
        if (auto* system = _audioSystem.Get(); system && system->Logger()) system->Logger()->OnChannelNotFound(name);
        return;
    }
    AudioChannel& channel = it->second;
    while (AudioController* c = channel.First()) {
        RemoveFromChannels(c);
        // Covers a player whose own channel name is empty or differs from this channel, which
        // RemoveFromChannels would leave listed here.
        if (channel.Contains(c)) RemoveEntry(channel, c);
        c->SoftOmitVolume(VolumeChangeDuration(*c), [](AudioController* done) { done->StopAndRelease(); });
    }
}

// ---- channels ----

void AudioCreator::AddToChannel(AudioController* controller, const std::string& name) {
    if (!controller) return;
    AudioChannel& channel = _channels[name];
    std::erase_if(channel._entries, [](const AudioChannel::Entry& e) { return !e.controller.Get(); });
    if (AudioController* holder = channel.Find(controller->Key())) {
        if (holder != controller) AssignMixerGroup(*controller, name);
        return;
    }
    // The old channel is left before the new name is assigned, since RemoveFromChannels finds the
    // old entry by the controller's current name.
    if (!controller->Channel().empty() && controller->Channel() != name) RemoveFromChannels(controller);
    controller->AssignChannel(name);
    channel._entries.push_back({controller->Key(), controller});
    AssignMixerGroup(*controller, name);
    AudioWasAddedToChannel.Invoke(controller, name);
}

void AudioCreator::RemoveFromChannels(AudioController* controller) {
    if (!controller || controller->Channel().empty()) return;
    // Copied because Channel returns a reference to the string that the next line empties. With
    // the name already empty, a repeated call from a listener returns at once.
    std::string name = controller->Channel();
    controller->AssignChannel({});
    if (auto it = _channels.find(name); it != _channels.end()) RemoveEntry(it->second, controller);
    AudioWasRemovedFromChannel.Invoke(controller, name);
}

// Edits the list only; the controller's channel name and the removal event are left to the caller.
void AudioCreator::RemoveEntry(AudioChannel& channel, const AudioController* controller) {
    std::erase_if(channel._entries, [&](const AudioChannel::Entry& e) { return !e.controller.Get() || e.controller.Get() == controller; });
}

void AudioCreator::AssignMixerGroup(AudioController& controller, const std::string& channel) {
    if (!_audioMixer) return;
    // The group is looked up by the channel's own name; when there is none, the source keeps the
    // group it had.
    if (Engine::AudioMixerGroup* group = _audioMixer->FindGroup(channel)) {
        controller.SetAudioMixerGroup(group);
        return;
    }
    if (auto* system = _audioSystem.Get(); system && system->Logger()) system->Logger()->OnMixerGroupNotFound(channel);
}

// Channels are not erased once made, so an emptied one still exists, and a pointer from GetChannel
// stays valid as long as the creator.
bool AudioCreator::ChannelExists(const std::string& name) const { return _channels.find(name) != _channels.end(); }

const AudioChannel* AudioCreator::GetChannel(const std::string& name) const {
    auto it = _channels.find(name);
    return it == _channels.end() ? nullptr : &it->second;
}

std::vector<AudioController*> AudioCreator::InUse() const {
    std::vector<AudioController*> out;
    out.reserve(_inUse.size());
    for (const auto& r : _inUse)
        if (auto* c = r.Get()) out.push_back(c);
    return out;
}

float AudioCreator::VolumeChangeDuration(const AudioController& controller) const {
    AudioSystemBase* system = _audioSystem.Get();
    // Held in a local so the clip stays alive while its raw pointer is in use.
    auto clip = controller.Clip();
    return system ? system->Config().GetVolumeChangeDuration(clip.get()) : AudioSystemConfig::C_DEFAULT_VOLUME_CHANGE_DURATION;
}

// ---- volumes ----

float AudioCreator::ToDecibels(float value) {
    // Examples: 1 gives 0 dB, 0.5 about -6 dB, and 15 is clamped to 10, giving 20 dB. The negated
    // test below also sends NaN to MinDb, as well as 0, whose logarithm has no finite value.
    float v = std::clamp(value, 0.0f, 10.0f);
    if (!(v > 0.0f)) return Engine::AudioMixer::MinDb;
    return 20.0f * std::log10(v);
}

float AudioCreator::GetVolume(const std::string& parameterName) const {
    AudioSystemBase* system = _audioSystem.Get();
    SaveModuleBase* save = system ? system->SaveModule() : nullptr;
    return save ? save->LoadFloat(parameterName, 1.0f) : 1.0f;
}

void AudioCreator::SetVolume(float value, const std::string& parameterName, bool saveImmediately) {
    AudioSystemBase* system = _audioSystem.Get();
    // Saving does not depend on the mixer: without one the value is still stored, unclamped, and
    // GetVolume returns it.
    if (SaveModuleBase* save = system ? system->SaveModule() : nullptr) save->SaveFloat(parameterName, value, saveImmediately);
    if (!_audioMixer) return;
    if (!_audioMixer->SetFloat(parameterName, ToDecibels(value)) && system && system->Logger())
        system->Logger()->OnAudioMixerParameterNotFound(parameterName);
}

}  // namespace Game::AudioSystem::Core
