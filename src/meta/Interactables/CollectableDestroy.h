#pragma once
// How a taken pickup goes: it listens to the tappable thing on its own object. With an
// animator the effect appears at the animator's pose, the animator falls ("Fall") and the
// pickup is destroyed FallSeconds later; without one the effect appears at the pickup and it
// is destroyed at the end of the frame.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace TQ::Gameplay::Interactables {

class IInteractable;

class CollectableDestroy : public Engine::Component {
public:
    static constexpr float FallSeconds = 2.0f;

    ~CollectableDestroy() override;

    // Seconds until the pickup goes; negative while it is not falling.
    float FallLeft() const { return _fallLeft; }
    void SetAnimator(Engine::Animator* animator) { _animator = animator; }
    void SetDestroyFX(std::string templatePath) { _destroyFX.path = std::move(templatePath); }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder<CollectableDestroy>& t);

private:
    void Listen();
    void Interacted();
    void SpawnEffect(const Engine::Transform& at);

    Engine::TemplateRef _destroyFX;
    Engine::Ref<Engine::Animator> _animator;
    // The listener outlives nothing: it checks this before it acts.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _listening = false;
    float _fallLeft = -1.0f;
};

}  // namespace TQ::Gameplay::Interactables
