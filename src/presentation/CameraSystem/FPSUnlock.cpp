/*
 * Registers a component whose start hook is empty.
 */
#include "presentation/CameraSystem/FPSUnlock.h"

#include "engine/core/TypeReflection.h"

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(FPSUnlock, "TQ.Gameplay.CameraSystem.FPSUnlock", Engine::Component);
