#pragma once
// What the gameplay controllers call in the screens. The screens live in a higher layer
// and implement these; controllers find them in the active UI container by type.
#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/ui/Sprite.h"
#include "gameplay/Services/UICountryData.h"
#include "gameplay/Services/UIUnitData.h"

namespace Engine {
class Button;
class GameObject;
class InputField;
}  // namespace Engine

namespace TQ::Gameplay::Services {

// The battle result panel (WinLosePanel): the lost units of a won or lost battle.
class IWinLosePanel {
public:
    virtual ~IWinLosePanel() = default;
    // Null lostUnits clears the result rows.
    virtual void Show(const std::vector<UIUnitData>* lostUnits, bool isWin) = 0;
};

// The country-choice screen (SelectCountryPanel).
class ISelectCountryPanel {
public:
    virtual ~ISelectCountryPanel() = default;
    virtual void GeneratePanels(const std::vector<UICountryData>& countries) = 0;
    // Called with a country key when a tile is clicked.
    virtual void SetElementSelectedCallback(std::function<void(const std::string&)> callback) = 0;
    // Run by the approve button.
    virtual void SetApproveSelectionCallback(std::function<void()> callback) = 0;
    // Highlights the tile and turns to its page.
    virtual void SelectElementByKey(const std::string& key) = 0;
    // Shows the approve button.
    virtual void ActivateButton() = 0;
};

// The HUD's main panel (MainPanel): the nuke button and the two side bars.
class IMainPanel {
public:
    virtual ~IMainPanel() = default;
    // Controllers add click listeners; hidden until the strike controller shows it.
    virtual Engine::Button* NukeButton() const = 0;
    virtual Engine::GameObject* NukeAttentionMark() const = 0;
    // The side bars are wanted (the panel's open flag, set per game state).
    virtual bool OpenMenu() const = 0;
    virtual void SetOpenMenu(bool open) = 0;
    // Open flag set and no listed menu open: the side bars are in.
    virtual bool HasActiveMenus() const = 0;
    virtual bool HasAtLeastOne() const = 0;
    virtual bool HasAtLeastOneUpgradePanel() const = 0;
    // Interactable: the ad mark and an empty time; otherwise "hh:mm:ss" of the time left.
    virtual void SetNukeTimer(Engine::TimeSpan eta, bool interactable, float fill) = 0;
};

// The HUD's top bar (TopPanel): calendar, read-outs and three controls. Authored hidden;
// its driver shows it once the player has a country.
class ITopPanel {
public:
    virtual ~ITopPanel() = default;
    virtual int Day() const = 0;
    virtual int Month() const = 0;
    virtual int Year() const = 0;
    virtual Engine::Button* QuizButton() const = 0;
    virtual Engine::Button* InspectionListButton() const = 0;
    virtual Engine::InputField* PlyerNameTextField() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual void NextDay() = 0;
    virtual void StatsUpdate(const std::string& forces, int regions, const std::string& income) = 0;
    virtual void UpdateIncome(const std::string& income) = 0;
};

// The name of the selected region and its owner line (CountryPanel).
class ICountryPanel {
public:
    virtual ~ICountryPanel() = default;
    virtual void SetShown(bool shown) = 0;
    // A title may start with a rich-text tag (the capital mark) and a blank.
    virtual void SetCountryInfo(const std::string& title, const std::string& ownerCountryName) = 0;
};

// The tappable pop-up with the last selected country's name (LastCountryPopUP).
class ILastCountryPopUP {
public:
    virtual ~ILastCountryPopUP() = default;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Centres the pop-up on a point of the screen, in pixels.
    virtual void SetScreenPosition(const glm::vec2& screen) = 0;
    // A tap on the pop-up and on its close button.
    virtual void SetHandlers(std::function<void()> clicked, std::function<void()> closed) = 0;
};

// The on-screen log (GameplayLogPanel).
class IGameplayLogPanel {
public:
    virtual ~IGameplayLogPanel() = default;
    // One more line; shows the panel for `seconds` after its fade-in.
    virtual void ShowLog(const std::string& text, float seconds) = 0;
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
    virtual void SetFlags(Engine::SpritePtr attacker, Engine::SpritePtr defender) = 0;
    // The two sides' power, their sum and the seconds the attack has run.
    virtual void UpdateData(float attackerPower, float defenderPower, float overallPower, float time) = 0;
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

// The developer button that starts the next enemy attack at once (TestAIButton).
class ITestAIButton {
public:
    virtual ~ITestAIButton() = default;
    virtual void SubscribeOnClick(std::function<void()> callback) = 0;
};

}  // namespace TQ::Gameplay::Services
