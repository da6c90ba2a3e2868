/*
 * Creates attack markers from a template, places them in the content area and reports clicks with
 * the region's key. The panel makes and positions the elements; each element keeps its own key,
 * action and two state flags. Set IsBehindPlanet before SetElementPosition, which picks the
 * placement by it, and both flags before UpdateVisibility, which applies them to the objects.
 */
#include "screens/AIBattle/AIBattlePanel.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace TQ::UI {

Engine::RectTransform* AIBattlePanelElement::RotatableObject() const { return _rotatableObject.Get(); }

// Key and action are replaced at each call but the button is hooked only once, so a reused marker
// reports its newest region and one click calls one action. Without a button _subscribed stays
// false, and a later call tries again.
void AIBattlePanelElement::SubscribeOnClick(std::function<void(const std::string&)> action, const std::string& regionKey) {
    _regionKey = regionKey;
    _action = std::move(action);
    if (_subscribed) return;
    auto* button = _button.Get();
    if (!button) return;
    _subscribed = true;
    // The button's handler holds a weak reference, so a click after the element is gone does
    // nothing.
    Engine::WeakRef<AIBattlePanelElement> self(this);
    button->onClick += [self] {
        if (auto* e = self.Get()) e->Click();
    };
}

void AIBattlePanelElement::Click() {
    if (_action) _action(_regionKey);
}

void AIBattlePanelElement::UpdateVisibility() {
    if (gameObject()->ActiveSelf() != Active) gameObject()->SetActive(Active);
    if (auto* arrow = _rotatableObject.Get())
        if (arrow->gameObject()->ActiveSelf() != IsBehindPlanet) arrow->gameObject()->SetActive(IsBehindPlanet);
}

// Sets the angle about z outright; repeated calls do not add up.
void AIBattlePanelElement::RotateObject(float degrees) {
    if (auto* arrow = _rotatableObject.Get())
        arrow->transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

Engine::RectTransform* AIBattlePanel::Content() const { return _content.Get(); }

// Null when the template or content is missing, or when the new object carries no element
// component, so callers must test it.
AIBattlePanelElement* AIBattlePanel::CreateElement() {
    auto source = _elementTemplate.Get();
    auto* content = _content.Get();
    if (!source || !content) return nullptr;
    Engine::GameObject* object = runtime().Instantiate(*source, content->gameObject());
    return object ? object->GetComponent<AIBattlePanelElement>() : nullptr;
}

void AIBattlePanel::SetElementPosition(AIBattlePanelElement& element, const glm::vec2& screen, bool leftOfMiddle) {
    auto* rect = Engine::RectTransform::Of(element.gameObject());
    auto* content = _content.Get();
    if (!rect || !content) return;
    glm::vec2 local;
    // When the point can't be converted, the marker keeps its last position.
    if (!content->ScreenPointToLocalPoint(screen, local)) return;
    // The marker is anchored at the area's middle; local points are measured from its pivot.
    const glm::vec4 r = content->Rect();
    // Rect holds x, y, width and height. For (0, 0, 800, 600) the middle is (400, 300), so a local
    // point (500, 300) becomes the anchored position (100, 0).
    const glm::vec2 middle(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    if (!element.IsBehindPlanet) {
        rect->SetAnchoredPosition(local - middle);
        return;
    }
    // The x is a full width to one side, whatever the target's own x; only the height follows the
    // screen point. With a width of 800 and local.y 0, a target on the left gives x 800 and an
    // arrow at 0 + 90 = 90 degrees, one on the right x -800 and 180 + 90 = 270.
    const float x = leftOfMiddle ? r.z : -r.z;
    rect->SetAnchoredPosition(glm::vec2(x, local.y) - middle);
    element.RotateObject(glm::degrees(std::atan2(local.y, x)) + 90.0f);
}

void AIBattlePanelElement::Reflect(Engine::TypeBuilder<AIBattlePanelElement>& t) {
    t.Field("_button", &AIBattlePanelElement::_button).Field("_rotatableObject", &AIBattlePanelElement::_rotatableObject);
}

void AIBattlePanel::Reflect(Engine::TypeBuilder<AIBattlePanel>& t) {
    t.Field("_elementTemplate", &AIBattlePanel::_elementTemplate).Field("_content", &AIBattlePanel::_content);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::AIBattlePanelElement, "TQ.UI.AIBattlePanelElement", Engine::Component);
ENGINE_TYPE(TQ::UI::AIBattlePanel, "TQ.UI.AIBattlePanel", Engine::Component, TQ::UI::IUIElementType);
