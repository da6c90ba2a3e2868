/*
 * Builds the table that turns a sound key into the clip, volume and pitch to play. Load reads the
 * JSON library and, when it is missing or reading it throws, makes entries from the config's
 * registered clips. Both routes fill _meta in order and file its entries through Add into
 * _entries, the map GetMetaData searches.
 */
#include "framework/AudioSystem/Core/AudioLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "framework/AudioSystem/Core/AudioSystemConfig.h"

namespace Game::AudioSystem::Core {

std::filesystem::path AudioLibrary::StreamingAssetsFolder() { return Engine::Assets::Root() / "StreamingAssets"; }

std::filesystem::path AudioLibrary::FilePath() { return StreamingAssetsFolder() / LibraryPath; }

bool AudioLibrary::Add(const AudioMeta& meta) {
    if (!_entries.emplace(meta.AudioKey, meta).second) {
        Engine::Log::Error("Audio key {} is in the audio library more than once; its first entry is used", meta.AudioKey);
        return false;
    }
    return true;
}

AudioLibrary AudioLibrary::Load(const AudioSystemConfig& config) {
    AudioLibrary library;
    std::string resource = std::string("StreamingAssets/") + LibraryPath;
    if (Engine::Assets::Exists(resource)) {
        try {
            auto text = Engine::Assets::ReadText(resource);
            nlohmann::json j = nlohmann::json::parse(text.value_or(""));
            auto meta = j.find("_meta");
            // A file that parses but has no "_meta" array still counts as the library: the result
            // is empty and the registered clips are not used.
            if (meta != j.end() && meta->is_array()) library._meta = meta->get<std::vector<AudioMeta>>();
            for (const auto& entry : library._meta) library.Add(entry);
            return library;
        } catch (const std::exception& e) {
            Engine::Log::Error("Audio library {} could not be read ({}); the registered clips are used instead",
                               FilePath().string(), e.what());
            // Drops anything filled before the throw, so the fallback starts from an empty
            // library.
            library = AudioLibrary{};
        }
    }
    for (const auto& clip : config.RegisteredClips()) {
        if (!clip || clip->Name().empty()) continue;
        AudioMeta meta;
        meta.AudioKey = clip->Name();
        meta.ClipName = clip->Name();
        library._meta.push_back(meta);
        library.Add(meta);
    }
    return library;
}

const AudioMeta* AudioLibrary::GetMetaData(std::string_view key) const {
    auto it = _entries.find(key);
    // The pointer leads into _entries, so it must not be used after Dispose or once the library is
    // gone.
    return it == _entries.end() ? nullptr : &it->second;
}

}  // namespace Game::AudioSystem::Core
