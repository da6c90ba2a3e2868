#pragma once
// One marker per running computer attack on the player, kept in the marker panel. Every
// frame a marker sits over the attacked region's orbling while the region's chunk is active,
// else at an edge with its arrow; in the zoom band _cameraState every marker hides. A tap on
// a marker flies the camera to the attacked region.
#include <map>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "gameplay/Controllers/AIBattleHandler.h"

namespace Engine {
class Camera;
}
namespace TQ::Gameplay::Planet {
class CountryHandler;
class PlanetChunkSystem;
}  // namespace TQ::Gameplay::Planet
namespace TQ::Gameplay::Services {
class ICameraAnimationComponent;
class ICameraStateHandlerComponent;
class IOrblingHandler;
}  // namespace TQ::Gameplay::Services

namespace TQ::UI {

class AIBattlePanel;
class AIBattlePanelElement;

class AIBattleView : public Engine::Object, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    using BattleData = TQ::Gameplay::Controllers::AIBattleHandler::BattleData;
    using BattleList = TQ::Gameplay::Controllers::AIBattleHandler::BattleList;

    // Queries
    size_t Markers() const { return _views.size(); }
    AIBattlePanelElement* Marker(const std::shared_ptr<BattleData>& battle) const;

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void BattlesChanged(const BattleList& battles);
    void MarkerClicked(const std::string& regionKey);
    void SetCamera(Engine::Camera* camera);

    static void Reflect(Engine::TypeBuilder<AIBattleView>& t);

private:
    std::string _cameraState = "Countries";
    AIBattlePanel* _aIBattlePanel = nullptr;
    Engine::Camera* _camera = nullptr;
    Engine::WeakRef<Engine::Component> _cameraLife;
    TQ::Gameplay::Services::ICameraStateHandlerComponent* _cameraStateHandler = nullptr;
    TQ::Gameplay::Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    TQ::Gameplay::Services::IOrblingHandler* _orblingHandler = nullptr;
    TQ::Gameplay::Planet::PlanetChunkSystem* _chunkSystem = nullptr;
    std::map<std::shared_ptr<BattleData>, Engine::WeakRef<AIBattlePanelElement>> _views;
};

}  // namespace TQ::UI
