/*
 * Evaluates a list of conditions as an OR of AND groups, and builds that list from JSON through
 * the asset system. The operation of an entry joins it to the entry after it, so an OR closes the
 * group it stands in.
 */
#include "framework/Conditions/ConditionManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace Conditions::Core {

bool ConditionManager::CalculateConditions() {
    if (_conditions.empty()) return true;
    bool result = false;
    // A group starts true, the neutral value for AND. With true AND, false OR, true, the first
    // group ends false, the second ends true, and the result is true.
    bool group = true;
    for (size_t i = 0; i < _conditions.size(); ++i) {
        auto& c = _conditions[i];
        // Evaluated before the &&, so short-circuiting cannot skip a condition.
        bool value = c ? c->CalculateCondition() : false;
        group = group && value;
        bool last = i + 1 == _conditions.size();
        // The last entry closes its group whatever its own operation says.
        if (last || (c && c->CalculationOperation() == ConditionCalculationOperation::OR)) {
            result = result || group;
            group = true;
        }
    }
    return result;
}

void ConditionManager::Reflect(Engine::TypeBuilder<ConditionManager>& t) {
    // Each entry is a typed object ({"$type": ..., fields...}); unknown types are logged and kept as
    // a null entry, which counts as false and joins by AND.
    t.Custom([](ConditionManager& m, const Engine::Json& j) {
        auto it = j.find("_conditions");
        if (it == j.end() || !it->is_array()) return;
        m._conditions.clear();
        for (const auto& entry : *it) {
            std::shared_ptr<ConditionBase> c;
            if (auto obj = Engine::Assets::Instantiate(entry)) {
                if (auto* cond = dynamic_cast<ConditionBase*>(obj.get())) {
                    // Ownership moves only after the cast succeeds; otherwise obj still deletes
                    // the object.
                    obj.release();
                    c.reset(cond);
                } else {
                    Engine::Log::Error("Condition entry is not a Conditions.Core.ConditionBase: {}", entry.dump());
                }
            }
            m._conditions.push_back(std::move(c));
        }
    });
}

}  // namespace Conditions::Core

ENGINE_TYPE(Conditions::Core::ConditionManager, "Conditions.Core.ConditionManager");
