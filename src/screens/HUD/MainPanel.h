#pragma once
// The HUD's main panel: the nuke button with its cooldown read-out and two side bars that
// slide in while the open flag is set and none of the listed menus is open, and out
// otherwise (every frame a tenth of a second's share of the way, at the frame time).
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Image;
class Label;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class MainPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::IMainPanel {
public:
    // Resting x of the bars' anchored positions.
    static constexpr float RightShownX = -92.0f;
    static constexpr float RightHiddenX = 150.0f;
    static constexpr float LeftShownX = 92.0f;
    static constexpr float LeftHiddenX = -150.0f;

    // Queries
    Engine::Button* NukeButton() const override { return nukeButton.Get(); }
    Engine::GameObject* NukeAttentionMark() const override { return nukeAttentionMark.Get(); }
    bool OpenMenu() const override { return openmenu; }
    bool HasActiveMenus() const override;
    bool HasAtLeastOne() const override;
    bool HasAtLeastOneUpgradePanel() const override;

    // Changes
    void SetOpenMenu(bool open) override { openmenu = open; }
    void SetNukeTimer(Engine::TimeSpan eta, bool interactable, float fill) override;
    // Moves both bars one step of `frameTime` seconds towards their targets.
    void Slide(float frameTime);

    void Update() override;

    static void Reflect(Engine::TypeBuilder<MainPanel>& t);

private:
    Engine::Ref<Engine::Image> nukeAD;
    Engine::Ref<Engine::Image> nukeFill;
    Engine::Ref<Engine::Label> nukeETA;
    Engine::Ref<Engine::RectTransform> _rightRect;
    Engine::Ref<Engine::RectTransform> _leftRect;
    std::vector<Engine::Ref<Engine::GameObject>> exceptions;
    std::vector<Engine::Ref<Engine::GameObject>> _upgradePanels;
    bool openmenu = true;
    Engine::Ref<Engine::Button> nukeButton;
    Engine::Ref<Engine::GameObject> nukeAttentionMark;
};

}  // namespace TQ::UI
