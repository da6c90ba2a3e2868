#pragma once
// The waiting screen while a rewarded advertisement loads and plays ("reward_loading_panel").
#include "framework/UI/Base/UIPanel.h"
#include "gameplay/Services/ScreensServices.h"

namespace TQ::UI {

class RewardLoadingPanel : public UIPanel, public TQ::Gameplay::Services::IRewardLoadingPanel {
public:
    static constexpr const char* PanelKey = "reward_loading_panel";

    RewardLoadingPanel() = default;

    void Show() override;
    void Hide() override;
};

}  // namespace TQ::UI
