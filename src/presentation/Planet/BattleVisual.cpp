/*
 * Shows a fight in two steps driven by the country handler's events. The change request makes the
 * two orbling copies and records the armies as they stand; the change itself hides the region,
 * starts the cutscene and asks for a countdown that carries only a battle id. When the countdown
 * ends, BattleCompleted uses that id to find the record, shows the region again and reports the
 * outcome to the player. A set _defenderBall is the sign that a fight is prepared, so the request
 * has to come before the change. Init must run first, because it finds the collaborators; most of
 * them may be absent and are tested before use.
 */
#include "presentation/Planet/BattleVisual.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "framework/UI/Base/UIService.h"
#include "framework/UI/ConfirmationPanel/InformationPanel.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/Cutscenes/Cutscene.h"
#include "presentation/Cutscenes/CutsceneSystem.h"
#include "presentation/Planet/AutoConquer.h"
#include "presentation/Planet/BuildingsView.h"
#include "presentation/Planet/OrblingHandler.h"
#include "presentation/Planet/OrblingView.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(BattleVisual, "TQ.Gameplay.Planet.BattleVisual", IPlanetComponentInit, TQ::Gameplay::TimeActions::ITimeActionSystem);

using Services::BallActiveCondition;
using Services::CutsceneType;

void BattleVisual::Reflect(Engine::TypeBuilder<BattleVisual>& t) {
    t.Field("_playerCutsceneType", &BattleVisual::_playerCutsceneType)
        .Field("_fightCutscene", &BattleVisual::_fightCutscene)
        .Field("_informationPicture", &BattleVisual::_informationPicture)
        .Field("_ballScale", &BattleVisual::_ballScale)
        .Field("_aiBattleTime", &BattleVisual::_aiBattleTime)
        .Field("_playerBattleTime", &BattleVisual::_playerBattleTime)
        .Field("_battleText", &BattleVisual::_battleText)
        .Field("_battleProgressText", &BattleVisual::_battleProgressText);
}

void BattleVisual::Init(PlanetSystem& planet) {
    _currentBattles.clear();
    // Countdowns that still run from before find no record after this and end without effect.
    // _nextBattleId is not reset, so an old id cannot match a new battle.
    _battlesById.clear();
    _resultData.clear();
    _defenderBall = nullptr;
    _attackerBall = nullptr;
    _planet = &planet;
    _systems = planet.Systems();
    _armyData = planet.Units().ArmyData();
    planet.TryGetEntityComponent(_orblingHandler);
    planet.TryGetEntityComponent(_orblingView);
    planet.TryGetEntityComponent(_buildingsView);
    planet.TryGetEntityComponent(_autoConquer);
    if (_systems) {
        // Only the key of the selected country is kept. Until a country is selected it is empty,
        // and each fight is then timed and finished as one between other countries.
        auto players = SystemHandlerExtension::GetEntitiesOfType<Controllers::PlayerCountryHandler>(*_systems);
        if (!players.empty())
            players.front()->OnPlayerCountrySelected() += [this](const CountryPtr& c) { _playerCountry = c ? c->Key() : ""; };
    }
    if (planet.TryGetEntityComponent(_countryHandler) && _countryHandler) {
        // The handlers capture this, so the object has to live as long as these events can call
        // it.
        _countryHandler->OnRegionTerritoryChangeRequest +=
            [this](auto ar, auto dr, auto ac, auto dc) { RegionTerritoryChangeRequest(ar, dr, ac, dc); };
        _countryHandler->OnRegionTerritoryChanged += [this](auto c, auto r) { RegionTerritoryChanged(c, r); };
        _countryHandler->OnRegionSelected += [this](auto c, auto r, float) { RegionSelected(c, r); };
    }
}

// A planet without the switch component counts as switched off.
bool BattleVisual::AutoConquerOn() const { return _autoConquer && _autoConquer->AUTO_CONQUER; }

// A null country or a missing country handler counts as not blacklisted, so callers check for null
// themselves.
bool BattleVisual::Blacklisted(const CountryPtr& country) const {
    return country && _countryHandler && _countryHandler->Exceptor().IsBlacklisted(*country);
}

// Types the region has no army of stay in the list with 0, so the lists of two regions line up
// entry by entry. Two armies of one type at levels 2 and 3 give that type 5.
BattleVisual::ArmyData BattleVisual::RegionArmyData(IRegion& region) const {
    ArmyData data;
    auto& armies = region.Armies();
    for (const auto& type : _armyData) {
        int sum = 0;
        for (const auto& army : armies)
            if (army && army->Key() == type->Key()) sum += army->Level();
        data.emplace_back(type->Key(), sum);
    }
    return data;
}

// Copies the capital ball of the country and stands it at the given region, which may belong to
// someone else. Returns null when there is no orbling handler or the country has no capital ball;
// the caller owns the copy and has to destroy it if no fight follows.
Engine::GameObject* BattleVisual::CopyCapitalOrbling(const ICountry& country, const IRegion& at) {
    SphereObject* capital = _orblingHandler ? _orblingHandler->GetCapitalBallTransform(country.Key()) : nullptr;
    if (!capital) return nullptr;
    Engine::GameObject* original = capital->gameObject();
    // The copy goes under the original's parent, and the local values set below count on the
    // region's ball sharing that parent space.
    Engine::GameObject* copy = original->runtime().Instantiate(*original, original->Parent());
    // The original's children may be hidden when it is copied, and the copy would take that over.
    for (Engine::GameObject* child : copy->Children()) child->SetActive(true);
    if (SphereObject* stand = _orblingHandler->GetRegionBallTransform(at.Key())) {
        copy->transform().SetLocalPosition(stand->transform().LocalPosition());
        copy->transform().SetLocalRotation(stand->transform().LocalRotation());
    } else {
        // With no ball at the region the copy stands at its middle and keeps the rotation it was
        // copied with.
        copy->transform().SetLocalPosition(at.MiddlePosition());
    }
    copy->transform().SetLocalScale(glm::vec3(_ballScale));
    // The copy is not one of the planet's orblings: no visibility rule reaches it.
    if (auto* sphere = copy->GetComponent<SphereObject>()) sphere->ActiveConditions.clear();
    return copy;
}

// Prepares a fight but shows nothing yet: it makes the copies and notes the armies, countries and
// region that RegionTerritoryChanged reads later. Unexplored regions and blacklisted countries get
// no fight.
void BattleVisual::RegionTerritoryChangeRequest(const RegionPtr&, const RegionPtr& defenderRegion,
                                                const CountryPtr& attackerCountry, const CountryPtr& defenderCountry) {
    if (AutoConquerOn() || !defenderRegion || !attackerCountry || !defenderCountry) return;
    if (Blacklisted(attackerCountry) || Blacklisted(defenderCountry) || !defenderRegion->Explored()) return;
    // A fight prepared and never started leaves its copies behind otherwise.
    for (auto* ball : {_defenderBall.Get(), _attackerBall.Get()})
        if (ball) ball->runtime().Destroy(ball);
    // Both copies stand at the defender's region, because the fight is shown there.
    Engine::GameObject* defender = CopyCapitalOrbling(*defenderCountry, *defenderRegion);
    Engine::GameObject* attacker = CopyCapitalOrbling(*attackerCountry, *defenderRegion);
    // A fight needs both sides, so one failed copy discards the other. The null _defenderBall then
    // tells RegionTerritoryChanged that nothing is prepared.
    if (!defender || !attacker) {
        for (auto* ball : {defender, attacker})
            if (ball) ball->runtime().Destroy(ball);
        _defenderBall = nullptr;
        _attackerBall = nullptr;
        return;
    }
    _defenderBall = defender;
    _attackerBall = attacker;
    auto attackerCapital = attackerCountry->Capital();
    // Army sums are taken now because the cutscene starts only after the region has changed, when
    // the levels may be different. An attacker without a capital gets an empty list.
    _attackerArmyData = attackerCapital ? RegionArmyData(*attackerCapital) : ArmyData{};
    _defenderArmyData = RegionArmyData(*defenderRegion);
    _attackerCountry = attackerCountry;
    _defenderCountry = defenderCountry;
    _defenderRegion = defenderRegion;
    if (_countryHandler) _countryHandler->Deselect();
    // Rows start with the army levels before the fight; RegionTerritoryChanged turns them into
    // differences.
    _resultData.clear();
    if (attackerCapital) {
        const auto& dictionary = _planet->Units().ArmiesDictionary();
        for (const auto& army : attackerCapital->Armies()) {
            if (!army) continue;
            auto it = dictionary.find(army->Key());
            // An army type missing from the dictionary still gets its row, with an empty sprite
            // name.
            _resultData.emplace_back(army->Level(), it == dictionary.end() ? std::string() : it->second->GlyphSprite(), army->Key());
        }
    }
}

// Starts the prepared fight once the region has its new state. The country passed in is the
// winner, so the attacker has won exactly when its key equals the attacker's.
void BattleVisual::RegionTerritoryChanged(const CountryPtr& country, const RegionPtr& region) {
    if (AutoConquerOn() || !region || !country || Blacklisted(country)) return;
    Cutscenes::CutsceneSystem* cutscenes = FindCutscenes();
    // Without a prepared fight no battle is recorded and no countdown requested; the cutscene
    // system is only called with no template and no arguments.
    if (!_defenderBall) {
        if (cutscenes) cutscenes->StartCutscene(nullptr, CutsceneType::ANIMATION, nullptr, {});
        return;
    }
    // The record holds keys instead of pointers to countries and regions. The fight's place comes
    // from the request and the result region from this event; the cutscene is filled in below.
    Battle battle{_defenderRegion->Key(), region->Key(), _defenderCountry->Key(), _attackerCountry->Key(), country->Key(), nullptr};
    SetRegionShown(battle, false);
    Engine::GameObject* defender = _defenderBall.Get();
    Engine::GameObject* attacker = _attackerBall.Get();
    defender->SetParent(nullptr, true);
    defender->SetActive(true);
    // The reference is weak, so this copy may be gone since the request; the cutscene then gets a
    // null attacker transform.
    if (attacker) attacker->SetActive(true);

    // The player counts on either side, attacking or defending. With the default times such a
    // fight lasts 6 seconds and any other 3.
    const bool player = !_playerCountry.empty() && (battle.AttackerCountry == _playerCountry || battle.DefenderCountry == _playerCountry);
    const float time = player ? _playerBattleTime : _aiBattleTime;
    const CutsceneType type = player ? _playerCutsceneType : CutsceneType::ANIMATION;
    // Resolved once and kept, so a template given through SetFightCutscene takes precedence over
    // the reflected one.
    if (!_fight) _fight = _fightCutscene.Get();
    if (cutscenes && _fight) {
        // Taken before the start, since the search below recognises the new cutscene by its
        // absence from this list.
        std::vector<Cutscenes::Cutscene*> before = cutscenes->Cutscenes();
        // The arguments are positional: attacker's armies, defender's armies, whether the attacker
        // won, attacker's transform, defender's transform, seconds.
        Cutscenes::CutsceneObjects arguments{_attackerArmyData, _defenderArmyData, battle.WinnerCountry == battle.AttackerCountry,
                                             attacker ? &attacker->transform() : nullptr, &defender->transform(), time};
        Cutscenes::CutsceneObjects objects = cutscenes->StartCutscene(_fight, type, nullptr, arguments);
        // The cast accepts only an object stored as exactly Cutscene*; anything else gives null
        // and leaves the finding to the search below.
        if (!objects.empty())
            if (auto* scene = std::any_cast<Cutscenes::Cutscene*>(&objects.front())) battle.Cutscene = *scene;
        // The scene the start added, when it gave no objects back.
        if (!battle.Cutscene)
            for (Cutscenes::Cutscene* running : cutscenes->Cutscenes())
                if (std::find(before.begin(), before.end(), running) == before.end()) battle.Cutscene = running;
    } else {
        // Nothing runs the fight: the copies would stand there for good.
        for (auto* ball : {defender, attacker})
            if (ball) ball->runtime().Destroy(ball);
    }

    // The result rows: what the attacker's capital lost in this battle.
    if (auto capital = _attackerCountry->Capital()) {
        auto& armies = capital->Armies();
        // Level after minus level before: 5 falling to 3 gives -2, and a place with no army now
        // counts as 0, so 5 gives -5.
        for (size_t i = 0; i < _resultData.size(); ++i)
            _resultData[i].Amount = (i < armies.size() && armies[i] ? armies[i]->Level() : 0) - _resultData[i].Amount;
    }
    // Only the references are dropped. If they stayed, the next request would destroy copies that
    // are still fighting.
    _defenderBall = nullptr;
    _attackerBall = nullptr;

    // Ids start at 1 and travel in the action's data, as in {"battle": 1}; BattleCompleted reads
    // the same key.
    const int id = ++_nextBattleId;
    _battlesById[id] = battle;
    if (!_onTimeActionRequest.Empty())
        _onTimeActionRequest.Invoke(std::make_shared<TimeActions::TimeAction>(
            Type(), time, [this](TimeActions::TimeAction& action) { BattleCompleted(action); }, Engine::Json{{"battle", id}}));
    // This second copy of the record is for RegionSelected, which looks fights up by region and
    // not by id.
    _currentBattles.push_back(battle);
}

// Hiding and showing both name the region under the defending country's key, even after it has
// changed hands, so the second call addresses the same ball as the first.
void BattleVisual::SetRegionShown(const Battle& battle, bool shown) {
    if (_orblingView) _orblingView->SetActiveRegionBall(battle.DefenderRegion, battle.DefenderCountry, shown, BallActiveCondition::NOT_BATTLE);
    if (_buildingsView) _buildingsView->SetActiveRegionBuidlings(battle.DefenderRegion, shown);
}

// Ends the fight whose id the action carries. An action without that key, or with an id no longer
// on record, is ignored.
void BattleVisual::BattleCompleted(TimeActions::TimeAction& action) {
    const Engine::Json& data = action.Data();
    if (!data.is_object() || !data.contains("battle")) return;
    auto found = _battlesById.find(data["battle"].get<int>());
    if (found == _battlesById.end()) return;
    // Copied because the erase destroys the stored record, which everything below still needs.
    // With the record gone, a second completion of the same id does nothing.
    Battle battle = found->second;
    _battlesById.erase(found);
    std::erase_if(_currentBattles, [&](const Battle& b) { return b.ResultRegion == battle.ResultRegion; });

    SetRegionShown(battle, true);
    // Winning covers a successful defence as well as a conquest. Losing means a defending player
    // only, so a player whose attack failed gets no selection and no panel but still reaches the
    // cutscene stop below.
    const bool playerWon = !_playerCountry.empty() && battle.WinnerCountry == _playerCountry;
    const bool playerLost = !_playerCountry.empty() && !playerWon && battle.DefenderCountry == _playerCountry;
    if (playerWon) {
        if (_countryHandler) _countryHandler->SelectCountryAndRegion(battle.WinnerCountry, battle.ResultRegion);
        ShowPanel(true);
        if (_buildingsView) _buildingsView->SetActiveRegionBuidlings(battle.DefenderRegion, false);
    } else if (playerLost) {
        // The lost region, under the country that holds it now.
        if (_countryHandler) _countryHandler->SelectCountryAndRegion(battle.WinnerCountry, battle.ResultRegion);
        ShowPanel(false);
    }
    // Only a fight in which the player attacked has its cutscene stopped here and raises the
    // completed event; a defence does neither, whatever its outcome.
    if (!_playerCountry.empty() && battle.AttackerCountry == _playerCountry) {
        if (auto* cutscenes = FindCutscenes()) cutscenes->StopCurrentCutscene(battle.Cutscene.Get());
        _onBattleVisualCompleted.Invoke();
    }
}

// Tells the player that the selected region is being fought over. Fights are matched by the region
// they are shown on, and a region without one is left alone.
void BattleVisual::RegionSelected(const CountryPtr& country, const RegionPtr& region) {
    if (!region) return;
    auto fight = std::find_if(_currentBattles.begin(), _currentBattles.end(),
                              [&](const Battle& b) { return b.DefenderRegion == region->Key(); });
    if (fight == _currentBattles.end()) return;
    const bool conquestSelection = fight->ConquestSelectionPending && country && country->Key() == fight->AttackerCountry;
    fight->ConquestSelectionPending = false;
    if (conquestSelection) return;
    // The player's own conquest is theirs to look at (the tutorial selects it after the fight).
    if (country && !_playerCountry.empty() && country->Key() == _playerCountry && fight->WinnerCountry == _playerCountry) return;
    // With no panel in place the selection simply stands.
    auto* panel = TQ::UI::InformationPanel::Instance();
    if (!panel) return;
    using Tables = ::LocalizationTables;
    // The panel also gets a callback that clears the selection of the contested region.
    panel->Show(Engine::Localization::GetLocalizedString(Tables::TextLocalization, _battleText),
                Engine::Localization::GetLocalizedString(Tables::TextLocalization, _battleProgressText), _informationPicture,
                [this] {
                    if (_countryHandler) _countryHandler->Deselect();
                });
}

// A system set from outside wins. Otherwise the camera controller is asked on each call and the
// answer is not stored, so one that appears later is still found; null means there is none.
Cutscenes::CutsceneSystem* BattleVisual::FindCutscenes() const {
    if (_cutscenes || !_systems) return _cutscenes;
    Cutscenes::CutsceneSystem* found = nullptr;
    if (auto* rig = _systems->GetSystemOfType<CameraSystem::CameraController>()) rig->TryGetEntityComponent(found);
    return found;
}

// Works like FindCutscenes, but asks the UI service.
Services::IWinLosePanel* BattleVisual::FindPanel() const {
    if (_panel || !_systems) return _panel;
    auto* ui = _systems->GetSystemOfType<TQ::UI::UIService>();
    return ui ? ui->GetElementByType<Services::IWinLosePanel>() : nullptr;
}

// The panel gets the address of the member list, not a copy, and the next change request clears
// and refills that same list.
void BattleVisual::ShowPanel(bool win) {
    if (auto* panel = FindPanel()) panel->Show(&_resultData, win);
    else Engine::Log::Warning("BattleVisual: no result panel to show");
}

}  // namespace TQ::Gameplay::Planet
