#pragma once
// One attack-route arc: the line in its normal look, or the particle effect of an attack
// (placed at a point, with the attacker's flag on it where the arc allows a flag).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class LineRenderer;
class ParticleSystem;
}  // namespace Engine

namespace TQ::Gameplay::Controllers {

enum class LandType { Water = 0, Ground = 1 };

class AttackLine : public Engine::Component {
public:
    AttackLine() = default;

    // Queries
    Engine::LineRenderer* Renderer() const { return _line.Get(); }
    Engine::ParticleSystem* Effect() const { return _attackFX.Get(); }
    bool CanSetFlag() const { return _canSetFlag; }

    // Changes
    // The attack look at a point: the effect's parent moves there, the particles live
    // `lifetime` seconds and restart; the line hides.
    void SetAttackMode(const glm::vec3& position, const glm::quat& rotation, float lifetime, const Engine::SpritePtr& flag);
    // The attack look in place.
    void SetAttackMode();
    void SetNormalMode();

    float LandTolerance = 0;
    LandType Type = LandType::Ground;

    static void Reflect(Engine::TypeBuilder<AttackLine>& t);

private:
    Engine::Ref<Engine::ParticleSystem> _attackFX;
    Engine::Ref<Engine::LineRenderer> _line;
    bool _canSetFlag = false;
};

}  // namespace TQ::Gameplay::Controllers
