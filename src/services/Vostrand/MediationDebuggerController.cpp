/*
 * InitDebugger is static and only writes a log line, so it can be called without an instance of
 * the component.
 */
#include "services/Vostrand/MediationDebuggerController.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace Vostrand {

void MediationDebuggerController::InitDebugger() { Engine::Log::Message("debug is temporarily disabled, fix this plz!"); }

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::MediationDebuggerController, "Vostrand.MediationDebuggerController", Engine::Component);
