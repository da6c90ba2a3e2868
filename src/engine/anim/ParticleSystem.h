#pragma once
// The particle system facade: start colour, start lifetime, the renderer's main texture,
// Play, Stop, IsPlaying, with every call recorded for headless tests. Emission and drawing
// come with the presentation layer.
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class SpriteTexture;

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;

    const glm::vec4& StartColor() const { return _startColor; }
    // Seconds a particle lives.
    float StartLifetime() const { return _startLifetime; }
    // The texture of the effect renderer's material; null for the authored one.
    const std::shared_ptr<SpriteTexture>& MainTexture() const { return _mainTexture; }
    bool IsPlaying() const { return _playing; }
    int PlayCount() const { return _plays; }
    int StopCount() const { return _stops; }
    // Start colours in the order they were set.
    const std::vector<glm::vec4>& StartColorCalls() const { return _colorCalls; }

    void SetStartColor(const glm::vec4& c);
    void SetStartLifetime(float seconds) { _startLifetime = seconds; }
    void SetMainTexture(std::shared_ptr<SpriteTexture> texture) { _mainTexture = std::move(texture); }
    void Play();
    void Stop();

    void OnEnable() override;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    glm::vec4 _startColor{1.0f};
    float _startLifetime = 5.0f;
    std::shared_ptr<SpriteTexture> _mainTexture;
    bool _playOnAwake = false;
    bool _playing = false;
    int _plays = 0;
    int _stops = 0;
    std::vector<glm::vec4> _colorCalls;
};

}  // namespace Engine
