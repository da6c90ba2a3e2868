/*
 * Switches a region's border renderers on and off and turns counted highlight requests into one
 * outline component. Requests only change the count and colour; a sequence one frame later adds,
 * updates or destroys the outline.
 */
#include "presentation/Planet/CountryBorderGroup.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/MeshOutline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace TQ::Gameplay::Planet {

// Renderers are set even when the state is unchanged, so ones replaced by SubloadInit can be
// brought into line by repeating the call.
void CountryBorderGroup::SetActive(bool active) {
    for (auto* r : Renderers)
        if (r) r->SetEnabled(active);
    if (active == _active) return;
    // Listeners run before the new state is stored, so Shown() still returns the old value inside
    // them.
    OnActiveChanged.Invoke(REGION_KEY, active);
    _active = active;
}

void CountryBorderGroup::AddOutline(const glm::vec4& color) {
    _outlineColor = color;
    // Stopping at 255 keeps the 8-bit count from wrapping round to 0.
    if (_outlineState < 255) ++_outlineState;
    QueueOutlineUpdate();
}

void CountryBorderGroup::RemoveOutline() {
    if (_outlineState > 0) --_outlineState;
    QueueOutlineUpdate();
}

void CountryBorderGroup::QueueOutlineUpdate() {
    if (_outlineCreation) return;
    _outlineCreation = true;
    StartSequence(UpdateOutline());
}

// A removal and a new request in the same frame, 1 to 0 to 1, leave the existing outline in place
// instead of rebuilding it.
Engine::Sequence CountryBorderGroup::UpdateOutline() {
    co_await Engine::NextFrame();
    ApplyOutline();
    _outlineCreation = false;
}

void CountryBorderGroup::ApplyOutline() {
    auto* outline = GetComponent<Engine::MeshOutline>();
    if (_outlineState == 0) {
        // The outline brings no extra materials here, so the renderers keep their one.
        if (outline) gameObject()->runtime().DestroyImmediate(outline);
        return;
    }
    if (!outline) outline = gameObject()->AddComponent<Engine::MeshOutline>();
    outline->SetColor(glm::vec4(_outlineColor.r, _outlineColor.g, _outlineColor.b, 0.5f));
    outline->SetWidth(0.1f);
    outline->SetVisibleOnly(true);
    outline->Refresh();
    outline->SetFillRenderQueue(3000);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::CountryBorderGroup, "TQ.Gameplay.Planet.CountryBorderGroup",
            TQ::Gameplay::Planet::PlanetMeshLODGroup);
