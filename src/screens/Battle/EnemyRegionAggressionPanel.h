#pragma once
// The warning flash when a computer country attacks one of the player's regions: Show fires
// the animation controller's "Show" trigger and plays the clip, whichever of them exists.
#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Animation;
class Animator;
}  // namespace Engine

namespace TQ::UI {

class EnemyRegionAggressionPanel : public Engine::Component,
                                   public IUIElementType,
                                   public TQ::Gameplay::Services::IEnemyRegionAggressionPanel {
public:
    static constexpr const char* ShowTrigger = "Show";

    EnemyRegionAggressionPanel() = default;

    void Show() override;

    static void Reflect(Engine::TypeBuilder<EnemyRegionAggressionPanel>& t);

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Animation> _animation;
};

}  // namespace TQ::UI
