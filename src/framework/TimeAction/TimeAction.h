#pragma once
// A countdown of a named type with a payload, run by TimeActionHandler. Value
// falls from 1 to 0 and below; the action expires on the first frame that takes
// it below zero. The callback is not stored: its system sets it again on load.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace TQ::Gameplay::TimeActions {

class TimeAction {
public:
    using Callback = std::function<void(TimeAction&)>;

    TimeAction() = default;
    TimeAction(std::string type, float time, Callback callback, Engine::Json data = nullptr)
        : _type(std::move(type)), _startTime(time), _currentTime(time), _data(std::move(data)),
          _callback(std::move(callback)) {}

    const std::string& Type() const { return _type; }
    float StartTime() const { return _startTime; }
    float CurrentTime() const { return _currentTime; }
    float Value() const { return _currentTime / _startTime; }
    const Callback& OnFinished() const { return _callback; }
    const Engine::Json& Data() const { return _data; }

    void SetCallback(Callback callback) { _callback = std::move(callback); }
    void DecreaseTime(float amount) { _currentTime -= amount; }

    friend void to_json(Engine::Json& j, const TimeAction& a);
    friend void from_json(const Engine::Json& j, TimeAction& a);

private:
    std::string _type;
    float _startTime = 0.0f;
    float _currentTime = 0.0f;
    Engine::Json _data;
    Callback _callback;
};

}  // namespace TQ::Gameplay::TimeActions
