/*
 * Switches a route arc between two looks: the attack look restarts the particle effect and
 * disables the line, while the normal look enables the line and shrinks the effect to nothing.
 * Either part may be unset; it is then skipped and the other still changes.
 */
#include "gameplay/Controllers/AttackLine.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

void AttackLine::SetAttackMode(const glm::vec3& position, const glm::quat& rotation, float lifetime, const Engine::SpritePtr& flag) {
    if (auto* effect = _attackFX.Get()) {
        // Moving the parent keeps the effect's own offset and rotation relative to it.
        if (auto* parent = effect->transform().Parent()) {
            parent->SetPosition(position);
            parent->SetRotation(rotation);
        }
        effect->SetStartLifetime(lifetime);
        effect->gameObject()->SetActive(true);
        // Undoes the zero scale left by SetNormalMode, without which the effect would play unseen.
        effect->transform().SetLocalScale(glm::vec3(1.0f));
        effect->Stop();
        effect->Play();
        // A null flag clears the texture, so an earlier attacker's flag does not linger.
        if (_canSetFlag) effect->SetMainTexture(flag ? flag->SharedTexture() : nullptr);
    }
    if (auto* line = _line.Get()) line->SetEnabled(false);
}

void AttackLine::SetAttackMode() {
    if (auto* line = _line.Get()) line->SetEnabled(false);
    if (auto* effect = _attackFX.Get()) {
        effect->Stop();
        effect->Play();
        effect->transform().SetLocalScale(glm::vec3(1.0f));
    }
}

void AttackLine::SetNormalMode() {
    if (auto* line = _line.Get()) line->SetEnabled(true);
    if (auto* effect = _attackFX.Get()) effect->transform().SetLocalScale(glm::vec3(0.0f));
}

void AttackLine::Reflect(Engine::TypeBuilder<AttackLine>& t) {
    t.Field("_attackFX", &AttackLine::_attackFX)
        .Field("_line", &AttackLine::_line)
        .Field("_canSetFlag", &AttackLine::_canSetFlag)
        .Field("LandTolerance", &AttackLine::LandTolerance)
        .Custom([](AttackLine& a, const Engine::Json& fields) {
            // Anything but an integer keeps the current type.
            if (auto it = fields.find("Type"); it != fields.end() && it->is_number_integer()) a.Type = LandType(it->get<int>());
        });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::AttackLine, "TQ.Gameplay.Controllers.AttackLine", Engine::Component);
