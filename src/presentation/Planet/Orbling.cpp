/*
 * Swaps the shared material on the referenced renderer, doing nothing while that reference
 * resolves to null, and registers both component types with one reflected field each.
 */
#include "presentation/Planet/Orbling.h"

#include "engine/core/TypeReflection.h"

void Orbling::UpdateMaterial(std::shared_ptr<Engine::Material> material) {
    if (auto* r = _renderer.Get()) r->SetSharedMaterial(std::move(material));
}

void Orbling::Reflect(Engine::TypeBuilder<Orbling>& t) { t.Field("_renderer", &Orbling::_renderer); }

void OrblingShell::Reflect(Engine::TypeBuilder<OrblingShell>& t) { t.Field("REGION_KEY", &OrblingShell::REGION_KEY); }

ENGINE_TYPE(Orbling, "Orbling", SphereObject);
ENGINE_TYPE(OrblingShell, "OrblingShell", Engine::Component);
