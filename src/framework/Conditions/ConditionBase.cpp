/*
 * Evaluates one comparison for a condition and converts the two condition enumerations to and from
 * JSON. Both from_json overloads go through ReadEnum, which takes either a number or a name, while
 * to_json writes the number, which that reader accepts again.
 */
#include "framework/Conditions/ConditionBase.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/TypeReflection.h"

namespace Conditions::Core {

bool ConditionBase::Compare(LogicOperationType operation, std::int64_t value, std::int64_t target) {
    switch (operation) {
        case LogicOperationType::Equals: return value == target;
        case LogicOperationType::NotEquals: return value != target;
        case LogicOperationType::More: return value > target;
        case LogicOperationType::Less: return value < target;
        case LogicOperationType::DevisibleBy:
            // A zero target is answered before the remainder, because dividing by zero is
            // undefined.
            if (target == 0) return value == 0;
            if (target == -1) return true;  // INT64_MIN % -1 would trap
            return value % target == 0;
    }
    // Reached when the data gave a number that no enumerator has, since ReadEnum casts numbers
    // without comparing them with the names.
    return false;
}

void ConditionBase::Reflect(Engine::TypeBuilder<ConditionBase>& t) {
    t.Field("_operation", &ConditionBase::_operation);
}

namespace {
template <class E, size_t N>
void ReadEnum(const Engine::Json& j, E& out, const std::array<const char*, N>& names) {
    if (j.is_number_integer()) {
        out = static_cast<E>(j.get<int>());
        return;
    }
    // get_ref throws when the value is not a string, so other JSON types fail here.
    const auto& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i) {
        if (s == names[i]) {
            out = static_cast<E>(i);
            return;
        }
    }
    throw std::invalid_argument("unknown value " + s);
}

// Position is the enumerator's value: "OR" at index 1 becomes OR = 1, so keep the order in step
// with the enumerations.
const std::array<const char*, 2> kOperationNames{"AND", "OR"};
const std::array<const char*, 5> kLogicNames{"Equals", "NotEquals", "More", "Less", "DevisibleBy"};
}  // namespace

void from_json(const Engine::Json& j, ConditionCalculationOperation& op) { ReadEnum(j, op, kOperationNames); }
void to_json(Engine::Json& j, const ConditionCalculationOperation& op) { j = static_cast<int>(op); }
void from_json(const Engine::Json& j, LogicOperationType& op) { ReadEnum(j, op, kLogicNames); }
void to_json(Engine::Json& j, const LogicOperationType& op) { j = static_cast<int>(op); }

}  // namespace Conditions::Core

ENGINE_TYPE(Conditions::Core::ConditionBase, "Conditions.Core.ConditionBase");
