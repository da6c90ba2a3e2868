#pragma once
// The nuclear strike. It unlocks after a number of player fights; then, once per cooldown
// and for a rewarded advertisement, the player enters a target selection, picks an enemy
// region and confirms: the region is wiped (units and buildings to level 0, a token
// strength left), explored and handed to the no-owner country. Only the start of the
// running cooldown is saved.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"
#include "gameplay/Base/IEventCreator.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "gameplay/Services/NukeServices.h"
#include "world/Countries/ICountry.h"

class SystemHandler;
namespace TQ::Gameplay {
class GlobalEventStatistics;
}
namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class ICameraController;
}

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class NukeController : public Engine::Object,
                       public IEntityComponentInit,
                       public SaveLoad::SaveSubjectEvents,
                       public TQ::SDK::IRewardADRequestable,
                       public TQ::Gameplay::Services::INukeController,
                       public TQ::GameStates::IGameStateTransition {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;
    static constexpr const char* SaveKey = "NukeTimestamp";
    static constexpr const char* Placement = "nuke";

    // Queries
    // The cooldown has passed since the time stamp.
    bool CanNuke() const override;
    // Time stamp + cooldown - now; negative once ready.
    Engine::TimeSpan NukeETA() const override;
    // 1 - seconds since the time stamp / cooldown, not clamped.
    float NukeTimerNormalized() const override;
    const Engine::TimePoint& Timestamp() const { return _timestamp; }
    // The target selection is on.
    bool NukeSelection() const { return _nukeSelection; }
    bool ButtonShown() const { return _buttonShown; }
    const CountryPtr& CurrentCountry() const { return _currentCountry; }
    const RegionPtr& CurrentRegion() const { return _currentRegion; }
    int Delay() const { return delay; }
    std::string Key() const override { return SaveKey; }
    int Slot() const override { return 0; }
    bool Active() const override { return true; }
    std::vector<std::string> TransitionKeys() const override { return {"nuke_selection_on", "nuke_selection_off"}; }

    // Changes
    void Initialize(EntitySystem& system) override;
    // A different value is stored and announced to the save observer.
    void SetTimestamp(Engine::TimePoint timestamp);
    // A different value is stored and announced.
    void SetNukeSelection(bool selection);
    // Moves the time stamp back by a whole cooldown: ready at once.
    void Unlock();
    // The main panel's strike button: for a rewarded ad, the target selection.
    void SelectButton() override;
    // The nuke panel's cancel button.
    void CancelButton() override;
    // The nuke panel's approve button: the strike on the picked target.
    void Nuke();
    void EventTriggered(const std::string& code, const Base::EventArgs& args);
    void OnRegionSelected(const CountryPtr& country, const RegionPtr& region);
    void OnRegionDeselected();
    void Load(const SaveLoad::SaveData& data) override;
    SaveLoad::SaveData GetData() override;

    // Events
    // (owner before the strike, region)
    Engine::Event<const CountryPtr&, const RegionPtr&> OnNukeApproved;
    Engine::Event<bool>& OnNukeSelectionChanged() override { return _onNukeSelectionChanged; }
    Engine::Event<> OnNukeUnlocked;
    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    TransitionEvent& OnTransition() override { return _onTransition; }

    static void Reflect(Engine::TypeBuilder<NukeController>& t);

private:
    double SecondsSinceTimestamp() const;
    int PlayerFightsCount() const;
    void ShowButton(bool shown);
    void ShowAttention(bool shown);
    void ResetCamera();

    int _activateFightCount = 3;
    int delay = 5400;
    Engine::WeakRef<Engine::Button> _nukeButton;
    Engine::WeakRef<Engine::GameObject> _nukeAttention;
    TQ::Gameplay::Planet::CountryHandler* countryHandler = nullptr;
    PlayerCountryHandler* playerCountryHandler = nullptr;
    CountryPtr _currentCountry;
    RegionPtr _currentRegion;
    TQ::Gameplay::Services::ICameraController* _camera = nullptr;
    SystemHandler* _systems = nullptr;
    GlobalEventStatistics* _statistics = nullptr;
    Engine::TimePoint _timestamp{};
    // Whether the strike button is shown; kept also where no button exists.
    bool _buttonShown = false;
    bool _nukeSelection = false;
    RewardADRequestEvent _onRewardADRequest;
    Engine::Event<bool> _onNukeSelectionChanged;
    TransitionEvent _onTransition;
};

}  // namespace TQ::Gameplay::Controllers
