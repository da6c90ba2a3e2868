#include "presentation/Subload/ObjectSubloadSystem.h"

#include "engine/core/TypeReflection.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::SubloadSystem {

ENGINE_TYPE(ObjectSubloadSystem, "TQ.Gameplay.SubloadSystem.ObjectSubloadSystem", CameraSystem::ICameraComponentInit,
            CameraSystem::ICameraComponentUpdate);

void ObjectSubloadSystem::Reflect(Engine::TypeBuilder<ObjectSubloadSystem>& t) {
    t.Field("_enabled", &ObjectSubloadSystem::_enabled);
}

void ObjectSubloadSystem::Init(CameraSystem::CameraController&) { _shown = false; }

void ObjectSubloadSystem::Step(float, CameraSystem::CameraController& cameraSystem) {
    if (!_enabled || _shown) return;
    auto* systems = cameraSystem.GlobalSystems();
    auto* planet = systems ? systems->GetSystemOfType<Planet::PlanetSystem>() : nullptr;
    if (!planet || planet->CountryBorders.empty()) return;
    for (auto* border : planet->CountryBorders)
        if (auto* group = Planet::CountryBorderGroup::Of(border); group && !group->Shown()) group->SetActive(true);
    _shown = true;
}

}  // namespace TQ::Gameplay::SubloadSystem
