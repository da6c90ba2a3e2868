/*
 * Runs a supplied start function and tracks loading until its answer arrives; the local service
 * holds that answer back until its Update.
 */
#include "services/Startup/GamingServices.h"

#include "engine/core/Log.h"

namespace TQ::SDK {

void GamingServices::Initialize() {
    _loading = true;
    if (!_starter) {
        Engine::Log::Error("Game services: no platform service to start");
        _loading = false;
        return;
    }
    // The answer captures this, so the object must outlive the pending start.
    _starter(k_Environment, [this](std::optional<std::string> error) {
        if (error) Engine::Log::Error(*error);
        _loading = false;
    });
}

GamingServices::Starter LocalGameServices::Starter() {
    return [this](const std::string& environment, std::function<void(std::optional<std::string>)> done) {
        _environment = environment;
        _pending = std::move(done);
    };
}

void LocalGameServices::Update() {
    // Taken out of _pending before it is called, so a new start requested from inside the callback
    // is kept for the next Update.
    auto done = std::move(_pending);
    _pending = nullptr;
    if (!done) return;
    if (_failures > 0) {
        --_failures;
        done("Game services could not start in " + _environment);
    } else {
        done(std::nullopt);
    }
}

}  // namespace TQ::SDK
