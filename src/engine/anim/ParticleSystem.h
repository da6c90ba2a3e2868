#pragma once
// A CPU particle emitter: while playing it emits particles at a rate from the object's
// position, spread evenly over the directions of a sphere; each lives its start lifetime
// with the start colour. Playback speed scales its clock, the transform's scale its size
// and speed. With an orbit speed the particles also turn about the world origin, around the
// axis that carries the emitter's position along its forward, so they fly over a sphere
// centred there. Drawn as camera-facing quads, one draw per system. Play, Stop and start
// colours are also recorded for headless tests.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/DrawableMark.h"
#include "engine/scene/Component.h"

namespace Engine {

class SpriteTexture;

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 0.0f;
    float size = 0.0f;
    // Unit axis of the orbit about the world origin; zero without one.
    glm::vec3 orbitAxis{0.0f};
    glm::vec4 color{1.0f};
};

// One particle's quad in world space, corners counter-clockwise from bottom left.
struct ParticleQuad {
    std::array<glm::vec3, 4> corners;
    glm::vec4 color;
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;

    const std::vector<Particle>& Particles() const { return _particles; }
    size_t ParticleCount() const { return _particles.size(); }
    float EmissionRate() const { return _emissionRate; }
    float StartSpeed() const { return _startSpeed; }
    float StartSize() const { return _startSize; }
    float PlaybackSpeed() const { return _playbackSpeed; }
    int MaxParticles() const { return _maxParticles; }
    // Degrees a second about the world origin; 0: no orbit.
    float OrbitSpeed() const { return _orbitSpeed; }
    void SetOrbitSpeed(float degreesPerSecond) { _orbitSpeed = degreesPerSecond; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    void SetStartSize(float size) { _startSize = size; }
    void SetPlaybackSpeed(float speed) { _playbackSpeed = speed; }
    void SetMaxParticles(int n) { _maxParticles = n; }

    // Advances by dt seconds of the system's own clock (before playback speed): ages and
    // moves the living, removes the dead, emits while playing.
    void Simulate(float dt);
    // The living particles as quads facing a camera with these world right and up axes.
    void Quads(const glm::vec3& right, const glm::vec3& up, std::vector<ParticleQuad>& out) const;
    // The texture drawn: the main texture, or white.
    const std::shared_ptr<SpriteTexture>& DrawnTexture() const;

    void Update() override;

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
    float _emissionRate = 10.0f;
    float _startSpeed = 1.0f;
    float _startSize = 0.1f;
    float _playbackSpeed = 1.0f;
    int _maxParticles = 1000;
    float _orbitSpeed = 0.0f;
    std::vector<Particle> _particles;
    float _emitDebt = 0.0f;
    unsigned _emitted = 0;
    DrawableMark _mark;
};

}  // namespace Engine
