#pragma once

namespace TQ::Gameplay::Controllers {

// The sub-mode of main play.
enum class IdleSubstate { IDLE = 0, PLAN = 1 };

}  // namespace TQ::Gameplay::Controllers
