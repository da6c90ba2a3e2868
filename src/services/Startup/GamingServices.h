#pragma once
// Starts the platform's game services in the "production" environment. The local service
// answers at the next Update; a scripted failure is logged and loading ends either way.
#include <functional>
#include <optional>
#include <string>

namespace TQ::SDK {

class GamingServices {
public:
    static constexpr const char* k_Environment = "production";
    // The platform's start: the environment name, then the answer (an error or none).
    using Starter = std::function<void(const std::string&, std::function<void(std::optional<std::string>)>)>;

    explicit GamingServices(Starter starter) : _starter(std::move(starter)) {}

    bool IsLoading() const { return _loading; }
    void Initialize();

private:
    Starter _starter;
    bool _loading = true;
};

// The local game services: answers each start at the next Update, failing the first
// `failures` starts.
class LocalGameServices {
public:
    explicit LocalGameServices(int failures = 0) : _failures(failures) {}
    GamingServices::Starter Starter();
    void Update();
    const std::string& LastEnvironment() const { return _environment; }

private:
    int _failures;
    std::string _environment;
    std::function<void(std::optional<std::string>)> _pending;
};

}  // namespace TQ::SDK
