/*
 * Stores a countdown as JSON and reads it back, without its callback.
 */
#include "framework/TimeAction/TimeAction.h"

#include <nlohmann/json.hpp>

namespace TQ::Gameplay::TimeActions {

void to_json(Engine::Json& j, const TimeAction& a) {
    j = Engine::Json{{"_type", a._type}, {"_startTime", a._startTime}, {"_currentTime", a._currentTime}, {"_data", a._data}};
}

void from_json(const Engine::Json& j, TimeAction& a) {
    // These three keys are required: at() throws when one is absent, whereas a missing payload
    // becomes null.
    a._type = j.at("_type").get<std::string>();
    a._startTime = j.at("_startTime").get<float>();
    a._currentTime = j.at("_currentTime").get<float>();
    a._data = j.value("_data", Engine::Json());
    a._callback = nullptr;
}

}  // namespace TQ::Gameplay::TimeActions
