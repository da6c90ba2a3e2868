/*
 * Simulates particles in world space and turns them into quads for drawing. Update runs Simulate
 * while the system plays or particles remain, so Stop ends emission but lets the living finish.
 * Simulate moves and ages first, removes the dead next and emits last, carrying the unspent
 * fraction of a particle in _emitDebt to the next step.
 */
#include "engine/anim/ParticleSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIJson.h"

ENGINE_TYPE(Engine::ParticleSystem, "Engine.ParticleSystem", Engine::Component);

namespace Engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("_startColor", &ParticleSystem::_startColor)
        .Field("_startLifetime", &ParticleSystem::_startLifetime)
        .Field("_playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("_emissionRate", &ParticleSystem::_emissionRate)
        .Field("_startSpeed", &ParticleSystem::_startSpeed)
        .Field("_startSize", &ParticleSystem::_startSize)
        .Field("_playbackSpeed", &ParticleSystem::_playbackSpeed)
        .Field("_maxParticles", &ParticleSystem::_maxParticles)
        .Field("_orbitSpeed", &ParticleSystem::_orbitSpeed);
}

namespace {

// The n-th direction of a golden-angle spiral over the sphere: even cover, no randomness.
glm::vec3 SpiralDirection(unsigned n) {
    constexpr float golden = 2.39996323f;
    const unsigned k = n % 64u;
    // Heights cycle through 64 levels from about 0.98 down to -0.98. The angle uses n itself, so
    // each new round is turned against the one before.
    const float y = 1.0f - (float(k) + 0.5f) / 32.0f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float a = golden * float(n);
    return {r * std::cos(a), y, r * std::sin(a)};
}

}  // namespace

void ParticleSystem::Simulate(float dt) {
    dt *= _playbackSpeed;
    if (dt <= 0.0f) return;
    for (Particle& p : _particles) {
        p.age += dt;
        p.position += p.velocity * dt;
        if (_orbitSpeed != 0.0f && p.orbitAxis != glm::vec3(0.0f)) {
            const glm::quat turn = glm::angleAxis(glm::radians(_orbitSpeed * dt), p.orbitAxis);
            p.position = turn * p.position;
            p.velocity = turn * p.velocity;
        }
    }
    // Removing the dead before emitting frees their places under _maxParticles in the same step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing || _emissionRate <= 0.0f || _startLifetime <= 0.0f) {
        // Dropping the debt keeps a restart from releasing a particle owed from before.
        _emitDebt = 0.0f;
        return;
    }
    // At rate 10 a step of 0.25 adds 2.5: two particles are born 0.15 and 0.05 seconds before the
    // step's end, and 0.5 is carried over.
    _emitDebt += _emissionRate * dt;
    const glm::vec3 scale = transform().LossyScale();
    // The largest axis counts, and abs keeps size and speed positive under a mirrored scale.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const glm::vec3 origin = transform().Position();
    glm::vec3 orbitAxis(0.0f);
    if (_orbitSpeed != 0.0f) {
        const glm::vec3 axis = glm::cross(origin, transform().Forward());
        // The cross product vanishes for an emitter at the origin or facing along its own
        // position; normalising it would divide by zero, so such particles fly straight.
        if (glm::dot(axis, axis) > 1e-12f) orbitAxis = glm::normalize(axis);
    }
    while (_emitDebt >= 1.0f) {
        _emitDebt -= 1.0f;
        // Born part-way through the step: already aged by the time since its birth.
        const float born = _emitDebt / _emissionRate;
        if (int(_particles.size()) >= _maxParticles || born >= _startLifetime) {
            // A skipped birth still spends its debt and its direction, so no backlog bursts out
            // when room returns.
            ++_emitted;
            continue;
        }
        Particle p;
        p.velocity = SpiralDirection(_emitted++) * (_startSpeed * s);
        p.position = origin + p.velocity * born;
        p.age = born;
        p.lifetime = _startLifetime;
        p.size = _startSize * s;
        p.color = _startColor;
        p.orbitAxis = orbitAxis;
        if (orbitAxis != glm::vec3(0.0f)) p.position = glm::angleAxis(glm::radians(_orbitSpeed * born), orbitAxis) * p.position;
        _particles.push_back(p);
    }
}

void ParticleSystem::Quads(const glm::vec3& right, const glm::vec3& up, std::vector<ParticleQuad>& out) const {
    for (const Particle& p : _particles) {
        const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        out.push_back({{p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u}, p.color});
    }
}

const std::shared_ptr<SpriteTexture>& ParticleSystem::DrawnTexture() const {
    return _mainTexture ? _mainTexture : SpriteTexture::White();
}

void ParticleSystem::Update() {
    if (_playing || !_particles.empty()) Simulate(Time::DeltaTime());
}

void ParticleSystem::SetStartColor(const glm::vec4& c) {
    _startColor = c;
    _colorCalls.push_back(c);
}

void ParticleSystem::Play() {
    ++_plays;
    _playing = true;
}

void ParticleSystem::Stop() {
    ++_stops;
    _playing = false;
}

void ParticleSystem::OnEnable() {
    // The check keeps a system that is already playing from counting a second play.
    if (_playOnAwake && !_playing) Play();
}

}  // namespace Engine
