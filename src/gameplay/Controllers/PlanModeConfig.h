#pragma once
// Camera and filter settings applied when the state machine enters an authored state:
// this one serves plan play.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

class SystemHandler;

namespace TQ::Gameplay::Controllers {

class PlanModeConfig : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;
    void GameStateChanged(const std::string& state);

    static void Reflect(Engine::TypeBuilder<PlanModeConfig>& t);

private:
    std::string _state = "PlanMode";
    bool _changeToOrtho = true;
    bool _hasZoom = false;
    std::shared_ptr<Engine::Material> _enemySelectionMaterial;
    std::shared_ptr<Engine::Material> _factorySelectionMaterial;
    float _zoom = 0.28f;
    SystemHandler* _systemHandler = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
