#pragma once
// One power badge of plan mode: the power as text over an icon tinted for the owner.
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace TQ::UI {

class RegionInformationPopUp : public Engine::Component {
public:
    // Switches the badge on and writes the text.
    void SetPower(const std::string& power);
    // The power rounded to a whole number; the text is written again only for a new power.
    void SetPower(float power);
    // A null sprite leaves the badge without an icon.
    void SetImage(Engine::SpritePtr sprite);
    void SetColor(const glm::vec4& color);
    void SetScale(float scale);
    // Puts the badge's middle on a screen point (pixels, origin bottom left).
    void SetScreenPosition(const glm::vec2& screen);
    // The same for a point already in the parent's local space, measured from its middle.
    void SetAnchoredPosition(const glm::vec2& position);
    Engine::RectTransform* Rect();

    Engine::Label* PowerText() const { return _powerText.Get(); }
    Engine::Image* Picture() const { return _image.Get(); }

    static void Reflect(Engine::TypeBuilder<RegionInformationPopUp>& t);

private:
    Engine::Ref<Engine::Label> _powerText;
    Engine::Ref<Engine::Image> _image;
    Engine::RectTransform* _rect = nullptr;
    float _shownPower = std::nanf("");
};

}  // namespace TQ::UI
