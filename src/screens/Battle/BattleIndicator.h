#pragma once
// A plain battle read-out: while battles run, one line per target region, the text
// "[BattleReadout]" of "Text Localization" ("{0}: {1} vs {2} units") with the region's
// localized name, the units of every attacking region and the units of the target (the
// amounts of their army entries), read from the battle engine's live data every frame, and
// a marker over the first target while it faces the camera. Both are hidden while no
// battle runs.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

#include <optional>

class IRegion;

namespace Engine {
class Camera;
class GameObject;
class Label;
class RectTransform;
}  // namespace Engine
namespace TQ::Gameplay::Planet {
class PlanetSystem;
}
namespace TQ::Gameplay::Controllers {
class BattleHandler;
class FunnelHandler;
}  // namespace TQ::Gameplay::Controllers

namespace TQ::UI {

class BattleIndicator : public Engine::Component {
public:
    static constexpr const char* ReadoutKey = "[BattleReadout]";
    // Used when the table lacks the key.
    static constexpr const char* ReadoutFallback = "{0}: {1} vs {2} units";

    // Queries
    // The shown text; empty while no battle runs.
    const std::string& Text() const { return _text; }
    // The battle lines for the engine's current battles, one per target in route order.
    static std::string Describe(const TQ::Gameplay::Controllers::BattleHandler& battles,
                                const TQ::Gameplay::Controllers::FunnelHandler& funnels);

    // Where the region's middle is on the screen; none while it faces away from the camera.
    static std::optional<glm::vec2> ScreenPoint(const IRegion& region, const TQ::Gameplay::Planet::PlanetSystem& planet,
                                                const Engine::Camera& camera);

    // Changes
    // Tests: handlers outside a scene's systems.
    void SetHandlers(TQ::Gameplay::Controllers::BattleHandler* battles, TQ::Gameplay::Controllers::FunnelHandler* funnels) {
        _battles = battles;
        _funnels = funnels;
    }
    void SetParts(Engine::GameObject* box, Engine::Label* label);
    void Refresh();
    void Update() override { Refresh(); }

    static void Reflect(Engine::TypeBuilder<BattleIndicator>& t);

private:
    bool FindHandlers();
    const IRegion* FirstTarget() const;
    void PlaceMarker();

    Engine::Ref<Engine::GameObject> _box;
    Engine::Ref<Engine::Label> _label;
    // Optional; its anchor is its parent's middle.
    Engine::Ref<Engine::RectTransform> _marker;
    std::string _text;
    TQ::Gameplay::Controllers::BattleHandler* _battles = nullptr;
    TQ::Gameplay::Controllers::FunnelHandler* _funnels = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* _planet = nullptr;
    Engine::Camera* _camera = nullptr;
};

}  // namespace TQ::UI
