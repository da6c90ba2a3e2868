/*
 * Loads the two clip descriptions from authored data; a SoundClip without a "clip" key keeps the
 * clip it had, while missing numbers fall back to 0 and 1.
 */
#include "framework/Audio/AudioClips.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(AudioClips, "AudioClips");

void AudioClips::Reflect(Engine::TypeBuilder<AudioClips>& t) { t.Field("clip", &AudioClips::clip); }

void from_json(const nlohmann::json& j, SoundClip& clip) {
    if (auto it = j.find("clip"); it != j.end()) it->get_to(clip.clip);
    clip.pitchVariation = j.value("pitchVariation", 0.0f);
    clip.volume = j.value("volume", 1.0f);
}
