#pragma once
// One library entry: what a sound key plays, and an editor-field key with its "None" default.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Game::AudioSystem::Core {

struct AudioMeta {
    std::string AudioKey;
    std::string Group;  // a folder label for key lists
    std::string ClipName;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    float PitchVariation = 0.0f;

    void ResetToDefault();
};

struct AudioKey {
    static constexpr const char* DEFAULT = "None";

    std::string Key = DEFAULT;

    // Neither empty nor "None".
    bool Valid() const;
};

// Missing members keep their defaults.
void from_json(const nlohmann::json& j, AudioMeta& meta);
void to_json(nlohmann::json& j, const AudioMeta& meta);
// A plain string or {"Key": "..."}.
void from_json(const nlohmann::json& j, AudioKey& key);
void to_json(nlohmann::json& j, const AudioKey& key);

}  // namespace Game::AudioSystem::Core
