/*
 * Turns one interaction with the pickup into its removal. Listen subscribes to the IInteractable
 * on the same object, Interacted spawns the effect and chooses between a timed fall and immediate
 * destruction, and Update counts the fall down. The sign of _fallLeft is the state these methods
 * share: negative means no fall has begun.
 */
#include "meta/Interactables/CollectableDestroy.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "meta/Interactables/IInteractable.h"

namespace TQ::Gameplay::Interactables {

CollectableDestroy::~CollectableDestroy() { *_alive = false; }

// Start repeats the attempt for an interactable that Awake did not find; _listening prevents a
// second subscription, which would run Interacted twice.
void CollectableDestroy::Awake() { Listen(); }

void CollectableDestroy::Start() { Listen(); }

void CollectableDestroy::Listen() {
    if (_listening) return;
    auto* source = gameObject()->GetComponent<IInteractable>();
    if (!source) return;
    _listening = true;
    std::weak_ptr<bool> alive = _alive;
    source->OnInteract().Add([this, alive](IInteractable&) {
        if (auto a = alive.lock(); a && *a) Interacted();
    });
}

void CollectableDestroy::Interacted() {
    // Zero counts as falling too, so a further interaction neither spawns another effect nor
    // restarts the countdown.
    if (_fallLeft >= 0.0f) return;
    if (Engine::Animator* animator = _animator.Get()) {
        SpawnEffect(animator->transform());
        animator->SetTrigger("Fall");
        _fallLeft = FallSeconds;
        return;
    }
    SpawnEffect(transform());
    runtime().Destroy(gameObject());
}

void CollectableDestroy::SpawnEffect(const Engine::Transform& at) {
    if (!_destroyFX) return;
    // Beside the pickup, so that it outlives it; the effect's template ends it.
    Engine::GameObject* effect = runtime().Instantiate(_destroyFX.path, gameObject()->Parent());
    if (!effect) return;
    effect->transform().SetPosition(at.Position());
    effect->transform().SetRotation(at.Rotation());
}

void CollectableDestroy::Update() {
    if (_fallLeft < 0.0f) return;
    _fallLeft -= Engine::Time::DeltaTime();
    if (_fallLeft <= 0.0f) {
        // Held at zero because a negative value would read as "not falling" and let Interacted
        // start again.
        _fallLeft = 0.0f;
        runtime().Destroy(gameObject());
    }
}

void CollectableDestroy::Reflect(Engine::TypeBuilder<CollectableDestroy>& t) {
    t.Field("_destroyFX", &CollectableDestroy::_destroyFX).Field("_animator", &CollectableDestroy::_animator);
}

}  // namespace TQ::Gameplay::Interactables

ENGINE_TYPE(TQ::Gameplay::Interactables::CollectableDestroy, "TQ.Gameplay.Interactables.CollectableDestroy", Engine::Component);
