#pragma once
// A developer switch that fills screens with fixed example values, for screenshots of each
// screen. ORB_SCREENSHOT_MODE names the screens ("attack" or "attack,fighting"); the switch
// component in the game scene reads it when the scene starts, hides the country choice and
// fills them. Each area of screens lists its own fixtures (see Screens()).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

class SystemHandler;

namespace TQ::UI {

class UIContainer;

// What a fixture works with: the UI container the screens live in and the scene's systems
// (null in a scene without them).
struct ScreenshotScene {
    UIContainer& ui;
    SystemHandler* systems = nullptr;
};

struct ScreenshotFixture {
    std::string name;
    // False when the screen is not in the scene.
    std::function<bool(ScreenshotScene&)> fill;
};

class ScreenshotMode {
public:
    static constexpr const char* EnvironmentVariable = "ORB_SCREENSHOT_MODE";

    // Every fixture, in a fixed order.
    static const std::vector<ScreenshotFixture>& Screens();
    // The names the switch asks for (empty when it is off).
    static std::vector<std::string> Requested();
    // Fills the screens named in a comma-separated list; false when a name is unknown or its
    // screen missing (the others are filled).
    static bool Apply(ScreenshotScene& scene, std::string_view names);
};

// Fixtures of the attack, battle, planning and reward screens.
std::vector<ScreenshotFixture> BattleScreenFixtures();

// The switch in the game scene: off unless the environment variable is set.
class ScreenshotModeSwitch : public Engine::Component {
public:
    ScreenshotModeSwitch() = default;
    void Start() override;
};

}  // namespace TQ::UI
