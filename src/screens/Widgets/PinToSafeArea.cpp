/*
 * Sets the rect's upper anchor from the screen's safe area once, at start; a missing rect or a
 * screen height of 0 or less changes nothing.
 */
#include "screens/Widgets/PinToSafeArea.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"

void PinToSafeArea::Start() {
    glm::vec4 safe = Engine::UIScreen::SafeArea();
    Pin(Engine::UIScreen::Size().y, safe.y, safe.w);
}

void PinToSafeArea::Pin(float screenHeight, float safeY, float safeHeight) {
    auto* rect = Engine::RectTransform::Of(gameObject());
    if (!rect || screenHeight <= 0) return;
    // Screen height 2000, safe y 100 and safe height 1800 give 1900 / 2000 = 0.95.
    rect->SetAnchorMax({1.0f, (safeHeight + safeY) / screenHeight});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
}

ENGINE_TYPE(PinToSafeArea, "PinToSafeArea", Engine::Component);
