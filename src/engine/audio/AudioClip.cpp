/*
 * Decodes sound files into 16-bit clips and turns clip references in data into clips and back.
 * Load searches under the asset root and keeps what it decodes in a cache that owns the clips
 * until ClearCache, while LoadFile and FromSamples go around the cache. A clip with a resource
 * path is written as that path. Any other clip is written as a token built from its id, and
 * reading looks the token up in a table of weak references, so being written does not keep a clip
 * alive. Neither table has a lock, so callers must not touch them from two threads at once.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
constexpr std::string_view kLiveToken = "$live-clip:";

// Atomic, so clips made on different threads still get different ids; counting starts at 1.
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// std::less<> lets find take a string_view without building a string first.
std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
    static std::map<std::string, AudioClipPtr, std::less<>> cache;
    return cache;
}

// Clips made in code, by the token their copies are written with.
std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>>& LiveClips() {
    static std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> live;
    return live;
}

std::shared_ptr<AudioClip> Read(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!f) {
        Log::Error("Audio clip {} could not be read: {}", file.string(), sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        Log::Error("Audio clip {} has {} channels at {} Hz; only mono and stereo play", file.string(), info.channels,
                   info.samplerate);
        sf_close(f);
        return nullptr;
    }
    // Interleaved samples need frames x channels values: 1000 stereo frames take 2000.
    std::vector<std::int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_short(f, samples.data(), info.frames);
    sf_close(f);
    // Decoding may yield fewer frames than the header promised; the cut keeps a tail of zeros from
    // counting as sound.
    samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    return std::make_shared<AudioClip>(file.stem().string(), std::move(samples), info.channels, info.samplerate);
}
}  // namespace

// Both values are raised to at least 1 because Frames() and Length() divide by them.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : _id(NextId()), _name(std::move(name)), _samples(std::move(samples)),
      _channels(channels < 1 ? 1 : channels), _frequency(frequency < 1 ? 1 : frequency) {}

AudioClipPtr AudioClip::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    // The key is the path as asked for, so "Audio/Click" and "Audio/Click.wav" become two separate
    // clips.
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    // The bare path comes first so a path that already has its extension works; after that .wav
    // wins over .ogg and .flac.
    for (const char* ext : {"", ".wav", ".ogg", ".flac"}) {
        std::filesystem::path p = Assets::Root() / (std::string(resourcePath) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        auto clip = Read(p);
        // A file that exists but cannot be read ends the search, and the failure is not cached, so
        // the next Load tries again.
        if (!clip) return nullptr;
        // Set while the clip is still held as non-const; to_json later writes this path.
        clip->_resourcePath = std::string(resourcePath);
        cache.emplace(std::string(resourcePath), clip);
        return clip;
    }
    Log::Error("Audio clip {} not found", resourcePath);
    return nullptr;
}

AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& file) { return Read(file); }

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int channels, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

// Clips still held elsewhere live on, but the next Load of the same path makes a new clip with a
// new id.
void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace Engine

namespace nlohmann {
void adl_serializer<Engine::AudioClipPtr>::from_json(const json& j, Engine::AudioClipPtr& clip) {
    if (j.is_null()) {
        clip = nullptr;
        return;
    }
    std::string ref = j.get<std::string>();
    if (std::string_view(ref).starts_with(Engine::kLiveToken)) {
        auto it = Engine::LiveClips().find(ref);
        // An unknown token and one whose clip is gone both read as null, without a log.
        clip = it == Engine::LiveClips().end() ? nullptr : it->second.lock();
        return;
    }
    clip = ref.empty() ? nullptr : Engine::AudioClip::Load(ref);
}

void adl_serializer<Engine::AudioClipPtr>::to_json(json& j, const Engine::AudioClipPtr& clip) {
    if (!clip) {
        j = nullptr;
        return;
    }
    if (!clip->ResourcePath().empty()) {
        j = clip->ResourcePath();
        return;
    }
    auto& live = Engine::LiveClips();
    // Tokens of clips that are gone are dropped now and then, so the table stays small.
    static size_t pruneAt = 64;
    if (live.size() >= pruneAt) {
        std::erase_if(live, [](const auto& e) { return e.second.expired(); });
        // The limit follows the number of survivors: 50 left gives 100, 10 left gives 64, so
        // sweeps stay rare as the table grows.
        pruneAt = std::max<size_t>(64, live.size() * 2);
    }
    std::string token = std::string(Engine::kLiveToken) + std::to_string(clip->Id());
    live[token] = clip;
    j = token;
}
}  // namespace nlohmann
