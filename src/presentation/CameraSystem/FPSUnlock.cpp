#include "presentation/CameraSystem/FPSUnlock.h"

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(FPSUnlock, "TQ.Gameplay.CameraSystem.FPSUnlock", Engine::Component);
