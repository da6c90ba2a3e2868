/*
 * Runs the choice of the player's country and the setup of the chosen one. Initialize ends either
 * in LoadCountry, when the saved key matches a country on the planet, or in StartSelection, after
 * which region picks reach PlanetRegionSelected. That method keeps the candidate in
 * _currentCountry until ApprovePlayerCountry hands it to the registry. Both ways meet in
 * SetupPlayerCountry, which reads the country back from the registry and so needs it set there
 * first. Camera, border and view components are looked up at each use and skipped when absent.
 */
#include "gameplay/Controllers/PlayerCountryHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Countries/Country.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Controllers {

using namespace TQ::Gameplay::Services;

// Defined here rather than in the header, which works because the method is private and its
// callers are in this file.
template <class T>
T* PlayerCountryHandler::Neighbour() const {
    return FindNeighbour<T>(_systems);
}

PlayerCountryHandler::CountryPtr PlayerCountryHandler::PlayerCountry() const {
    return _countryHandler ? _countryHandler->PlayerCountry() : nullptr;
}

// Counts against the size at approval: a country approved with 5 regions that now has 8 gives 3,
// and one shrunk to 4 gives -1. Without a player country the result is 0.
int PlayerCountryHandler::PlayerNewRegions() const {
    auto player = PlayerCountry();
    return player ? int(player->Regions().size()) - PLAYER_START_REGIONS : 0;
}

void PlayerCountryHandler::Initialize(EntitySystem& system) {
    auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
    PLAYER_START_REGIONS = saves ? saves->Load<int>(StartRegionsKey, 0, saves->DefaultCacheSettings()) : 0;
    _systems = system.Systems();
    _planet = _systems ? _systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>() : nullptr;
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(_systems);

    // The registry took the saved key from the player record when the planet started.
    if (const auto key = _countryHandler ? _countryHandler->SavedPlayerCountryKey() : std::nullopt) {
        CountryPtr saved;
        if (_planet) {
            auto it = std::find_if(_planet->Countries.begin(), _planet->Countries.end(), [&](const CountryPtr& c) { return c->Key() == *key; });
            if (it != _planet->Countries.end()) saved = *it;
        }
        if (saved) {
            // Must come before LoadCountry, which dereferences PlayerCountry() without a null
            // check.
            _countryHandler->SetPlayerCountry(saved);
            LoadCountry();
            return;
        }
        // A key that names no country must not stop every start: choose again.
        Engine::Log::Error("PlayerCountryHandler: the saved player country {} is not on the planet; country selection starts", *key);
    }
    StartSelection();
}

void PlayerCountryHandler::StartSelection() {
    _selecting = true;
    // The listener's id is kept so that ApprovePlayerCountry can remove it; later region picks
    // then no longer replace the candidate.
    if (_countryHandler)
        _regionSelectedListener = _countryHandler->OnRegionSelected.Add(
            [this](const CountryPtr& country, const std::shared_ptr<IRegion>& region, float) { PlanetRegionSelected(country, region); });
    if (auto* m = Neighbour<IBorderMaterialController>()) {
        m->SetSelectionType(CountrySelectionType::COUNTRY);
        m->SetTargetZoomMultiplier(5.0f);
    }
    if (auto* c = Neighbour<IPlanetCameraController>()) c->SetSelectionType(CountrySelectionType::COUNTRY);
    if (auto* p = Neighbour<ICountryBorderPaintType>()) p->SetPaintType(CountrySelectionType::COUNTRY);
    if (auto* o = Neighbour<IOrblingHandler>()) o->SetActiveBalls(BallActiveCondition::EXPLORED_VIEW, false);
    if (auto* parameters = Neighbour<ICameraParameters>()) parameters->SetCameraType(CameraParameterType::COUNTRY_SELECT);
    if (auto* animation = Neighbour<ICameraAnimationComponent>()) animation->SetAngleOffset(_cameraAngleOffset);
    if (auto* view = Neighbour<ICountryView>()) view->SetEnabled(false);
}

void PlayerCountryHandler::LoadCountry() {
    SetupPlayerCountry();
    if (auto capital = PlayerCountry()->Capital()) {
        EnsureCapitalTownHall(*capital);
        if (auto* animation = Neighbour<ICameraAnimationComponent>()) animation->ShowPoint(capital->MiddlePosition(), 0.0f, nullptr);
    }
    _onTransition.Invoke("load", nullptr);
}

// Requires a player country in the registry. The event goes out last, so its listeners meet a
// country whose region and unit subscriptions are already in place.
void PlayerCountryHandler::SetupPlayerCountry() {
    auto player = PlayerCountry();
    // SubscribeToRegions is called on the concrete Country, so another ICountry implementation
    // would skip this step.
    if (auto* country = dynamic_cast<Country*>(player.get())) country->SubscribeToRegions();
    for (const auto& region : player->Regions()) region->SubscribeToUnits();
    _onPlayerCountrySelected.Invoke(player);
}

// A capital that already has the building is left as it is, so loading does not reset the level or
// position of an existing hall.
void PlayerCountryHandler::EnsureCapitalTownHall(IRegion& capital) {
    auto& buildings = capital.Buildings();
    bool present = std::any_of(buildings.begin(), buildings.end(), [&](const auto& b) { return b->Key() == _capitalTownHall; });
    if (present) return;
    capital.AddBuildingType(_capitalTownHall);
    // Taking the last element relies on AddBuildingType appending the new building at the end.
    auto& hall = capital.Buildings().back();
    hall->SetLevel(1);
    hall->SetTransformData(std::make_shared<TransformData>(capital.MiddlePosition(), glm::vec3(0.0f), glm::vec3(1.0f)));
    RegionTypes::SetFactory(capital);
}

void PlayerCountryHandler::SelectCountryByKey(const std::string& key) {
    if (_countryHandler) _countryHandler->SelectCountryAndRegion(key, "");
}

void PlayerCountryHandler::PlanetRegionSelected(const CountryPtr& country, const std::shared_ptr<IRegion>&) {
    // A refused pick leaves the earlier candidate in place, which can still be approved.
    if (!country || !_countryHandler || _countryHandler->Exceptor().IsBlacklisted(*country)) return;
    if (auto* o = Neighbour<IOrblingHandler>()) {
        o->SetActiveBalls(BallActiveCondition::EXPLORED_VIEW, false);
        o->SetActiveBall(country->Key(), BallActiveCondition::EXPLORED_VIEW, true);
    }
    // Stored before the event, so a listener that asks for CurrentCountry or approves at once gets
    // this country.
    _currentCountry = country;
    OnCountrySelected.Invoke(country);
    if (auto* animation = Neighbour<ICameraAnimationComponent>()) {
        // The callback handed to the zoom to 1.0 starts a second one to _zoom, 0.27 unless the
        // reflected field sets another value. The value is copied, so the callback does not need
        // this controller.
        float zoom = _zoom;
        animation->Zoom(1.0f, [animation, zoom] { animation->Zoom(zoom, nullptr, 0.0f); }, 10.0f);
    }
}

void PlayerCountryHandler::ApprovePlayerCountry() {
    // Approval works once: after SetPlayerCountry a second call finds a player country and
    // returns.
    if (!_currentCountry || PlayerCountry() || !_countryHandler) return;
    _countryHandler->OnRegionSelected.Remove(_regionSelectedListener);
    _selecting = false;
    // The local copy fixes the country for the rest of the method, whatever a listener does to
    // _currentCountry.
    const CountryPtr player = _currentCountry;
    _countryHandler->SetPlayerCountry(player);

    if (auto* o = Neighbour<IOrblingHandler>()) o->SetActiveBalls(BallActiveCondition::EXPLORED_VIEW, false);
    if (auto* p = Neighbour<ICountryBorderPaintType>()) p->SetPaintType(CountrySelectionType::ONLY_REGION);
    if (auto* c = Neighbour<IPlanetCameraController>()) c->SetSelectionType(CountrySelectionType::ONLY_REGION);
    if (auto* m = Neighbour<IBorderMaterialController>()) {
        m->SetSelectionType(CountrySelectionType::ONLY_REGION);
        m->SetTargetZoomMultiplier(1.0f);
    }
    if (auto* parameters = Neighbour<ICameraParameters>()) parameters->SetCameraType(CameraParameterType::CLASSIC);
    auto* animation = Neighbour<ICameraAnimationComponent>();
    if (animation) animation->ResetOffset();
    if (auto* view = Neighbour<ICountryView>()) view->SetEnabled(true);

    // Must run before the town hall is added below, because the reset to level 0 would otherwise
    // also hit the hall's level 1.
    for (const auto& region : player->Regions()) {
        region->SetExplored(true);
        for (const auto& army : region->Armies()) army->SetLevel(0);
        for (const auto& building : region->Buildings()) building->SetLevel(0);
    }
    auto capital = player->Capital();
    if (capital) {
        capital->AddBuildingType(_capitalTownHall);
        auto& hall = capital->Buildings().back();
        hall->SetLevel(1);
        hall->SetTransformData(std::make_shared<TransformData>(capital->MiddlePosition(), glm::vec3(0.0f), glm::vec3(1.0f)));
        RegionTroops::Remove(*capital);
        RegionTypes::SetFactory(*capital);
    }
    SetupPlayerCountry();
    // Comes after SetupPlayerCountry, so that the listeners added there can receive these change
    // events. The capital is left out so that SetEconomic does not follow the SetFactory call made
    // for it above.
    for (const auto& region : player->Regions()) {
        if (region == capital) continue;
        RegionTypes::SetEconomic(*region);
        region->TriggerChangeEvent();
    }
    if (capital && animation) animation->ShowPoint(capital->MiddlePosition(), -1.0f, nullptr);
    // Set before OnPlayerCountryApproved, so that its listeners get 0 from PlayerNewRegions: with
    // 4 regions, 4 - 4. Initialize reads the saved number at later starts.
    PLAYER_START_REGIONS = int(player->Regions().size());
    if (auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves()) saves->Save<int>(StartRegionsKey, PLAYER_START_REGIONS);
    OnPlayerCountryApproved.Invoke(player);
    _onTransition.Invoke("first_approve", nullptr);
    // The choice must survive a kill soon after; the periodic flush may be minutes away.
    TQ::Gameplay::SaveLoad::SaveLoad::FlushAtEndOfFrame();
}

void PlayerCountryHandler::Reflect(Engine::TypeBuilder<PlayerCountryHandler>& t) {
    t.Field("_capitalTownHall", &PlayerCountryHandler::_capitalTownHall)
        .Field("_zoom", &PlayerCountryHandler::_zoom)
        .Field("_selectFromStart", &PlayerCountryHandler::_selectFromStart)
        .Custom([](PlayerCountryHandler& h, const Engine::Json& fields) {
            // A missing or non-object entry keeps the default offset, and a missing axis counts as
            // 0: {"x": 3} gives (3, 0).
            auto it = fields.find("_cameraAngleOffset");
            if (it != fields.end() && it->is_object())
                h._cameraAngleOffset = glm::vec2(it->value("x", 0.0f), it->value("y", 0.0f));
        });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerCountryHandler, "TQ.Gameplay.Controllers.PlayerCountryHandler", IEntityComponentInit,
            TQ::GameStates::IGameStateTransition);
