#pragma once
// Screenshot mode, a developer switch (orbconquest --screenshot-mode NAME): once the game
// scene has booted, the named fixture fills its screens with fixed values and shows them, so
// a screenshot of the window shows every view of that screen filled. Fixtures register under
// a name at start-up (ScreenshotMode::Registrar); the scene's ScreenshotModeRunner applies
// the requested one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Runtime;
}
class SystemHandler;

namespace TQ::UI {

class UIContainer;

class ScreenshotMode {
public:
    // What a fixture works on: the booted scene, its active UI container and its systems.
    struct Scene {
        Engine::Runtime& runtime;
        UIContainer& container;
        SystemHandler& systems;
    };
    using Fixture = std::function<void(Scene&)>;

    struct Registrar {
        Registrar(std::string name, Fixture fixture) { Register(std::move(name), std::move(fixture)); }
    };

    // A later registration under the same name replaces the earlier one.
    static void Register(std::string name, Fixture fixture);
    static const Fixture* Find(std::string_view name);
    // Registered names, sorted.
    static std::vector<std::string> Names();

    // The fixture the runner applies; empty: screenshot mode is off.
    static const std::string& Requested();
    static void Request(std::string name);

    // Puts away the country choice a first start opens over every screen.
    static void HideCountryChoice(Scene& scene);
    // The HUD as the "hud" mode fills it, under a fixture's own pop-up.
    static void ShowHud(Scene& scene);
};

}  // namespace TQ::UI
