/*
 * Offers unexplored regions for a price and explores them once paid for. RegionSelected stores the
 * region and its price, Inspect takes soft currency or an ad reward, and InspectSelectedRegion
 * then explores at once or requests a time action, depending on the game state. A timed inspection
 * finishes in RegionInspected, which knows its region only from the JSON carried by the action.
 * _inspections mirrors the running actions, to stop a second offer for the same region and to aim
 * the camera. Restored actions have to pass through Load, which gives them their callback again.
 */
#include "gameplay/Controllers/Survey/SurveySystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/Survey/SurveySettings.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Planet/CountryHandler.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

using TimeActions::TimeAction;

namespace {

// Degrees of arc between two points seen from the planet's centre.
float ArcDegrees(const glm::vec3& a, const glm::vec3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    // A point at the centre has no direction; returning 0 avoids a division by zero.
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos gives NaN.
    // As an example, (1,0,0) and (0,2,0) have a cosine of 0 and so lie 90 degrees apart.
    const float cosine = std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

}  // namespace

// This becomes the data of the time action and is read back by FromJson, so the key names must
// match in both.
Engine::Json InspectionSystem::Inspection::ToJson() const {
    return Engine::Json{{"CountryKey", CountryKey}, {"RegionKey", RegionKey}, {"Target", {{"x", Target.x}, {"y", Target.y}, {"z", Target.z}}}};
}

InspectionSystem::Inspection InspectionSystem::Inspection::FromJson(const Engine::Json& json) {
    Inspection out;
    // Data that isn't an object gives a default Inspection; missing keys give empty strings, and
    // missing coordinates give 0.
    if (!json.is_object()) return out;
    out.CountryKey = json.value("CountryKey", std::string());
    out.RegionKey = json.value("RegionKey", std::string());
    if (auto t = json.find("Target"); t != json.end() && t->is_object())
        out.Target = glm::vec3(t->value("x", 0.0f), t->value("y", 0.0f), t->value("z", 0.0f));
    return out;
}

// The running inspections are not cleared here: the save observer boots before this host
// and has handed the restored ones to Load already.
void InspectionSystem::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
    if (_playerCountryHandler)
        _playerCountryHandler->OnPlayerCountrySelected() += [this](const CountryPtr& country) { PlayerCountrySelected(country); };
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](auto country, auto region, float angle) { RegionSelected(country, region, angle); };
        _countryHandler->OnRegionDeselected += [this](auto, auto) { RegionDeselected(); };
    }
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _gameStateHandler);
    _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
    _orblingHandler = Services::FindNeighbour<Services::IOrblingHandler>(systems);
    // Needs the country handler found above. PlayerCountrySelected counts again once the player's
    // country is known.
    _inspectedRegions = CountExploredRegions();
    // A saved game set its country up earlier in the boot, before this host subscribed.
    if (auto player = PlayerCountry(); player && !_playerCountry) PlayerCountrySelected(player);
}

// The count includes the regions the approval has just explored, so the first session
// prices like every later one.
void InspectionSystem::PlayerCountrySelected(const CountryPtr& country) {
    _playerCountry = country;
    _inspectedRegions = CountExploredRegions();
}

InspectionSystem::CountryPtr InspectionSystem::PlayerCountry() const {
    return _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
}

// Counts explored regions of all countries, the player's own included; CalculateCost subtracts the
// starting regions.
int InspectionSystem::CountExploredRegions() const {
    if (!_countryHandler) return 0;
    int count = 0;
    for (const auto& country : _countryHandler->Countries())
        for (const auto& region : country->Regions())
            if (region->Explored()) ++count;
    return count;
}

bool InspectionSystem::IsInspecting(const std::string& regionKey) const {
    return std::any_of(_inspections.begin(), _inspections.end(), [&](const Inspection& i) { return i.RegionKey == regionKey; });
}

float InspectionSystem::CalculateCost(float angle) const {
    // Without a player country or price data the cost is 0.
    if (!_playerCountry || !_inspectionSettings) return 0.0f;
    const int s = _playerCountryHandler ? _playerCountryHandler->PLAYER_START_REGIONS : 0;
    // Grows with each inspection: with 3 starting regions and 5 explored ones, a = 5 - 3 + 1 = 3.
    // The next line does the same with the number of regions the player holds.
    const float a = float(_inspectedRegions - s + 1);
    const float x = float(int(_playerCountry->Regions().size()) - s + 1);
    const float m = TQ::Gameplay::Base::BalanceMaster::GetValue("costmult", x);
    const InspectionSettings& p = *_inspectionSettings;
    // Runs from 0.1 at angle 0 to 1 at angle 180, as 32400 is 180 squared; 90 gives 0.25 * 0.9 +
    // 0.1 = 0.325.
    const float distance = angle * angle / 32400.0f * 0.9f + 0.1f;
    // The start cost stays outside the multipliers and acts as a base. With start cost 5,
    // inspected multiplier 1, distance multiplier 5, distance 0.325, a = 3 and m = 1, the price is
    // 5 + 0.325 * 5 * 9 = 19.625.
    return p.StartCost() + p.InspectedMultiplier() * (distance * p.DistanceMultiplier() * a * a) * m;
}

void InspectionSystem::RegionSelected(const CountryPtr& country, const RegionPtr& region, float angle) {
    // Explored regions get no offer, and the previously stored selection stays as it was.
    if (!_playerCountry || !region || region->Explored()) return;
    // A region under inspection can't be bought twice: an event is raised for it and the selection
    // is dropped before a price is set.
    if (IsInspecting(region->Key())) {
        _onEvent.Invoke(_eventNames[0], Base::MakeEventArgs(region));
        if (_countryHandler) _countryHandler->Deselect();
        return;
    }
    _selectedCountry = country;
    _selectedRegion = region;
    _pivotPoint = _orblingHandler ? _orblingHandler->GetRegionBallTransform(region->Key()) : nullptr;
    // The price is fixed here and Inspect charges this stored value, so the amount announced is
    // the amount paid.
    _currentCost = CalculateCost(angle);
    OnRegionToInspectSelected.Invoke(_pivotPoint.Get(), BigNumber(_currentCost));
}

void InspectionSystem::RegionDeselected() {
    // Only announces the end of the offer; the stored region and price stay.
    if (_playerCountry) OnRegionToInspectDeselected.Invoke();
}

void InspectionSystem::Inspect(bool byAD) {
    if (byAD) {
        // With nobody listening for ad requests the call ends here and doesn't fall back to the
        // wallet.
        if (_onRewardADRequest.Empty()) return;
        auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
        // The inspection waits for the reward callback, which reads the stored selection at that
        // moment.
        request->OnReward += [this] { InspectSelectedRegion(); };
        _onRewardADRequest.Invoke(request);
        return;
    }
    auto* wallet = TQ::Gameplay::Currency::Wallet::Instance();
    // Without a wallet, or when the payment fails, nothing is inspected.
    if (wallet && wallet->Spend(TQ::Gameplay::Currency::ResourceType::Soft, BigNumber(_currentCost))) InspectSelectedRegion();
}

void InspectionSystem::InspectSelectedRegion() {
    // Paid for nothing: no region has been offered.
    if (!_selectedRegion || !_selectedCountry || !_countryHandler) return;
    // Local copies keep the region and country valid even if a handler set off by Deselect or a
    // later event changes the members.
    const CountryPtr country = _selectedCountry;
    const RegionPtr region = _selectedRegion;
    _countryHandler->Deselect();
    // Counted at payment, not at completion, so the next price already includes a region whose
    // timed inspection is still running.
    ++_inspectedRegions;
    float speed = 0.0f;
    const std::string state = _gameStateHandler ? _gameStateHandler->CurrentState() : std::string();
    // In the listed states the inspection takes time; in any other state it completes in the else
    // branch.
    if (std::find(_timeActionStates.begin(), _timeActionStates.end(), state) != _timeActionStates.end()) {
        Inspection inspection{country->Key(), region->Key(), region->MiddlePosition()};
        auto capital = _playerCountry ? _playerCountry->Capital() : nullptr;
        const float angle = capital ? ArcDegrees(capital->MiddlePosition(), region->MiddlePosition()) : 0.0f;
        // The duration is the arc from the player's capital divided by the speed: 60 degrees at
        // speed 2 take 30. Without a capital the angle and the duration are 0.
        auto action = std::make_shared<TimeAction>(ActionType, angle / _inspectionSpeed,
                                                   [this](TimeAction& a) { RegionInspected(a); }, inspection.ToJson());
        _onTimeActionRequest.Invoke(action);
        // Moved last, since ToJson above still needed its contents.
        _inspections.push_back(std::move(inspection));
        speed = _inspectionSpeed;
    } else {
        // Marked explored before the selection, because RegionSelected ignores explored regions
        // and so won't offer this one again.
        region->SetExplored(true);
        _countryHandler->SelectCountryAndRegion(country->Key(), region->Key());
        _onRegionInspected.Invoke(country, region);
    }
    // Speed 0 tells subscribers that the region was explored at once; a timed inspection passes
    // its speed and raises _onRegionInspected only when it ends.
    OnRegionInspectRequested.Invoke(country, region, speed);
}

void InspectionSystem::RegionInspected(TimeAction& action) {
    const Inspection inspection = Inspection::FromJson(action.Data());
    // Removed before anything can return early, so a finished inspection doesn't go on blocking
    // its region.
    std::erase_if(_inspections, [&](const Inspection& i) { return i.RegionKey == inspection.RegionKey; });
    if (!_countryHandler) return;
    CountryPtr country;
    // A restored action may name a country that isn't there; the exception is logged and the
    // country stays null.
    try {
        country = _countryHandler->GetCountry(inspection.CountryKey);
    } catch (const std::out_of_range&) {
        Engine::Log::Warning("Inspection of {}: its country {} is not on the planet", inspection.RegionKey, inspection.CountryKey);
    }
    // Null when the country is missing or no longer holds the region; Explore then gets an empty
    // country key.
    RegionPtr region = country ? country->GetRegion(inspection.RegionKey) : nullptr;
    // A region that changed hands meanwhile is explored too, but announces nothing.
    _countryHandler->Explore(inspection.RegionKey, region ? inspection.CountryKey : std::string());
    if (region) _onRegionInspected.Invoke(country, region);
}

void InspectionSystem::Load(const TimeActions::TimeActionList& actions) {
    for (const auto& action : actions) {
        if (!action) continue;
        // The restored action needs a callback bound to this object, or its completion would not
        // reach RegionInspected.
        action->SetCallback([this](TimeAction& a) { RegionInspected(a); });
        // Appends without clearing, so loading the same actions twice would list them twice.
        _inspections.push_back(Inspection::FromJson(action->Data()));
    }
}

// Built from the actions, not from _inspections, because only the actions carry the current
// progress value.
void InspectionSystem::UpdateData(const TimeActions::TimeActionList& actions) {
    std::vector<Services::InpectionUIData> rows;
    rows.reserve(actions.size());
    for (const auto& action : actions)
        if (action) rows.push_back({Inspection::FromJson(action->Data()).RegionKey, action->Value()});
    OnInspectionDataChanged.Invoke(rows);
}

void InspectionSystem::InspectFromView(const std::string& regionKey) {
    auto it = std::find_if(_inspections.begin(), _inspections.end(), [&](const Inspection& i) { return i.RegionKey == regionKey; });
    // Uses the position stored with the inspection, so no region lookup is needed; an unknown key
    // does nothing.
    if (it != _inspections.end() && _cameraAnimation) _cameraAnimation->ShowPoint(it->Target, -1.0f, nullptr);
}

void InspectionSystem::SelectRandomWeakRegion() {
    if (!_countryHandler) return;
    auto region = _countryHandler->GetRandomWeakRegion();
    if (!region) return;
    // Selected through the country handler, like a row tapped in the list; a region without an
    // owner is skipped.
    if (auto owner = _countryHandler->GetCountryByRegion(region)) _countryHandler->SelectCountryAndRegion(owner->Key(), region->Key());
}

void InspectionSystem::Reflect(Engine::TypeBuilder<InspectionSystem>& t) {
    t.Field("_timeActionStates", &InspectionSystem::_timeActionStates)
        .Field("_inspectionSpeed", &InspectionSystem::_inspectionSpeed)
        .Field("_inspectionSprite", &InspectionSystem::_inspectionSprite)
        .Field("_inspectionZoom", &InspectionSystem::_inspectionZoom)
        .Field("_inspectionText", &InspectionSystem::_inspectionText)
        .Field("_inspectionProcessText", &InspectionSystem::_inspectionProcessText)
        .Custom([](InspectionSystem& s, const Engine::Json& fields) {
            // "_inspectionSettings" names the price asset by resource path.
            auto it = fields.find("_inspectionSettings");
            // Without this entry the settings stay unset, and CalculateCost then returns 0.
            if (it == fields.end()) return;
            if (!it->is_string()) {
                Engine::Log::Error("InspectionSystem: _inspectionSettings must be a resource path");
                return;
            }
            s._inspectionSettings = Engine::Assets::Load<InspectionSettings>(it->get<std::string>());
            if (!s._inspectionSettings) Engine::Log::Error("InspectionSystem: no inspection settings at {}", it->get<std::string>());
        });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::InspectionSystem, "TQ.Gameplay.Controllers.InspectionSystem", IEntityComponentInit,
            TQ::Gameplay::TimeActions::ITimeActionSystem, TQ::Gameplay::Base::IEventCreator);
