/*
 * Drives the strike from one stored time stamp: readiness, remaining time and timer fraction are
 * computed from it, and unlocking or striking moves it. Initialize wires the approve button, the
 * region selection events and the event bus to this object. A bus event that finds the fight count
 * at the threshold shows the button; a rewarded ad then opens the target selection, and region
 * events set the target only while that selection is on. Nuke checks the target, changes the
 * region, restarts the cooldown and ends the selection.
 */
#include "gameplay/Controllers/NukeController.h"

#include <algorithm>
#include <any>
#include <chrono>

#include "engine/core/Log.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/EventSystem/EventManager.h"
#include "framework/SaveSystem/SMLogger.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

using TQ::Gameplay::Planet::CountryHandler;

void NukeController::Initialize(EntitySystem& system) {
    _nukeSelection = false;
    _currentCountry = nullptr;
    _currentRegion = nullptr;
    SystemHandler* systems = system.Systems();
    _systems = systems;
    if (!systems) return;
    system.TryGetEntityComponent(_statistics, true);
    if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) {
        if (auto* main = ui->GetElementByType<Services::IMainPanel>()) {
            _nukeButton = main->NukeButton();
            _nukeAttention = main->NukeAttentionMark();
        }
        if (auto* panel = ui->GetElementByType<Services::INukePanel>())
            if (auto* approve = panel->ApproveButton()) approve->onClick += [this] { Nuke(); };
    }
    _camera = Services::FindNeighbour<Services::ICameraController>(systems);
    countryHandler = CountryHandler::From(systems);
    if (!countryHandler) {
        Engine::Log::Error("NukeController: the planet has no CountryHandler; the strike stays off");
        return;
    }
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, playerCountryHandler);
    countryHandler->OnRegionSelected += [this](const CountryPtr& c, const RegionPtr& r, float) { OnRegionSelected(c, r); };
    countryHandler->OnRegionDeselected += [this](const CountryPtr&, const RegionPtr&) { OnRegionDeselected(); };
    GameplayEventTracker* bus = nullptr;
    if (system.TryGetEntityComponent(bus, true) && bus)
        bus->OnEventTriggered += [this](const std::string& code, const Base::EventArgs& args) { EventTriggered(code, args); };
    // Unlike the unlock in EventTriggered this leaves the time stamp alone: a game that starts
    // with 3 fights already counted, at the default threshold of 3, shows the button but keeps its
    // running cooldown.
    ShowButton(PlayerFightsCount() >= _activateFightCount);
}

int NukeController::PlayerFightsCount() const { return _statistics ? _statistics->PlayerFightsCount() : 0; }

double NukeController::SecondsSinceTimestamp() const {
    return std::chrono::duration<double>(Engine::Clock::UtcNow() - _timestamp).count();
}

// At the full cooldown already: an unlock moves the stamp back by exactly the cooldown and
// must leave the strike ready at that very moment.
bool NukeController::CanNuke() const { return SecondsSinceTimestamp() >= double(delay); }

// With a delay of 5400, 1800 seconds after the stamp give 3600 left, and 6000 seconds give -600.
Engine::TimeSpan NukeController::NukeETA() const { return Engine::TimeSpan{double(delay) - SecondsSinceTimestamp()}; }

// With a delay of 5400 the value is 1 at the stamp, about 0.67 after 1800 seconds and -0.5 after
// 8100, so a caller that draws it has to limit the range itself.
float NukeController::NukeTimerNormalized() const { return float(1.0 - SecondsSinceTimestamp() / double(delay)); }

void NukeController::SetTimestamp(Engine::TimePoint timestamp) {
    if (timestamp == _timestamp) return;
    _timestamp = timestamp;
    OnDataChanged.Invoke(*this);
}

void NukeController::SetNukeSelection(bool selection) {
    if (selection == _nukeSelection) return;
    _nukeSelection = selection;
    _onNukeSelectionChanged.Invoke(selection);
}

void NukeController::ShowButton(bool shown) {
    // The flag is set before the button is looked up, because EventTriggered uses it as the mark
    // that the unlock has happened, even where there is no button.
    _buttonShown = shown;
    if (auto* button = _nukeButton.Get())
        if (auto* object = button->gameObject()) object->SetActive(shown);
}

void NukeController::ShowAttention(bool shown) {
    if (auto* mark = _nukeAttention.Get()) mark->SetActive(shown);
}

void NukeController::ResetCamera() {
    if (_camera) _camera->ResetCamera();
}

// With a delay of 5400 a stamp of 10:00 becomes 08:30, so at 10:00 the elapsed time is already the
// full 5400 seconds.
void NukeController::Unlock() { SetTimestamp(_timestamp - std::chrono::seconds(delay)); }

void NukeController::EventTriggered(const std::string& code, const Base::EventArgs&) {
    // A shown button ends the check, so later fights do not unlock again and cannot cut a running
    // cooldown short.
    if (_buttonShown || code != "player_fight") return;
    // The count comes from the statistics, not from the event, so the third fight unlocks here
    // only if the statistics have counted it before this handler runs.
    if (PlayerFightsCount() < _activateFightCount) return;
    ShowAttention(true);
    ShowButton(true);
    Unlock();
    OnNukeUnlocked.Invoke();
}

void NukeController::SelectButton() {
    // Without a listener for ad requests nobody could grant the reward, so no request is made.
    if (!CanNuke() || _onRewardADRequest.Empty()) return;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    // The selection opens in the reward callback, not at the press, so an ad that ends without a
    // reward changes nothing here. The callback holds a plain pointer to this controller, which
    // must outlive the request.
    request->OnReward += [this] {
        SetNukeSelection(true);
        _onTransition.Invoke("nuke_selection_on", nullptr);
    };
    _onRewardADRequest.Invoke(request);
}

void NukeController::CancelButton() {
    SetNukeSelection(false);
    ResetCamera();
    _onTransition.Invoke("nuke_selection_off", nullptr);
}

void NukeController::OnRegionSelected(const CountryPtr& country, const RegionPtr& region) {
    if (!_nukeSelection) return;
    _currentCountry = country;
    _currentRegion = region;
}

void NukeController::OnRegionDeselected() {
    if (!_nukeSelection) return;
    _currentCountry = nullptr;
    _currentRegion = nullptr;
}

void NukeController::Nuke() {
    if (!_currentCountry || !_currentRegion || !countryHandler) return;
    // Copies, because a deselection raised by a listener during the strike sets the members to
    // null while the steps below still need both.
    const CountryPtr country = _currentCountry;
    const RegionPtr region = _currentRegion;
    if (country == countryHandler->PlayerCountry() || countryHandler->Exceptor().IsBlacklisted(*country)) return;
    // The struck region goes to the placeholder country; without one nothing may change.
    const std::string undefinedKey = countryHandler->Exceptor().GetUndefinedCountry();
    CountryPtr noOwner;
    if (!undefinedKey.empty()) {
        const auto& countries = countryHandler->Countries();
        auto it = std::find_if(countries.begin(), countries.end(), [&](const CountryPtr& c) { return c->Key() == undefinedKey; });
        if (it != countries.end()) noOwner = *it;
    }
    // Checked before the first change, so a refused strike leaves the region, the attention mark
    // and the cooldown as they were.
    if (!noOwner) {
        Engine::Log::Error("Nuke: no placeholder country \"{}\" to hand the region {} to; the strike is not made", undefinedKey,
                           region->Key());
        return;
    }

    ShowAttention(false);
    // Raised before the levels are cleared, so a listener called at once still sees the armies and
    // buildings the strike is about to remove.
    if (_systems)
        _systems->Events().RaiseEvent(TQ::Gameplay::EventSystem::EventData(
            this, TQ::Gameplay::EventSystem::EventType::Nuke, {{"nukedCountry", std::any(country)}, {"nukedRegion", std::any(region)}}));
    for (const auto& army : region->Armies()) army->SetLevel(0);
    for (const auto& building : region->Buildings()) building->SetLevel(0);
    auto token = std::make_shared<RegionArmyData>();
    token->Data.emplace_back(RegionArmyData::EnemyKey, 0.1f, 0);
    RegionTroops::Replace(*region, token, false);
    region->SetExplored(true);
    // The cooldown restarts before OnNukeApproved, so a handler that asks CanNuke there is already
    // told no for any positive delay.
    SetTimestamp(Engine::Clock::UtcNow());
    // Comes before SwitchRegion, while the region still belongs to the struck country.
    OnNukeApproved.Invoke(country, region);
    countryHandler->SwitchRegion(country, region, noOwner, true);
    // Deselect precedes the end of the selection: OnRegionDeselected ignores calls once the
    // selection is off, so in the other order a deselection raised here would leave the struck
    // region as the current target.
    countryHandler->Deselect();
    SetNukeSelection(false);
    ResetCamera();
}

void NukeController::Load(const SaveLoad::SaveData& data) {
    if (data.Data.Tag() == Engine::SaveTag::DateTime) {
        // Written straight to the field, so restoring a saved stamp does not raise OnDataChanged;
        // the fallback below goes through SetTimestamp and does.
        _timestamp = data.Data.AsDateTime();
        return;
    }
    // A null value passes without a message, as it is the normal case of a game with no stamp yet.
    // Any other type is logged, and both then start a full cooldown.
    if (!data.Data.IsNull())
        Engine::Log::Error("Save record {} holds {} value, not a time; the strike's cooldown starts now", data.Key,
                           Game::SaveSystem::Core::SMLogger::WithArticle(data.Data.TypeName()));
    // A new game starts its cooldown now.
    SetTimestamp(Engine::Clock::UtcNow());
}

SaveLoad::SaveData NukeController::GetData() { return SaveLoad::SaveData(SaveKey, Engine::SaveValue::DateTime(_timestamp), 0); }

void NukeController::Reflect(Engine::TypeBuilder<NukeController>& t) {
    t.Field("_activateFightCount", &NukeController::_activateFightCount).Field("delay", &NukeController::delay);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::NukeController, "TQ.Gameplay.Controllers.NukeController", IEntityComponentInit,
            TQ::GameStates::IGameStateTransition);
