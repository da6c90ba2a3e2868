/*
 * Tracks which named clip counts as playing, without moving anything itself. Play sets the current
 * clip and its remaining time, and Update counts that down by the frame's delta until the clip
 * ends. Stop clears the current name, while a clip that runs out leaves it set.
 */
#include "engine/anim/Animation.h"

#include "engine/core/TypeReflection.h"
#include "engine/time/Time.h"

ENGINE_TYPE(Engine::Animation, "Engine.Animation", Engine::Component);

namespace Engine {

void to_json(Json& j, const AnimationClipInfo& c) { j = Json{{"name", c.name}, {"length", c.length}, {"loop", c.loop}}; }
void from_json(const Json& j, AnimationClipInfo& c) {
    c.name = j.value("name", std::string());
    c.length = j.value("length", 0.0f);
    c.loop = j.value("loop", false);
}

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Field("_clip", &Animation::_clip).Field("_clips", &Animation::_clips).Field("_playAutomatically", &Animation::_playAutomatically);
}

const AnimationClipInfo* Animation::FindClip(std::string_view name) const {
    for (const auto& c : _clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::IsPlaying() const { return _playing; }

bool Animation::IsPlaying(std::string_view clip) const { return _playing && _current == clip; }

bool Animation::Play() { return Play(_clip); }

bool Animation::Play(std::string_view clip) {
    // Recorded before the look-up, so a failed call is listed too; it leaves the running clip
    // untouched.
    _plays.emplace_back(clip);
    const AnimationClipInfo* info = FindClip(clip);
    // A clip player without a clip list plays its default clip by name only.
    if (!info && !(clip == _clip && !clip.empty())) return false;
    _current = std::string(clip);
    _playing = true;
    // Zero means no end: Update returns early on it, so a looping clip plays until Stop or another
    // Play.
    _remaining = info && !info->loop ? info->length : 0.0f;
    return true;
}

void Animation::Stop() {
    ++_stops;
    _playing = false;
    _current.clear();
}

void Animation::Update() {
    if (!_playing || _remaining <= 0.0f) return;
    _remaining -= Time::DeltaTime();
    if (_remaining <= 0.0f) _playing = false;
}

}  // namespace Engine
