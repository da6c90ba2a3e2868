#pragma once
// The missions window's tooltip: a label and the pop-up clip that shows it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Animation;
class Label;
}  // namespace Engine

class TooltipView : public Engine::Component {
public:
    void SetText(const std::string& text);
    // Shows the tooltip and plays its pop-up clip.
    void Display();
    const std::string& Text() const { return _text; }

    static void Reflect(Engine::TypeBuilder<TooltipView>& t);

private:
    Engine::Ref<Engine::Label> _tooltipText;
    Engine::Ref<Engine::Animation> _popUpAnimation;
    std::string _text;
};
