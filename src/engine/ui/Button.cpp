/*
 * Funnels pointer clicks into Press, so code calling Press passes the same active and interactable
 * checks as a real click.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Engine::Button, "Engine.Button", Engine::Selectable);

namespace Engine {

void Button::Reflect(TypeBuilder<Button>&) {}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace Engine
