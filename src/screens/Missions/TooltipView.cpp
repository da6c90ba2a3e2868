/*
 * Keeps the tooltip's text next to its label and switches the object on before playing the pop-up
 * clip.
 */
#include "screens/Missions/TooltipView.h"

#include "engine/anim/Animation.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

void TooltipView::SetText(const std::string& text) {
    // Kept even when no label is set, so Text() still returns the last text given.
    _text = text;
    if (auto* label = _tooltipText.Get()) label->SetText(text);
}

void TooltipView::Display() {
    gameObject()->SetActive(true);
    if (auto* clip = _popUpAnimation.Get()) clip->Play();
}

void TooltipView::Reflect(Engine::TypeBuilder<TooltipView>& t) {
    t.Field("_tooltipText", &TooltipView::_tooltipText).Field("_popUpAnimation", &TooltipView::_popUpAnimation);
}

ENGINE_TYPE(TooltipView, "TooltipView", Engine::Component);
