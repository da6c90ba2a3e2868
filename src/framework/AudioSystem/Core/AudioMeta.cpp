/*
 * Converts library entries and sound keys between JSON and their structs.
 */
#include "framework/AudioSystem/Core/AudioMeta.h"

#include <nlohmann/json.hpp>

namespace Game::AudioSystem::Core {

// Leaves AudioKey and ClipName untouched, so the entry still names the same sound.
void AudioMeta::ResetToDefault() {
    Group.clear();
    PitchVariation = 0.0f;
    Volume = 1.0f;
    Pitch = 1.0f;
}

bool AudioKey::Valid() const { return !Key.empty() && Key != DEFAULT; }

namespace {
template <class T>
void Take(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    // A null member counts as missing; a value of the wrong type throws, which makes
    // AudioLibrary::Load give up the whole file.
    if (it != j.end() && !it->is_null()) it->get_to(out);
}
}  // namespace

void from_json(const nlohmann::json& j, AudioMeta& meta) {
    // Clears a reused object, so members missing from the JSON do not keep earlier values.
    meta = AudioMeta{};
    Take(j, "AudioKey", meta.AudioKey);
    Take(j, "Group", meta.Group);
    Take(j, "ClipName", meta.ClipName);
    Take(j, "Volume", meta.Volume);
    Take(j, "Pitch", meta.Pitch);
    Take(j, "PitchVariation", meta.PitchVariation);
}

void to_json(nlohmann::json& j, const AudioMeta& meta) {
    j = nlohmann::json{{"AudioKey", meta.AudioKey}, {"Group", meta.Group},  {"ClipName", meta.ClipName},
                       {"Volume", meta.Volume},     {"Pitch", meta.Pitch}, {"PitchVariation", meta.PitchVariation}};
}

// An object without "Key", or JSON that is neither string nor object, gives "None", which Valid()
// rejects.
void from_json(const nlohmann::json& j, AudioKey& key) {
    if (j.is_string()) key.Key = j.get<std::string>();
    else if (j.is_object()) key.Key = j.value("Key", std::string(AudioKey::DEFAULT));
    else key.Key = AudioKey::DEFAULT;
}

void to_json(nlohmann::json& j, const AudioKey& key) { j = nlohmann::json{{"Key", key.Key}}; }

}  // namespace Game::AudioSystem::Core
