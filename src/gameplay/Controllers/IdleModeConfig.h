#pragma once
// Camera and filter settings applied when the state machine enters an authored state:
// this one serves idle play.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

class SystemHandler;

namespace TQ::Gameplay::Controllers {

class IdleModeConfig : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;
    void GameStateChanged(const std::string& state);

    static void Reflect(Engine::TypeBuilder<IdleModeConfig>& t);

private:
    std::string _state = "Idle";
    SystemHandler* _systemHandler = nullptr;
    // The camera's projection as of the last state change.
    bool _lastCameraMode = false;
    // The state left by the last change: closing a menu over idle play keeps the selection.
    std::string _previousState;
};

}  // namespace TQ::Gameplay::Controllers
