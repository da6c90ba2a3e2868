#pragma once
// One analytics event: the gameplay code it answers, the event name it sends, whether the
// analytics buffer goes out right after it, and its parameters built from the code's values.
#include <any>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/EntitySystem/IEntityComponent.h"

class SystemHandler;

namespace TQ::SDK {

using AnalyticArgs = std::vector<std::any>;
using AnalyticData = nlohmann::ordered_json;

class IAnalyticEventComponent : public virtual IEntityComponent {
public:
    virtual bool SendEventBuffers() const = 0;
    virtual std::string GamePlayEventCode() const = 0;
    virtual std::string AnalyticEventCode() const = 0;
    // Parameters in insertion order; `systems` is null outside a booted scene.
    virtual AnalyticData GetEventData(const AnalyticArgs& gamePlayArgs, SystemHandler* systems) const = 0;
};

// Reading the values the sources pass.
namespace AnalyticArgRead {
// Strings, numbers, booleans and JSON values as JSON; a country or region as its key; else null.
nlohmann::json Value(const AnalyticArgs& args, size_t index);
// The region's key, "_" and its name; "empty" when the value is missing or no region.
std::string RegionText(const AnalyticArgs& args, size_t index);
// The key of the country at `index`, or "" when none.
std::string CountryKey(const AnalyticArgs& args, size_t index);
bool Flag(const AnalyticArgs& args, size_t index);
}  // namespace AnalyticArgRead

}  // namespace TQ::SDK
