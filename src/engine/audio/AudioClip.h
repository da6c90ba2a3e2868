#pragma once
// A sound in memory: 16-bit samples, mono or stereo, interleaved. Clips are immutable and
// shared; sources keep them alive while they play.
//
//   AudioClip::Load("Audio/ButtonClick")   assets/Audio/ButtonClick.wav (or .ogg, .flac), cached
//   AudioClip::LoadFile(path)              any file libsndfile reads, not cached
//   AudioClip::FromSamples(name, ...)      made in code (test tones)
//
// In data a clip is its resource path ("Audio/ButtonClick") or null; a clip made in code is
// written as a token only this process resolves, so deep copies keep it.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    // Null (with an error log) when the file is missing, unreadable or has more than two channels.
    static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& file);
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                        int channels, int frequency);
    static void ClearCache();

    // Unique for the process's lifetime (outputs key their uploads by it).
    std::uint64_t Id() const { return _id; }
    // The file name without extension ("ButtonClick"), or the name given in code.
    const std::string& Name() const { return _name; }
    // Empty for clips made in code.
    const std::string& ResourcePath() const { return _resourcePath; }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    // Sample frames (one sample per channel each).
    std::int64_t Frames() const { return static_cast<std::int64_t>(_samples.size()) / _channels; }
    // Seconds.
    double Length() const { return static_cast<double>(Frames()) / _frequency; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }

private:
    std::uint64_t _id;
    std::string _name;
    std::string _resourcePath;
    std::vector<std::int16_t> _samples;
    int _channels;
    int _frequency;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine

namespace nlohmann {
template <>
struct adl_serializer<Engine::AudioClipPtr> {
    static void from_json(const json& j, Engine::AudioClipPtr& clip);
    static void to_json(json& j, const Engine::AudioClipPtr& clip);
};
}  // namespace nlohmann
