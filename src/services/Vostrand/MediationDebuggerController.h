#pragma once
// The mediation debugger's place: the local mediation has none, so opening it only logs.
#include "engine/scene/Component.h"

namespace Vostrand {

class MediationDebuggerController : public Engine::Component {
public:
    MediationDebuggerController() = default;
    static void InitDebugger();
};

}  // namespace Vostrand
