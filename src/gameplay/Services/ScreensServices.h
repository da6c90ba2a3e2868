#pragma once
// What the gameplay controllers call in the screens. The screens live in a higher layer
// and implement these; controllers find them in the active UI container by type.
#include <functional>
#include <string>
#include <vector>

#include "world/Screens/UICountryData.h"

namespace TQ::Gameplay::Services {

// The country-choice screen (SelectCountryPanel).
class ISelectCountryPanel {
public:
    virtual ~ISelectCountryPanel() = default;
    virtual void GeneratePanels(const std::vector<UICountryData>& countries) = 0;
    // Called with a country key when a tile is clicked.
    virtual void SetElementSelectedCallback(std::function<void(const std::string&)> callback) = 0;
    // Called by the approve button.
    virtual void SetApproveCallback(std::function<void()> callback) = 0;
    // Highlights the tile and turns to its page.
    virtual void SelectElementByKey(const std::string& key) = 0;
    // Shows the approve button.
    virtual void ActivateButton() = 0;
};

// The two mode buttons and the mode icon (GameModePanel); every registration stays active.
class IGameModePanel {
public:
    virtual ~IGameModePanel() = default;
    virtual void RegisterCallbacks(std::function<void()> plan, std::function<void()> idle) = 0;
    virtual void SetIdleMode() = 0;
    virtual void SetPlanMode() = 0;
};

// The plan sub-mode panel (PlanModePanel), shown and hidden by switching its object.
class IPlanModePanel {
public:
    virtual ~IPlanModePanel() = default;
    virtual void SetShown(bool shown) = 0;
};

// Buttons of other screens that lead into or out of plan mode: the attack panel's attack
// button, the factory upgrade panel's send-army button and the main panel's nuke button.
class IPlanModeButtons {
public:
    virtual ~IPlanModeButtons() = default;
    virtual void RegisterAttackCallback(std::function<void()> callback) = 0;
    virtual void RegisterSendArmyButton(std::function<void()> callback) = 0;
    virtual void AddNukeButtonListener(std::function<void()> callback) = 0;
};

// The waiting screen while a rewarded advertisement loads and plays (RewardLoadingPanel).
class IRewardLoadingPanel {
public:
    virtual ~IRewardLoadingPanel() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The choice between an ad-skip ticket and the advertisement (ADSkipPanel).
class IADSkipPanel {
public:
    virtual ~IADSkipPanel() = default;
    // Each button runs its action when the action is not empty.
    virtual void Initialize(std::function<void()> useTicket, std::function<void()> watchAd) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace TQ::Gameplay::Services
