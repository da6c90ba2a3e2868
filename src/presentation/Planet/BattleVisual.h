#pragma once
// The fight played on a conquered region: when the battle engine moves a region, the two
// countries' orbling copies fight there while the region's own orbling and buildings hide;
// once the fight's countdown runs out the region is shown again and, for the player, the
// region is selected and the win or lose panel opens. It only listens, it moves nothing.
// Fights on display are not saved: a restart shows the region as it is.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Sprite.h"
#include "framework/TimeAction/ITimeActionSystem.h"
#include "gameplay/Services/PresentationServices.h"
#include "gameplay/Services/UIUnitData.h"
#include "world/Planet/IPlanetComponent.h"

class ICountry;
class IRegion;
class GenerationArmyData;
class SystemHandler;

namespace Engine {
class GameObject;
}

namespace TQ::Gameplay::Services {
class IWinLosePanel;
}

namespace TQ::Gameplay::Cutscenes {
class Cutscene;
class CutsceneSystem;
}  // namespace TQ::Gameplay::Cutscenes

namespace TQ::Gameplay::Planet {

class AutoConquer;
class BuildingsView;
class CountryHandler;
class OrblingHandler;
class OrblingView;

class BattleVisual : public Engine::Object,
                     public IPlanetComponentInit,
                     public TimeActions::ITimeActionSystem,
                     public Services::IBattleVisual {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;
    using ArmyData = std::vector<std::pair<std::string, int>>;

    // One fight on display.
    struct Battle {
        std::string DefenderRegion;
        std::string ResultRegion;
        std::string DefenderCountry;
        std::string AttackerCountry;
        std::string WinnerCountry;
        Engine::WeakRef<Cutscenes::Cutscene> Cutscene;
        // The battle engine (and a tutorial step after it) selects the conquered region under
        // the attacker in the conquest's own frame; such a selection is no request to look at
        // the fight.
        long ConquestFrame = 0;
    };

    void Init(PlanetSystem& planet) override;

    // Fights on display are not restored, so restored countdowns have nothing to finish.
    void Load(const TimeActions::TimeActionList&) override {}
    void UpdateData(const TimeActions::TimeActionList&) override {}
    Engine::Event<std::shared_ptr<TimeActions::TimeAction>>& OnTimeActionRequest() override { return _onTimeActionRequest; }
    std::string Type() const override { return "battle"; }

    Engine::Event<>& OnBattleVisualCompleted() override { return _onBattleVisualCompleted; }

    void RegionTerritoryChangeRequest(const RegionPtr& attackerRegion, const RegionPtr& defenderRegion,
                                      const CountryPtr& attackerCountry, const CountryPtr& defenderCountry);
    void RegionTerritoryChanged(const CountryPtr& country, const RegionPtr& region);
    void RegionSelected(const CountryPtr& country, const RegionPtr& region);

    // The pair (army type key, sum of the levels of the region's armies of that type) for
    // every army type in table order.
    ArmyData RegionArmyData(IRegion& region) const;

    const std::vector<Battle>& CurrentBattles() const { return _currentBattles; }
    const std::vector<UIUnitData>& ResultData() const { return _resultData; }
    bool FightPrepared() const { return static_cast<bool>(_defenderBall); }

    // Tests and tools: parts found in the scene otherwise.
    void SetCutsceneSystem(Cutscenes::CutsceneSystem* cutscenes) { _cutscenes = cutscenes; }
    void SetWinLosePanel(Services::IWinLosePanel* panel) { _panel = panel; }
    void SetFightCutscene(std::shared_ptr<const Engine::Template> fight) { _fight = std::move(fight); }
    void SetTimes(float playerTime, float aiTime) {
        _playerBattleTime = playerTime;
        _aiBattleTime = aiTime;
    }
    void SetPlayerCutsceneType(Services::CutsceneType type) { _playerCutsceneType = type; }

    static void Reflect(Engine::TypeBuilder<BattleVisual>& t);

private:
    bool AutoConquerOn() const;
    bool Blacklisted(const CountryPtr& country) const;
    Engine::GameObject* CopyCapitalOrbling(const ICountry& country, const IRegion& at);
    void BattleCompleted(TimeActions::TimeAction& action);
    void SetRegionShown(const Battle& battle, bool shown);
    Cutscenes::CutsceneSystem* FindCutscenes() const;
    Services::IWinLosePanel* FindPanel() const;
    void ShowPanel(bool win);

    Services::CutsceneType _playerCutsceneType = Services::CutsceneType::CAMERA_LOCK;
    Engine::TemplateRef _fightCutscene;
    std::shared_ptr<const Engine::Template> _fight;
    Engine::SpritePtr _informationPicture;
    float _ballScale = 0.04f;
    float _aiBattleTime = 3.0f;
    float _playerBattleTime = 6.0f;
    // Keys of the text table.
    std::string _battleText = "[WarNeverChanges]";
    std::string _battleProgressText = "[RegionInBattle]";

    std::vector<Battle> _currentBattles;
    // Records by countdown id; an action's data holds its id.
    std::map<int, Battle> _battlesById;
    int _nextBattleId = 0;
    std::string _playerCountry;
    CountryPtr _attackerCountry;
    CountryPtr _defenderCountry;
    RegionPtr _defenderRegion;
    ArmyData _attackerArmyData;
    ArmyData _defenderArmyData;
    std::vector<UIUnitData> _resultData;
    Engine::WeakRef<Engine::GameObject> _attackerBall;
    Engine::WeakRef<Engine::GameObject> _defenderBall;

    PlanetSystem* _planet = nullptr;
    SystemHandler* _systems = nullptr;
    CountryHandler* _countryHandler = nullptr;
    AutoConquer* _autoConquer = nullptr;
    OrblingHandler* _orblingHandler = nullptr;
    OrblingView* _orblingView = nullptr;
    BuildingsView* _buildingsView = nullptr;
    Cutscenes::CutsceneSystem* _cutscenes = nullptr;
    Services::IWinLosePanel* _panel = nullptr;
    std::vector<std::shared_ptr<GenerationArmyData>> _armyData;

    Engine::Event<std::shared_ptr<TimeActions::TimeAction>> _onTimeActionRequest;
    Engine::Event<> _onBattleVisualCompleted;
};

}  // namespace TQ::Gameplay::Planet
