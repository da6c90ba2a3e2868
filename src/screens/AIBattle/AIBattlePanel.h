#pragma once
// The markers of the computer's attacks on the player. A marker over a region in view sits on
// its screen point; one over a region behind the planet goes to an edge of _content, its
// arrow turned toward the target: a target left of the screen's middle at plus the area's
// width, right of it at minus. The side is read in camera space, where a point behind the
// camera keeps its side (its projected x mirrors).
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "framework/UI/Base/IUIElementType.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class AIBattlePanelElement : public Engine::Component {
public:
    // Queries
    const std::string& RegionKey() const { return _regionKey; }
    Engine::RectTransform* RotatableObject() const;

    // Changes
    void SubscribeOnClick(std::function<void(const std::string&)> action, const std::string& regionKey);
    // Shows the marker when Active (only when that changes) and the arrow iff behind the planet.
    void UpdateVisibility();
    void RotateObject(float degrees);
    void Click();

    bool Active = false;
    bool IsBehindPlanet = false;

    static void Reflect(Engine::TypeBuilder<AIBattlePanelElement>& t);

private:
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::RectTransform> _rotatableObject;
    std::string _regionKey;
    std::function<void(const std::string&)> _action;
    bool _subscribed = false;
};

class AIBattlePanel : public Engine::Component, public IUIElementType {
public:
    Engine::RectTransform* Content() const;

    AIBattlePanelElement* CreateElement();
    // screen: the target's screen point; leftOfMiddle: the side of the target, in camera space.
    void SetElementPosition(AIBattlePanelElement& element, const glm::vec2& screen, bool leftOfMiddle);

    static void Reflect(Engine::TypeBuilder<AIBattlePanel>& t);

private:
    Engine::TemplateRef _elementTemplate;
    Engine::Ref<Engine::RectTransform> _content;
};

}  // namespace TQ::UI
