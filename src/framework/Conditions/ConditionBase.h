#pragma once
// One yes-or-no test of a condition list, joined to the next one by its operation.
#include <cstdint>

#include "engine/core/TypeRegistry.h"

namespace Conditions::Core {

enum class ConditionCalculationOperation { AND = 0, OR = 1 };

// How a concrete condition compares its counted value with its authored target.
enum class LogicOperationType { Equals = 0, NotEquals = 1, More = 2, Less = 3, DevisibleBy = 4 };

class ConditionBase : public Engine::Object {
public:
    ConditionCalculationOperation CalculationOperation() const { return _operation; }
    virtual bool CalculateCondition() = 0;

    // value <op> target. DevisibleBy: a whole multiple of target; target 0 matches only 0.
    // An operation outside the enumeration is false.
    static bool Compare(LogicOperationType operation, std::int64_t value, std::int64_t target);

    static void Reflect(Engine::TypeBuilder<ConditionBase>& t);

protected:
    ConditionCalculationOperation _operation = ConditionCalculationOperation::AND;
};

// Data may give the enumerations by number or by name.
void from_json(const Engine::Json& j, ConditionCalculationOperation& op);
void to_json(Engine::Json& j, const ConditionCalculationOperation& op);
void from_json(const Engine::Json& j, LogicOperationType& op);
void to_json(Engine::Json& j, const LogicOperationType& op);

}  // namespace Conditions::Core
