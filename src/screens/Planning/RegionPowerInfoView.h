#pragma once
// Plan mode's power badges: every frame in the plan sub-mode (and a listed game state) each
// explored region of an active chunk with troops gets a badge from the planning panel's
// pool, at its middle's screen point, with its rounded power, the icon for that power, the
// owner's tint and a scale growing with the power. Quiet regions get one only in the zoom
// band _state, regions in battle in any band. In that band a drag over an explored enemy
// region shows the attack description with the owner's flag and the power.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"

namespace Engine {
class Camera;
class Component;
class GameObject;
}  // namespace Engine
namespace TQ::Gameplay::Controllers {
class BattleHandler;
class IdleSubmodeController;
class OrblingDragCollector;
}  // namespace TQ::Gameplay::Controllers
class IRegion;
namespace TQ::Gameplay::Planet {
class CountryHandler;
class ICountryBorder;
class PlanetChunkSystem;
}  // namespace TQ::Gameplay::Planet
namespace TQ::Gameplay::Services {
class ICameraRaycaster;
}

namespace TQ::UI {

class AttackDescriptionPanel;
class PlanningPanel;
class PowerSpriteDatabase;

class RegionPowerInfoView : public Engine::Object, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    struct RegionData {
        glm::vec3 Position{0.0f};
        float Power = 0;
        bool IsPlayer = false;
    };
    static constexpr float RayLength = 100.0f;

    // Queries
    const std::vector<RegionData>& Badges() const { return _cacheRegionData; }
    const std::string& CurrentZoomBand() const { return _currentState; }
    const std::string& CurrentGameState() const { return _currentGameState; }
    static float ScaleFor(float power, float powerMaxSize) { return power / powerMaxSize * 0.2f + 0.8f; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void GameStateChanged(const std::string& state);
    void ZoomBandChanged(const std::string& band);
    void IdleModeChanged();
    void SetCamera(Engine::Camera* camera);
    void SetDatabase(std::shared_ptr<PowerSpriteDatabase> database) { _powerSpriteDatabase = std::move(database); }
    void SetGameStates(std::vector<std::string> states) { _gameStates = std::move(states); }
    void SetBand(std::string band) { _state = std::move(band); }

    static void Reflect(Engine::TypeBuilder<RegionPowerInfoView>& t);

private:
    bool Listed(const std::string& state) const;
    void DeactivateAll();
    void DragDescription();

    std::vector<std::string> _gameStates;
    std::string _state = "Regions";
    std::shared_ptr<PowerSpriteDatabase> _powerSpriteDatabase;
    float _powerMaxSize = 12000.0f;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    TQ::Gameplay::Planet::PlanetChunkSystem* _planetChunkSystem = nullptr;
    Engine::WeakRef<PlanningPanel> _planningPanel;
    Engine::WeakRef<AttackDescriptionPanel> _attackDescriptionPanel;
    TQ::Gameplay::Controllers::BattleHandler* _battleHandler = nullptr;
    TQ::Gameplay::Controllers::IdleSubmodeController* _idleSubmodeController = nullptr;
    TQ::Gameplay::Controllers::OrblingDragCollector* _ballDragCollector = nullptr;
    TQ::Gameplay::Services::ICameraRaycaster* _raycaster = nullptr;
    std::vector<RegionData> _cacheRegionData;
    // Each border's region, found by key once.
    std::unordered_map<const TQ::Gameplay::Planet::ICountryBorder*, std::weak_ptr<IRegion>> _regionsByBorder;
    Engine::WeakRef<Engine::GameObject> _parent;  // the planet's object: region points are in its space
    Engine::Camera* _camera = nullptr;
    Engine::WeakRef<Engine::Component> _cameraLife;
    std::string _currentState;
    std::string _currentGameState;
    int _lastCount = 0;
};

}  // namespace TQ::UI
