#pragma once
// The panels around a player's battle. It follows the region selection: fills the attack
// panel for an explored enemy region and gives an enemy region without troops its plain
// strength (saved). It runs the planning mode entered from the attack, factory and
// fighting panels: selection filters, an orthographic close-up and the planning panel with
// approve, cancel and reinforce. Slot 0 of the plan holds where it starts (the selected own
// region, else the capital), slot 1 the chosen enemy region. While the fighting panel is up
// it gets both flags and the live numbers of the player's attack on that region.
#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "world/Countries/ICountry.h"

class SystemHandler;
class UnitLoader;

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class IAttackPanel;
class ICameraAnimationComponent;
class ICameraMovementComponent;
class ICameraViewComponent;
class IFactoryUpgradePanel;
class IFightingPanel;
class IPlanetCameraController;
class IPlanningPanel;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class BattleHandler;
class FunnelHandler;
class NukeController;
class PlayerCountryHandler;

class PlayerBattleHandler : public Engine::Object,
                            public IEntityComponentInit,
                            public IEntityComponentUpdate,
                            public TQ::GameStates::IGameStateTransition {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;

    struct FightRegionData {
        CountryPtr Country;
        RegionPtr Region;
    };
    using Slots = std::vector<FightRegionData>;

    // Queries
    bool Planning() const { return _planning; }
    // Both slots while planning; empty slots hold nothing.
    const Slots& SelectedRegions() const { return _selectedRegions; }
    const RegionPtr& SelectedRegion() const { return _selectedRegion; }
    // The region whose fight the fighting panel shows; null while it is hidden.
    const RegionPtr& FightRegion() const { return _fightRegion; }
    std::vector<std::string> TransitionKeys() const override { return {"plan_mode_on", "plan_mode_off"}; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void RegionSelected(const CountryPtr& country, const RegionPtr& region);
    void RegionDeselected(const RegionPtr& region);
    void RegionInspected(const CountryPtr& country, const RegionPtr& region);
    // The attack, send-army and reinforcement buttons: into planning, or fill slot 1.
    void SelectRegion();
    void ApprovePlan();
    void SendReinforcements() { ApprovePlan(); }
    void Cancel();

    // Events
    TransitionEvent& OnTransition() override { return _onTransition; }
    // The two slots; an empty list when planning ends.
    Engine::Event<const Slots&> OnSelectionChanged;

    static void Reflect(Engine::TypeBuilder<PlayerBattleHandler>& t);

private:
    const UnitLoader* Units() const;
    bool IsPlayerCountry(const CountryPtr& country) const;
    bool IsPlayerRegion(const RegionPtr& region) const;
    CountryPtr PlayerCountry() const;
    void PushRegionPower();
    void ReturnToIdle();
    // The player's armed routes into the region: their start regions, each once.
    std::vector<RegionPtr> PlayerAttackers(const RegionPtr& target) const;
    void ShowFight(const RegionPtr& target);
    void HideFight();
    void FeedFightingPanel();

    std::shared_ptr<Engine::Material> _factoryBorderSelectionMaterial;
    std::shared_ptr<Engine::Material> _enemyBorderSelectionMaterial;
    glm::vec2 _selectionOffset{0.0f};
    float _zoom = 0.3f;
    TQ::Gameplay::Services::IPlanningPanel* _planningPanel = nullptr;
    TQ::Gameplay::Services::IAttackPanel* _attackMenu = nullptr;
    TQ::Gameplay::Services::IFactoryUpgradePanel* _factoryPanel = nullptr;
    TQ::Gameplay::Services::IFightingPanel* _fightingPanel = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
    BattleHandler* _battleHandler = nullptr;
    FunnelHandler* _funnelHandler = nullptr;
    NukeController* _nukeController = nullptr;
    SystemHandler* _systems = nullptr;
    RegionPtr _selectedRegion;
    CountryPtr _selectedCountry;
    Engine::ListenerId _regionChangedListener = 0;
    Slots _selectedRegions;
    bool _planning = false;
    bool _lastOrthoView = false;
    RegionPtr _fightRegion;
    // Seconds each of the player's routes (start, end) has been armed.
    std::map<std::pair<IRegion*, IRegion*>, float> _armedSeconds;
    TransitionEvent _onTransition;
};

}  // namespace TQ::Gameplay::Controllers
