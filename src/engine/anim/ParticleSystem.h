#pragma once
// The particle system facade: start colour, Play, Stop, IsPlaying, with every call
// recorded for headless tests. Emission and drawing come with the presentation layer.
#include <glm/vec4.hpp>

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;

    const glm::vec4& StartColor() const { return _startColor; }
    bool IsPlaying() const { return _playing; }
    int PlayCount() const { return _plays; }
    int StopCount() const { return _stops; }
    // Start colours in the order they were set.
    const std::vector<glm::vec4>& StartColorCalls() const { return _colorCalls; }

    void SetStartColor(const glm::vec4& c);
    void Play();
    void Stop();

    void OnEnable() override;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    glm::vec4 _startColor{1.0f};
    bool _playOnAwake = false;
    bool _playing = false;
    int _plays = 0;
    int _stops = 0;
    std::vector<glm::vec4> _colorCalls;
};

}  // namespace Engine
