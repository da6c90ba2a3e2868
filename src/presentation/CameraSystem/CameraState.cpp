/*
 * Reflects only the band's upper bound; the name is not a reflected field and is set through
 * SetName.
 */
#include "presentation/CameraSystem/CameraState.h"

#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::CameraSystem {

void CameraState::Reflect(Engine::TypeBuilder<CameraState>& t) { t.Field("_zoomValue", &CameraState::_zoomValue); }

}  // namespace TQ::Gameplay::CameraSystem

ENGINE_TYPE(TQ::Gameplay::CameraSystem::CameraState, "TQ.Gameplay.CameraSystem.CameraState");
