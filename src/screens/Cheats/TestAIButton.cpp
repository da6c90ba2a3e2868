/*
 * Attaches an action to a button that is either referenced explicitly or found on the component's
 * own object.
 */
#include "screens/Cheats/TestAIButton.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace TQ::UI {

// The explicit reference wins over the sibling Button. With neither, the action is dropped without
// a log entry. Each call adds one more listener and replaces none.
void TestAIButton::SubscribeOnClick(std::function<void()> action) {
    Engine::Button* button = _button.Get();
    if (!button) button = gameObject()->GetComponent<Engine::Button>();
    if (!button) return;
    button->onClick.Add([action = std::move(action)] {
        if (action) action();
    });
}

void TestAIButton::Reflect(Engine::TypeBuilder<TestAIButton>& t) { t.Field("_button", &TestAIButton::_button); }

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::TestAIButton, "TQ.UI.TestAIButton", Engine::Component, TQ::UI::IUIElementType);
