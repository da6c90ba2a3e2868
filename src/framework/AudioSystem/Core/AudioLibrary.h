#pragma once
// The sound keys the game asks for, each with the clip it plays, its volume and its pitch.
// Stored as {"_meta": [AudioMeta...]} at "AudioSystem/AudioLibrary.json" under the streaming
// assets (assets/StreamingAssets). A key that appears twice keeps its first entry; each
// later one is logged as an error naming the key and skipped.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/AudioSystem/Core/AudioMeta.h"

namespace Game::AudioSystem::Core {

class AudioSystemConfig;

class AudioLibrary {
public:
    static constexpr const char* LibraryPath = "AudioSystem/AudioLibrary.json";

    static std::filesystem::path StreamingAssetsFolder();
    static std::filesystem::path FilePath();

    // The file when it exists; else one entry per registered clip, keyed by the clip's name.
    // A file that does not parse is logged and treated as missing.
    static AudioLibrary Load(const AudioSystemConfig& config);

    // Null for a key without entry.
    const AudioMeta* GetMetaData(std::string_view key) const;
    // The stored form, duplicates included.
    const std::vector<AudioMeta>& Meta() const { return _meta; }
    const std::map<std::string, AudioMeta, std::less<>>& Entries() const { return _entries; }

    // Files the entry unless its key is taken (then false, and an error names the key).
    bool Add(const AudioMeta& meta);
    // Clears the look-up form.
    void Dispose() { _entries.clear(); }

private:
    std::vector<AudioMeta> _meta;
    std::map<std::string, AudioMeta, std::less<>> _entries;
};

}  // namespace Game::AudioSystem::Core
