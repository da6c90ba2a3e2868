/*
 * Passes border selection, zoom and paint calls on to the planet component that handles each.
 * Initialize keeps only the system handler; every call then finds the planet and its component
 * anew through Part, so no found pointer is held between calls.
 */
#include "presentation/Services/BorderServices.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/Planet/BorderMaterialController.h"
#include "presentation/Planet/CountryBorderPainter.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Presentation::Services {

using namespace TQ::Gameplay::Planet;

void BorderServices::Initialize(EntitySystem& system) { _systems = system.Systems(); }

template <class T>
T* BorderServices::Part() const {
    // A planet given through SetPlanet wins over the one in the system list; with neither, part
    // stays null and the caller drops its call.
    PlanetSystem* planet = _planet ? _planet : _systems ? _systems->GetSystemOfType<PlanetSystem>() : nullptr;
    T* part = nullptr;
    if (planet) planet->TryGetEntityComponent(part);
    return part;
}

void BorderServices::SetSelectionType(CountrySelectionType type) {
    if (auto* m = Part<BorderMaterialController>()) m->SetSelectionType(type);
}

void BorderServices::SetTargetZoomMultiplier(float multiplier) {
    if (auto* m = Part<BorderMaterialController>()) m->SetTargetZoomMultiplier(multiplier);
}

void BorderServices::SetPaintType(CountrySelectionType type) {
    if (auto* p = Part<CountryBorderPainter>()) p->SetPaintType(type);
}

}  // namespace TQ::Presentation::Services

ENGINE_TYPE(TQ::Presentation::Services::BorderServices, "TQ.Presentation.Services.BorderServices", IEntityComponentInit);
