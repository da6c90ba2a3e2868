#pragma once
// Turns the player's finger into attack orders: a press on the orbling of an own factory
// region starts a drag, further such regions join while the finger moves, and the release
// appends the region under the finger. Refused presses and drops emit hint events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "framework/InputSystem/InputType.h"
#include "gameplay/Base/IEventCreator.h"
#include "gameplay/Controllers/IdleSubstate.h"
#include "world/Countries/IRegion.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {
class CountryHandler;
}  // namespace TQ::Gameplay::Planet
namespace TQ::Gameplay::Services {
class ICameraRaycaster;
class ICameraMovementComponent;
class ICameraStateHandlerComponent;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class IdleSubmodeController;

class OrblingDragCollector : public Engine::Object,
                             public IEntityComponentInit,
                             public IEntityComponentUpdate,
                             public TQ::GameStates::IGameStateTransition,
                             public Base::IEventCreator {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using RegionList = std::vector<RegionPtr>;
    using RegionsCallback = std::function<void(const RegionList&)>;

    // While it holds keys only those regions are accepted as enemy drop targets (the
    // planning tutorial writes it). Empty at every scene start.
    std::vector<std::string> OUT_REGION_WHITE_LIST;

    // Queries
    bool InDrag() const { return !_dragRegions.empty(); }
    const RegionList& DragRegions() const { return _dragRegions; }
    static bool IsFactoryRegion(const IRegion& region);
    static bool RegionInBattle(const IRegion& region);
    std::vector<std::string> TransitionKeys() const override { return {"plan_mode_on", "plan_mode_off"}; }
    const std::vector<std::string>& EventNames() const override;

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void SubscribeOnDragRegionsChanged(RegionsCallback callback) { _onDragRegionsChanged.Add(std::move(callback)); }
    void SubscribeOnDragStopped(RegionsCallback callback) { _onDragStopped.Add(std::move(callback)); }
    // Raises only the drag-stopped callback with [start, end], without a touch.
    void CollectRegions(const RegionPtr& startRegion, const RegionPtr& endRegion);
    // Input handlers.
    void PointerDown(int touchCount);
    void PointerUp(InputType type);

    // Events
    TransitionEvent& OnTransition() override { return _onTransition; }
    Base::NamedEvent& OnEvent() override { return _onEvent; }

    static void Reflect(Engine::TypeBuilder<OrblingDragCollector>& t);

private:
    bool GateOpen() const;
    bool IsPlayerRegion(const RegionPtr& region) const;
    // The region whose border object the sphere cast hits, when the hit lies within distance of its middle.
    RegionPtr GetRegionWithRange(float distance) const;
    void Emit(int index, const RegionPtr& region);

    IdleSubstate _state = IdleSubstate::IDLE;
    std::string _cameraState;
    bool _battleModeFromBall = false;
    float _ballRange = 0.1f;
    RegionList _dragRegions;
    IdleSubmodeController* _idleSubmodeController = nullptr;
    TQ::Gameplay::Services::ICameraMovementComponent* _cameraMovement = nullptr;
    TQ::Gameplay::Services::ICameraStateHandlerComponent* _cameraStateHandler = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    TQ::Gameplay::Services::ICameraRaycaster* _camera = nullptr;
    Engine::Event<const RegionList&> _onDragRegionsChanged;
    Engine::Event<const RegionList&> _onDragStopped;
    TransitionEvent _onTransition;
    Base::NamedEvent _onEvent;
};

}  // namespace TQ::Gameplay::Controllers
