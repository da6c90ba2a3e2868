#pragma once
// The sub-mode of main play: idle (free view) or plan (close orthographic view with
// factory and enemy regions highlighted). Switches camera limits, projection and filters.
#include <glm/vec2.hpp>

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Controllers/IdleSubstate.h"
#include "world/Countries/ICountry.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class IGameModePanel;
class IPlanModePanel;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class IdleSubmodeController : public Engine::Object, public IEntityComponentInit {
public:
    IdleSubstate CurrentState() const { return _idleSubstate; }
    const std::shared_ptr<IRegion>& LastRegion() const { return _lastRegion; }

    void Initialize(EntitySystem& system) override;
    void SetIdleMode();
    // Idle, then the projection from before plan mode (also when already idle).
    void SetIdleModeWithOtrho();
    void SetPlanMode();
    void SetPlanModeAndShowPoint();
    void SwitchMode();

    Engine::Event<> OnIdleMode;

    static void Reflect(Engine::TypeBuilder<IdleSubmodeController>& t);

private:
    float _planModeZoom = 0.28f;
    std::shared_ptr<Engine::Material> _enemySelectionMaterial;
    std::shared_ptr<Engine::Material> _factorySelectionMaterial;
    glm::vec2 _selectionOffset{0.0f};
    IdleSubstate _idleSubstate = IdleSubstate::IDLE;
    std::shared_ptr<IRegion> _lastRegion;
    TQ::Gameplay::Services::IGameModePanel* _gameModePanel = nullptr;
    TQ::Gameplay::Services::IPlanModePanel* _planModePanel = nullptr;
    SystemHandler* _systemHandler = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    bool _lastCameraOrtho = false;
};

}  // namespace TQ::Gameplay::Controllers
