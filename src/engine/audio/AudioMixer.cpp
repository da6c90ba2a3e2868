/*
 * Keeps the volume tree and turns its dB values into linear gain. A parameter name is mapped to a
 * group name by a fixed table and then to the group, and Gain multiplies from a group up to the
 * root. Gains are worked out on each call, so a changed volume counts from the next call on.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
struct Parameter {
    std::string_view name;
    std::string_view group;
};
constexpr Parameter kParameters[] = {
    {"MasterVolume", "Master"},
    {"SFXVolume", "SFX"},
    {"AmbientVolume", "Music"},
    {"PlanetVolume", "Planet"},
};
}  // namespace

// With the group at -6 dB (about 0.5) and Master at -20 dB (0.1), the result is about 0.05.
float AudioMixerGroup::Gain() const {
    float g = AudioMixer::DbToGain(_volumeDb);
    return _parent ? g * _parent->Gain() : g;
}

void AudioMixerGroup::SetVolumeDb(float dB) {
    // std::clamp would let NaN through, so the old volume stays instead.
    if (std::isnan(dB)) return;
    _volumeDb = std::clamp(dB, AudioMixer::MinDb, AudioMixer::MaxDb);
}

float AudioMixer::DbToGain(float dB) {
    // Written as a negated test so that NaN also ends in silence.
    if (!(dB > MinDb)) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

AudioMixer::AudioMixer() {
    // Master has to be first: Master() returns the front element and the other groups take it as
    // parent. Each group has its own allocation, so parent pointers survive growth of the vector.
    _groups.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr));
    for (const char* name : {"SFX", "Music", "Planet"})
        _groups.push_back(std::make_unique<AudioMixerGroup>(name, _groups.front().get()));
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : _groups)
        if (g->Name() == name) return g.get();
    return nullptr;
}

AudioMixerGroup* AudioMixer::ParameterGroup(std::string_view parameter) const {
    for (const auto& p : kParameters)
        if (p.name == parameter) return FindGroup(p.group);
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    AudioMixerGroup* g = ParameterGroup(parameter);
    if (!g) return false;
    g->SetVolumeDb(dB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
    const AudioMixerGroup* g = ParameterGroup(parameter);
    if (!g) return false;
    dB = g->VolumeDb();
    return true;
}

void AudioMixer::Reset() {
    // The group objects stay, so group pointers held by sources remain valid.
    for (auto& g : _groups) g->SetVolumeDb(0.0f);
}

}  // namespace Engine

namespace nlohmann {
void adl_serializer<Engine::AudioMixerGroup*>::from_json(const json& j, Engine::AudioMixerGroup*& group) {
    if (j.is_null()) {
        group = nullptr;
        return;
    }
    std::string name = j.get<std::string>();
    group = Engine::Audio::Mixer().FindGroup(name);
    // The group is null here, which a source treats as going straight to Master.
    if (!group) Engine::Log::Error("Audio mixer group {} not found", name);
}

void adl_serializer<Engine::AudioMixerGroup*>::to_json(json& j, Engine::AudioMixerGroup* const& group) {
    if (group) j = group->Name();
    else j = nullptr;
}
}  // namespace nlohmann
