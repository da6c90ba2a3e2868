/*
 * Declares a reusable row that draws whatever IMissionRowSource it is given. The owner calls Init,
 * then Setup, and can follow repaints through OnUiUpdated. The row shares ownership of its mission
 * but merely points at the tooltip view.
 */
#pragma once
// One row of the missions window: reward, description, progress label and bar, the claim
// button (while passed and not taken) and the taken mark. Redrawn on every progress update.
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "screens/Missions/IMissionsSource.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace Engine

class MissionView : public Engine::Component {
public:
    using ClaimAction = std::function<void(int)>;

    void Init(TooltipView* tooltip, ClaimAction claim, int missionNumber);
    void Setup(std::shared_ptr<IMissionRowSource> mission);
    void UpdateUI(bool passed);
    void ShowTooltip();
    const std::shared_ptr<IMissionRowSource>& Shown() const { return _displayingMission; }
    Engine::Button* ClaimButton() const { return _claimRewardButton.Get(); }
    Engine::GameObject* TakenMark() const { return _missionPassed.Get(); }

    // Raised by UpdateUI, not by Setup, so an owner that needs the event after a Setup has to call
    // UpdateUI as well.
    Engine::Event<MissionView&> OnUiUpdated;

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<MissionView>& t);

private:
    void Paint(bool passed);

    Engine::Ref<Engine::Label> _misssionRewardText;
    Engine::Ref<Engine::Label> _missionDescriptionText;
    Engine::Ref<Engine::Label> _missionProgressText;
    Engine::Ref<Engine::Image> _missionProgressBarFill;
    Engine::Ref<Engine::Image> _missionRewardImage;
    Engine::Ref<Engine::Button> _claimRewardButton;
    Engine::Ref<Engine::GameObject> _missionPassed;
    Engine::Ref<Engine::Button> _tooltipButton;
    // Not owned; null means that a tooltip click does nothing.
    TooltipView* _tooltipView = nullptr;
    // Shared ownership keeps the mission, and with it the event listened to, alive until the next
    // Setup removes the listener.
    std::shared_ptr<IMissionRowSource> _displayingMission;
    Engine::ListenerId _progressListener = 0;
    ClaimAction _claim;
    // Passed back through the claim action, so it must match the numbering the action expects.
    int _missionNumber = 0;
    bool _wired = false;
};
