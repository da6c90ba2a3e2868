#pragma once
// A keyed wrapper of the Button on its own object. Listeners accumulate; none is removed.
#include <functional>

#include "framework/UI/Base/BaseUIElement.h"

namespace Engine {
class Button;
}

namespace TQ::UI {

class ButtonWidget : public BaseUIElement {
public:
    ButtonWidget() = default;

    Engine::Button* Button() const;
    // An empty callback adds nothing.
    void AddListener(std::function<void()> callback);
};

}  // namespace TQ::UI
