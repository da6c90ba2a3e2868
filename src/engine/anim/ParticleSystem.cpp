#include "engine/anim/ParticleSystem.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIJson.h"

ENGINE_TYPE(Engine::ParticleSystem, "Engine.ParticleSystem", Engine::Component);

namespace Engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("_startColor", &ParticleSystem::_startColor)
        .Field("_startLifetime", &ParticleSystem::_startLifetime)
        .Field("_playOnAwake", &ParticleSystem::_playOnAwake);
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
    if (_playOnAwake && !_playing) Play();
}

}  // namespace Engine
