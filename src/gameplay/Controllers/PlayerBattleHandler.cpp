/*
 * Turns region selection and panel buttons into a small planning state machine and feeds the
 * battle panels. Initialize looks up the neighbours and wires their events; selection events keep
 * _selectedRegion and _selectedCountry current, and SelectRegion uses them to enter planning or to
 * fill the target slot. ApprovePlan and Cancel both leave through ReturnToIdle, which undoes what
 * entering changed in filters, camera and panels. Separately, Update advances the clocks of the
 * player's armed routes and refreshes the power figures while a fight is shown. Most neighbours
 * are optional, so their pointers are tested before use.
 */
#include "gameplay/Controllers/PlayerBattleHandler.h"

#include <algorithm>

#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

using namespace TQ::Gameplay::Services;
using TQ::Gameplay::Planet::CountryHandler;
using TQ::Gameplay::Planet::EnemyRegionFilter;
using TQ::Gameplay::Planet::FactoryRegionFilter;
using TQ::Gameplay::Planet::SelectionFilter;

void PlayerBattleHandler::Initialize(EntitySystem& system) {
    // SelectRegion writes to slots 0 and 1 by index, so the list must hold two entries; this line
    // and ReturnToIdle keep it at that size.
    _selectedRegions.assign(2, FightRegionData{});
    _planning = false;
    _fightRegion = nullptr;
    _armedSeconds.clear();
    _systems = system.Systems();
    if (!_systems) return;
    if (auto* ui = _systems->GetSystemOfType<TQ::UI::UIService>()) {
        _planningPanel = ui->GetElementByType<IPlanningPanel>();
        _attackMenu = ui->GetElementByType<IAttackPanel>();
        _factoryPanel = ui->GetElementByType<IFactoryUpgradePanel>();
        _fightingPanel = ui->GetElementByType<IFightingPanel>();
    }
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _battleHandler);
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _funnelHandler);
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _playerCountryHandler);
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _nukeController);
    _countryHandler = CountryHandler::From(_systems);
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](const CountryPtr& c, const RegionPtr& r, float) { RegionSelected(c, r); };
        _countryHandler->OnRegionDeselected += [this](const CountryPtr&, const RegionPtr& r) { RegionDeselected(r); };
    }
    // Three panels share one entry point: SelectRegion works from the current selection and does
    // not need to know which button was pressed.
    if (_attackMenu) _attackMenu->RegisterAttackCallback([this] { SelectRegion(); });
    if (_factoryPanel) _factoryPanel->RegisterSendArmyButton([this] { SelectRegion(); });
    if (_fightingPanel) _fightingPanel->RegisterReinforcementCallback([this] { SelectRegion(); });
    if (_planningPanel) _planningPanel->RegisterCallbacks([this] { ApprovePlan(); }, [this] { Cancel(); }, [this] { SendReinforcements(); });
    auto inspections = SystemHandlerExtension::GetEntitiesOfType<TQ::Gameplay::Planet::IRegionInspection>(*_systems);
    if (!inspections.empty())
        inspections.front()->OnRegionInspected() += [this](std::shared_ptr<ICountry> c, std::shared_ptr<IRegion> r) { RegionInspected(c, r); };
    if (_battleHandler) {
        _battleHandler->OnFunnelBattleStart += [this](const RegionPtr& start, const RegionPtr& end) {
            // try_emplace leaves a running clock alone if the same route is reported again. The
            // raw pointers in the key serve for identity and do not keep the regions alive.
            if (IsPlayerRegion(start)) _armedSeconds.try_emplace({start.get(), end.get()}, 0.0f);
        };
        _battleHandler->OnFunnelBattleEnd += [this](const RegionPtr& start, const RegionPtr& end, bool) {
            _armedSeconds.erase({start.get(), end.get()});
        };
    }
}

PlayerBattleHandler::CountryPtr PlayerBattleHandler::PlayerCountry() const {
    // The country handler is asked when there is no player country handler, not when that handler
    // exists but returns null.
    return _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : _countryHandler ? _countryHandler->PlayerCountry() : nullptr;
}

bool PlayerBattleHandler::IsPlayerCountry(const CountryPtr& country) const {
    auto player = PlayerCountry();
    // Countries are compared by key, not by pointer. With no player yet the answer is false, so
    // "not the player's" alone does not mean enemy; callers that need an enemy also test
    // PlayerCountry().
    return player && country && country->Key() == player->Key();
}

bool PlayerBattleHandler::IsPlayerRegion(const RegionPtr& region) const {
    auto player = PlayerCountry();
    if (!player || !region) return false;
    const auto& regions = player->Regions();
    // Ownership is read from the player's current region list at each call, so a region that
    // changes hands is judged correctly the next time.
    return std::find(regions.begin(), regions.end(), region) != regions.end();
}

void PlayerBattleHandler::PushRegionPower() {
    const UnitLoader* units = Units();
    if (!_attackMenu || !_selectedRegion || !units) return;
    float maxPower = 0;
    float power = units->GetArmyPower(*_selectedRegion, maxPower);
    _attackMenu->UpdateRegionPower(power, maxPower);
}

const UnitLoader* PlayerBattleHandler::Units() const { return TQ::Gameplay::Planet::PlanetSystem::UnitsIn(_systems); }

void PlayerBattleHandler::Update(float delta, EntitySystem&) {
    // The clocks run for all armed routes, whether or not the fighting panel is up, so the panel
    // opens with the time already elapsed.
    for (auto& [route, seconds] : _armedSeconds) seconds += delta;
    // The power is pushed on each update for a selected enemy region, in addition to the push made
    // when the region reports a change.
    if (PlayerCountry() && _selectedCountry && !IsPlayerCountry(_selectedCountry)) PushRegionPower();
    FeedFightingPanel();
}

void PlayerBattleHandler::RegionSelected(const CountryPtr& country, const RegionPtr& region) {
    if (!region) return;
    // The listener has to come off before _selectedRegion is overwritten: the id is valid on the
    // old region alone, and that region would otherwise go on pushing power for whatever is
    // selected now.
    if (_selectedRegion && _regionChangedListener) _selectedRegion->OnChanged().Remove(_regionChangedListener);
    _selectedCountry = country;
    _selectedRegion = region;
    _regionChangedListener = region->OnChanged() += [this](TQ::Gameplay::Base::IChangeNotifier&) { PushRegionPower(); };

    // Only once play has begun: a tap in the country choice must not arm a future own region.
    if (PlayerCountry() && !IsPlayerCountry(country) && !RegionTroops::Has(*region))
        RegionTroops::Replace(*region, RegionTroops::PlainStrength(float(RegionTroops::BasePower(*region))), false);

    // During planning a tap picks a target and the attack panel stays out of it. A tap on an own
    // region leaves both slots as they were, since slot 0 is set on entry and slot 1 takes no
    // player region.
    if (_planning) {
        SelectRegion();
        return;
    }
    // The attack panel opens for explored enemy regions during play, and not while a nuke target
    // is being chosen.
    if (!PlayerCountry() || IsPlayerCountry(country) || (_nukeController && _nukeController->NukeSelection()) || !region->Explored())
        return;
    if (_attackMenu) _attackMenu->SetShown(true);
    PushRegionPower();
    region->SubscribeToUnits();
    if (const UnitLoader* units = Units(); _attackMenu && units) {
        std::string economics;
        const auto& table = units->BuildingsDictionary();
        // One glyph is appended per building, in the region's order, so two buildings of a kind
        // give the glyph twice. Keys missing from the table are skipped.
        for (const auto& building : region->Buildings()) {
            auto it = table.find(building->Key());
            if (it != table.end() && it->second) economics += it->second->GlyphSprite();
        }
        _attackMenu->UpdateEconomicsInfo(economics);
    }
}

void PlayerBattleHandler::RegionDeselected(const RegionPtr&) {
    if (_attackMenu && _attackMenu->IsShown()) _attackMenu->SetShown(false);
    HideFight();
    // The handler sits on the region it was added to; ids are per event.
    if (_selectedRegion && _regionChangedListener) _selectedRegion->OnChanged().Remove(_regionChangedListener);
    // Zero stands for no listener, so the id is not used for a second removal.
    _regionChangedListener = 0;
    _selectedRegion = nullptr;
    _selectedCountry = nullptr;
}

// The first call enters planning and does the one-time setup; later calls while planning skip that
// block and just refresh slot 1 and the panels. Without a selected region nothing happens.
void PlayerBattleHandler::SelectRegion() {
    if (!_selectedRegion) return;
    if (!_planning) {
        auto player = PlayerCountry();
        if (auto* filters = SelectionFilter::Of(_systems)) {
            // Filters are added on entry and not on later calls, so changing the target does not
            // stack further copies.
            filters->AddFilter(std::make_shared<FactoryRegionFilter>(true, _factoryBorderSelectionMaterial));
        filters->AddFilter(std::make_shared<EnemyRegionFilter>(player ? player->Key() : std::string(), _enemyBorderSelectionMaterial));
        }
        auto* view = FindNeighbour<ICameraViewComponent>(_systems);
        // The projection is remembered before it is forced to orthographic, and on entry alone;
        // saved any later, it would record the forced value and ReturnToIdle could not restore the
        // player's view.
        _lastOrthoView = view && view->IsOrtho();
        if (view) view->SetOrthographic(true);
        if (auto* animation = FindNeighbour<ICameraAnimationComponent>(_systems))
            animation->ShowPointWithOffset(_selectedRegion->MiddlePosition(), _zoom, _selectionOffset);
        if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systems)) movement->SetLock(true);
        _planning = true;
        if (auto* planet = FindNeighbour<IPlanetCameraController>(_systems)) planet->SetLockOffset(true);
        // The arc starts where the plan does: the selected own region, else the capital.
        if (IsPlayerRegion(_selectedRegion)) _selectedRegions[0] = {PlayerCountry(), _selectedRegion};
        else if (auto player = PlayerCountry()) _selectedRegions[0] = {player, player->Capital()};
    }
    // Entering from an own region leaves slot 1 empty, so listeners must accept a slot with a null
    // region. Choosing an enemy region afterwards fills it.
    if (!IsPlayerCountry(_selectedCountry)) _selectedRegions[1] = {_selectedCountry, _selectedRegion};
    _onTransition.Invoke("plan_mode_on", nullptr);
    OnSelectionChanged.Invoke(_selectedRegions);
    if (_planningPanel) _planningPanel->SetShown(true);
    if (_attackMenu) _attackMenu->SetShown(false);
}

void PlayerBattleHandler::ApprovePlan() {
    // The target is taken by value because ReturnToIdle clears the slots before it is used. With
    // no target chosen the method returns and planning stays on.
    const FightRegionData target = _selectedRegions.size() > 1 ? _selectedRegions[1] : FightRegionData{};
    if (!target.Region) return;
    // Back to idle first: entering the idle state drops the selection, which would take the
    // fighting panel down with it.
    ReturnToIdle();
    if (_countryHandler) {
        // Planning is already off here, so reselecting the target takes the ordinary path in
        // RegionSelected rather than filling a slot. ShowFight has to follow, since
        // RegionDeselected hides the fighting panel.
        _countryHandler->Deselect();
        if (target.Country) _countryHandler->SelectCountryAndRegion(target.Country->Key(), target.Region->Key());
    }
    // Planning starts no attack: the panel comes up only for a fight the player runs there.
    if (!PlayerAttackers(target.Region).empty()) ShowFight(target.Region);
}

void PlayerBattleHandler::Cancel() {
    if (_countryHandler) _countryHandler->Deselect();
    ReturnToIdle();
}

void PlayerBattleHandler::ReturnToIdle() {
    // Cleared before the events go out, so a selection change raised by a listener is no longer
    // treated as a planning pick.
    _planning = false;
    _onTransition.Invoke("plan_mode_off", nullptr);
    if (_planningPanel) _planningPanel->SetShown(false);
    // Listeners get an empty list rather than two blank slots; PlanningModeVisual takes it as the
    // sign to remove its line and create no new one.
    OnSelectionChanged.Invoke(Slots{});
    _selectedRegions.assign(2, FightRegionData{});
    if (auto* filters = SelectionFilter::Of(_systems)) {
        filters->RemoveFilter<FactoryRegionFilter>();
        filters->RemoveFilter<EnemyRegionFilter>();
    }
    if (auto* movement = FindNeighbour<ICameraMovementComponent>(_systems)) movement->SetLock(false);
    // Puts back the projection saved when planning was entered.
    if (auto* view = FindNeighbour<ICameraViewComponent>(_systems)) view->SetOrthographic(_lastOrthoView);
    if (auto* planet = FindNeighbour<IPlanetCameraController>(_systems)) planet->SetLockOffset(false);
}

void PlayerBattleHandler::RegionInspected(const CountryPtr& country, const RegionPtr& region) {
    if (!_planning) return;
    if (auto* filters = SelectionFilter::Of(_systems)) filters->TriggerChangeEvent();
    // Blank slots are passed over, so a null region does not match an empty slot. An inspected
    // region that is already in the plan is selected again; others just refresh the filters.
    bool held = std::any_of(_selectedRegions.begin(), _selectedRegions.end(), [&](const FightRegionData& d) { return d.Region && d.Region == region; });
    if (!held || !_countryHandler || !country || !region) return;
    _countryHandler->Deselect();
    _countryHandler->SelectCountryAndRegion(country->Key(), region->Key());
}

std::vector<PlayerBattleHandler::RegionPtr> PlayerBattleHandler::PlayerAttackers(const RegionPtr& target) const {
    std::vector<RegionPtr> starts;
    if (!_funnelHandler || !target) return starts;
    for (const auto& f : _funnelHandler->Funnels()) {
        if (f->EndRegion() != target || !IsPlayerRegion(f->StartRegion())) continue;
        // A start region with several funnels into the target is listed once. Otherwise
        // FeedFightingPanel would add its army each time: two funnels from an army of 10 would
        // read as 20.
        if (std::find(starts.begin(), starts.end(), f->StartRegion()) == starts.end()) starts.push_back(f->StartRegion());
    }
    return starts;
}

void PlayerBattleHandler::ShowFight(const RegionPtr& target) {
    // The region is set before feeding, because FeedFightingPanel returns at once without it. If
    // no attackers are left, that same call hides the panel again.
    _fightRegion = target;
    if (_fightingPanel) _fightingPanel->Show();
    FeedFightingPanel();
}

void PlayerBattleHandler::HideFight() {
    _fightRegion = nullptr;
    if (_fightingPanel) _fightingPanel->Hide();
}

void PlayerBattleHandler::FeedFightingPanel() {
    if (!_fightRegion) return;
    auto attackers = PlayerAttackers(_fightRegion);
    // The fight is over (taken, called off or run dry): the panel goes.
    if (attackers.empty()) {
        HideFight();
        return;
    }
    const UnitLoader* units = Units();
    if (!_fightingPanel || !units) return;
    auto player = PlayerCountry();
    // The owner is looked up at each feed, so the flag follows a change of hands while the panel
    // is open.
    auto owner = _countryHandler ? _countryHandler->GetCountryByRegion(_fightRegion) : nullptr;
    _fightingPanel->SetFlags(player ? player->Flag() : nullptr, owner ? owner->Flag() : nullptr);
    float attack = 0;
    float seconds = 0;
    for (const auto& start : attackers) {
        attack += units->GetArmyPower(*start);
        auto it = _armedSeconds.find({start.get(), _fightRegion.get()});
        // The panel shows the longest-armed route: with routes armed for 12 and 4 seconds it gets
        // 12. A route without a clock adds its power but no time.
        if (it != _armedSeconds.end()) seconds = std::max(seconds, it->second);
    }
    float defence = units->GetArmyPower(*_fightRegion);
    // The third figure is the sum of both sides: attackers of 30 and 20 against a defence of 50
    // give 50, 50 and 100.
    _fightingPanel->UpdateData(attack, defence, attack + defence, seconds);
}

void PlayerBattleHandler::Reflect(Engine::TypeBuilder<PlayerBattleHandler>& t) {
    t.Field("_zoom", &PlayerBattleHandler::_zoom).Custom([](PlayerBattleHandler& h, const Engine::Json& fields) {
        // A missing coordinate reads as 0, while a missing or non-object entry leaves the offset
        // unchanged.
        if (auto it = fields.find("_selectionOffset"); it != fields.end() && it->is_object())
            h._selectionOffset = glm::vec2(it->value("x", 0.0f), it->value("y", 0.0f));
        // A material may be given as a string to load or as an object whose fields are read in
        // place. Anything else gives null, and the checks below then keep the material already
        // set.
        auto material = [&](const char* name) -> std::shared_ptr<Engine::Material> {
            auto it = fields.find(name);
            if (it == fields.end()) return nullptr;
            if (it->is_string()) return Engine::Material::Load(it->get<std::string>());
            if (!it->is_object()) return nullptr;
            auto m = std::make_shared<Engine::Material>();
            Engine::TypeRegistry::Instance().ReadFields(*m, *it);
            return m;
        };
        if (auto m = material("_factoryBorderSelectionMaterial")) h._factoryBorderSelectionMaterial = m;
        if (auto m = material("_enemyBorderSelectionMaterial")) h._enemyBorderSelectionMaterial = m;
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerBattleHandler, "TQ.Gameplay.Controllers.PlayerBattleHandler", IEntityComponentInit,
            IEntityComponentUpdate, TQ::GameStates::IGameStateTransition);
