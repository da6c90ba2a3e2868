#pragma once
// The game's one mixer: "Master" with the child groups "SFX", "Music" and "Planet". Each
// group has a volume in dB; a source's gain is master x its group x its own volume.
// Exposed parameters (dB, clamped to [-80, +20]; -80 dB is silence):
//   "MasterVolume" -> Master   "SFXVolume" -> SFX   "AmbientVolume" -> Music   "PlanetVolume" -> Planet
//
// In data a group is its name ("SFX") or null.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent) : _name(std::move(name)), _parent(parent) {}

    const std::string& Name() const { return _name; }
    AudioMixerGroup* Parent() const { return _parent; }
    float VolumeDb() const { return _volumeDb; }
    // Linear gain of this group and every group above it.
    float Gain() const;

    void SetVolumeDb(float dB);

private:
    std::string _name;
    AudioMixerGroup* _parent;
    float _volumeDb = 0.0f;
};

class AudioMixer {
public:
    static constexpr float MinDb = -80.0f;
    static constexpr float MaxDb = 20.0f;
    // 10^(dB / 20); 0 at MinDb and below.
    static float DbToGain(float dB);

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup& Master() { return *_groups.front(); }
    // By name ("SFX"), or null.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

    // False (and nothing changes) for a name that is not exposed.
    bool SetFloat(std::string_view parameter, float dB);
    bool GetFloat(std::string_view parameter, float& dB) const;
    // Every group back to 0 dB.
    void Reset();

private:
    AudioMixerGroup* ParameterGroup(std::string_view parameter) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
};

}  // namespace Engine

namespace nlohmann {
template <>
struct adl_serializer<Engine::AudioMixerGroup*> {
    static void from_json(const json& j, Engine::AudioMixerGroup*& group);
    static void to_json(json& j, Engine::AudioMixerGroup* const& group);
};
}  // namespace nlohmann
