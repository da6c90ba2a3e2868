#pragma once
// Two plain descriptions of clips for authored data: a data asset holding one clip, and a
// clip with its pitch variation and volume.
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"

class AudioClips : public Engine::Object {
public:
    Engine::AudioClipPtr clip;

    static void Reflect(Engine::TypeBuilder<AudioClips>& t);
};

struct SoundClip {
    Engine::AudioClipPtr clip;
    float pitchVariation = 0.0f;
    float volume = 1.0f;
};

void from_json(const nlohmann::json& j, SoundClip& clip);
