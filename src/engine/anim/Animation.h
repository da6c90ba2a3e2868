#pragma once
// The legacy clip player facade: named clips, Play (the default clip or a named one),
// Stop, IsPlaying. A played clip counts as playing for its authored length in game
// seconds (forever when looping or when the length is 0). Every call is recorded.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

struct AnimationClipInfo {
    std::string name;
    float length = 0;
    bool loop = false;
};
void to_json(Json& j, const AnimationClipInfo& c);
void from_json(const Json& j, AnimationClipInfo& c);

class Animation : public Component {
public:
    Animation() = default;

    const std::string& DefaultClip() const { return _clip; }
    const std::vector<AnimationClipInfo>& Clips() const { return _clips; }
    bool IsPlaying() const;
    bool IsPlaying(std::string_view clip) const;
    const std::string& CurrentClip() const { return _current; }
    // Clip names in the order Play was called.
    const std::vector<std::string>& PlayCalls() const { return _plays; }
    int StopCount() const { return _stops; }

    // False when there is no such clip.
    bool Play();
    bool Play(std::string_view clip);
    void Stop();
    void SetDefaultClip(std::string name) { _clip = std::move(name); }
    void AddClip(AnimationClipInfo clip) { _clips.push_back(std::move(clip)); }

    void Update() override;
    static void Reflect(TypeBuilder<Animation>& t);

private:
    const AnimationClipInfo* FindClip(std::string_view name) const;

    std::string _clip;
    std::vector<AnimationClipInfo> _clips;
    bool _playAutomatically = false;
    std::string _current;
    float _remaining = 0;
    bool _playing = false;
    std::vector<std::string> _plays;
    int _stops = 0;
};

}  // namespace Engine
