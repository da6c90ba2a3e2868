/*
 * Starts the warning effect through an animator, an animation or both; each reference is checked
 * on its own, so a missing one does not stop the other.
 */
#include "screens/Battle/EnemyRegionAggressionPanel.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeReflection.h"

namespace TQ::UI {

void EnemyRegionAggressionPanel::Show() {
    if (auto* animator = _animator.Get()) animator->SetTrigger(ShowTrigger);
    if (auto* animation = _animation.Get()) animation->Play();
}

void EnemyRegionAggressionPanel::Reflect(Engine::TypeBuilder<EnemyRegionAggressionPanel>& t) {
    // No method of the class assigns these references; registering them exposes them to the
    // engine.
    t.Field("_animator", &EnemyRegionAggressionPanel::_animator).Field("_animation", &EnemyRegionAggressionPanel::_animation);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::EnemyRegionAggressionPanel, "TQ.UI.EnemyRegionAggressionPanel", Engine::Component, TQ::UI::IUIElementType);
