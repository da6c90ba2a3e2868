/*
 * Turns event types into readable text, for instance for the event log.
 */
#include "framework/EventSystem/EventData.h"

namespace TQ::Gameplay::EventSystem {

std::string EventTypeName(EventType type) {
    switch (type) {
        case EventType::Undefined: return "Undefined";
        case EventType::Battle: return "Battle";
        case EventType::Rebellion: return "Rebellion";
        case EventType::Nuke: return "Nuke";
        case EventType::YearIncome: return "YearIncome";
        case EventType::EnemyUpgrade: return "EnemyUpgrade";
        case EventType::BuildingDamaged: return "BuildingDamaged";
        case EventType::Trade: return "Trade";
    }
    // Reached only by values without an enumerator, such as 7, which gives "7". Without a default
    // case, compilers can warn about an enumerator missing above.
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace TQ::Gameplay::EventSystem
