#pragma once
// What the gameplay controllers call in the screens. The screens live in a higher layer
// and implement these; controllers find them in the active UI container by type.
#include <functional>
#include <string>
#include <vector>

#include "world/Screens/UICountryData.h"

namespace Engine {
class Button;
}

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

// Buttons of other screens that lead into or out of plan mode: the factory upgrade panel's
// send-army button and the main panel's nuke button.
class IPlanModeButtons {
public:
    virtual ~IPlanModeButtons() = default;
    virtual void RegisterSendArmyButton(std::function<void()> callback) = 0;
    virtual void AddNukeButtonListener(std::function<void()> callback) = 0;
};

// The attack panel of a selected enemy region (AttackPanel), open while its object is on.
// Registered callbacks accumulate and run in registration order; an empty one does nothing.
class IAttackPanel {
public:
    virtual ~IAttackPanel() = default;
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual void RegisterAttackCallback(std::function<void()> callback) = 0;
    virtual void RegisterRebelCallback(std::function<void()> callback) = 0;
    // "{0:0}{1}" of the power and the attack icon; the bar at power / maxPower (0 counts as 0.1).
    virtual void UpdateRegionPower(float power, float maxPower) = 0;
    // The region's building icons.
    virtual void UpdateEconomicsInfo(const std::string& economics) = 0;
    // The cost as given, "{0}%" of the progress cut to a whole percent, and the progress bar.
    virtual void UpdateRebelInfo(float rebelNormalized, const std::string& cost) = 0;
    virtual void SetRebellionPurchaseAvailable(bool available) = 0;
};

// The panel of a running player attack (FightingPanel).
class IFightingPanel {
public:
    virtual ~IFightingPanel() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void RegisterReinforcementCallback(std::function<void()> callback) = 0;
};

// The plan-mode screen (PlanningPanel), open while its object is on.
class IPlanningPanel {
public:
    virtual ~IPlanningPanel() = default;
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual void RegisterCallbacks(std::function<void()> approve, std::function<void()> cancel, std::function<void()> reinforce) = 0;
};

// The flash shown when a computer country attacks the player (EnemyRegionAggressionPanel).
class IEnemyRegionAggressionPanel {
public:
    virtual ~IEnemyRegionAggressionPanel() = default;
    virtual void Show() = 0;
};

// The nuke launch confirmation (NukePanel), open while its object is on.
class INukePanel {
public:
    virtual ~INukePanel() = default;
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;
    // Controllers add their click listeners to these.
    virtual Engine::Button* ApproveButton() const = 0;
    virtual Engine::Button* CancelButton() const = 0;
    // The target's power, followed by the tinted attack icon.
    virtual void SetRegionPowerText(const std::string& power) = 0;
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
