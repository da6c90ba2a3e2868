/*
 * Gives audio tests a small, known set of sounds without touching the shipped assets. Constructing
 * AudioAssets writes the files and then points the engine's global assets root at them; destroying
 * it restores the earlier root. In between a test may rewrite the config or the library, or remove
 * the library, to set up other cases. Loaded assets are cached by the engine, so changing the root
 * or the config also clears those caches.
 */
#pragma once
// A temporary assets root for the keyed audio system: WAV tones under Audio/, the config
// asset "AudioSystemConfig" registering them, the library under StreamingAssets and the
// player template. Clips: "Short" 0.5 s, "Long" 2 s, "Loop" 1 s, "MusicA" and "MusicB" 4 s
// (8 kHz mono, so lengths in quarter seconds are exact).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Template.h"
#include "support/TempDir.h"

namespace TestSupport {

// Every sample has the same non-zero value, since the length is what counts. The cast drops a
// partial sample: 0.5 s at 8000 Hz gives 4000 samples, or 8000 bytes.
inline void WriteWav(const std::filesystem::path& file, double seconds, int rate = 8000) {
    std::vector<std::int16_t> samples(static_cast<size_t>(seconds * rate), 1000);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Numbers are written as they lie in memory, which is the byte order WAV expects on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data header, then the samples. For "Short" that is 8036.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes per sample, so 16000 at 8000 Hz.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Existing content is replaced.
    std::ofstream(file) << text;
}

// One library entry as JSON text.
inline std::string Entry(const std::string& key, const std::string& clip, float volume = 1.0f, float pitch = 1.0f,
                         float variation = 0.0f) {
    // Key and clip go in unescaped, so they must not contain quotes or backslashes.
    return "{\"AudioKey\":\"" + key + "\",\"ClipName\":\"" + clip + "\",\"Volume\":" + std::to_string(volume) +
           ",\"Pitch\":" + std::to_string(pitch) + ",\"PitchVariation\":" + std::to_string(variation) + "}";
}

class AudioAssets {
public:
    AudioAssets() : _previous(Engine::Assets::Root()) {
        for (auto [name, seconds] : std::vector<std::pair<std::string, double>>{
                 {"Short", 0.5}, {"Long", 2.0}, {"Loop", 1.0}, {"MusicA", 4.0}, {"MusicB", 4.0}})
            WriteWav(Root() / "Audio" / (name + ".wav"), seconds);
        WriteText(Root() / "AudioSystem" / "AudioController.json",
                  R"({"name":"AudioController","components":[{"$type":"Engine.AudioSource","_output":"SFX"},)"
                  R"({"$type":"Game.AudioSystem.Core.AudioController"}]})");
        Config({"Audio/Short", "Audio/Long", "Audio/Loop", "Audio/MusicA", "Audio/MusicB"});
        // The last entry names a clip that is neither written nor registered, for tests of a key
        // that leads to no sound.
        Library({Entry("Short", "Short", 0.9f), Entry("Long", "Long", 0.8f), Entry("Loop", "Loop", 0.7f),
                 Entry("MusicA", "MusicA", 0.5f), Entry("MusicB", "MusicB", 0.6f), Entry("Unregistered", "Nowhere")});
        Use();
    }
    ~AudioAssets() {
        // The root goes back first and the caches are cleared after it, so later loads do not get
        // this directory's assets.
        Engine::Assets::SetRoot(_previous);
        Reset();
    }
    // The destructor changes the global root, so a copy would switch it back a second time.
    AudioAssets(const AudioAssets&) = delete;
    AudioAssets& operator=(const AudioAssets&) = delete;

    const std::filesystem::path& Root() const { return _dir.Path(); }

    void Config(const std::vector<std::string>& clips, int changeType = 0, float changeDuration = 1.0f) {
        std::string list;
        // Puts a comma before every clip but the first; an empty list gives an empty JSON array.
        for (const auto& c : clips) list += (list.empty() ? "\"" : ",\"") + c + "\"";
        WriteText(Root() / "AudioSystemConfig.json",
                  "{\"$type\":\"Game.AudioSystem.Core.AudioSystemConfig\",\"_volumeChangeType\":" + std::to_string(changeType) +
                      ",\"_volumeChangeDuration\":" + std::to_string(changeDuration) +
                      ",\"_volumeChangeCurve\":[[0,0,1,1],[1,1,1,1]],\"_registeredClips\":[" + list + "]}");
        Reset();
    }
    // Entries are complete JSON objects, as Entry makes them, and are joined without quotes.
    // Unlike Config, this clears no caches.
    void Library(const std::vector<std::string>& entries) {
        std::string list;
        for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
        WriteText(Root() / "StreamingAssets" / "AudioSystem" / "AudioLibrary.json", "{\"_meta\":[" + list + "]}");
    }
    // Removing a library that is already gone is not an error.
    void RemoveLibrary() { std::filesystem::remove(Root() / "StreamingAssets" / "AudioSystem" / "AudioLibrary.json"); }
    void Use() {
        Engine::Assets::SetRoot(Root());
        Reset();
    }

private:
    // Cached assets would otherwise still be served after the root or the files behind them
    // changed.
    static void Reset() {
        Engine::Assets::ClearCache();
        Engine::AudioClip::ClearCache();
        Engine::Template::ClearCache();
    }

    TempDir _dir{"orb-audio-assets"};
    std::filesystem::path _previous;
};

}  // namespace TestSupport
