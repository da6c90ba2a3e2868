#pragma once
// An authored list of conditions joined by AND and OR; AND binds tighter.
#include <memory>
#include <vector>

#include "framework/Conditions/ConditionBase.h"

namespace Conditions::Core {

class ConditionManager : public Engine::Object {
public:
    ConditionManager() = default;
    explicit ConditionManager(std::vector<std::shared_ptr<ConditionBase>> conditions) : _conditions(std::move(conditions)) {}

    const std::vector<std::shared_ptr<ConditionBase>>& Conditions() const { return _conditions; }

    // Every condition runs exactly once, in order, even when the result is already known.
    bool CalculateConditions();

    static void Reflect(Engine::TypeBuilder<ConditionManager>& t);

private:
    std::vector<std::shared_ptr<ConditionBase>> _conditions;
};

}  // namespace Conditions::Core
