#pragma once
// Once the player's country is chosen, unexplored regions are drawn with their own border
// material; after every inspection the filters are re-applied so an inspected region loses it.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/WeakRef.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Planet/SelectionFilter.h"

namespace TQ::Gameplay::Planet {

class PlanetUnexploredBorderVisual : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    void SetUnexploredMaterial(std::shared_ptr<Engine::Material> material) { _unexploredMaterial = std::move(material); }
    void PlayerCountrySelected();
    void RegionInspected();

    static void Reflect(Engine::TypeBuilder<PlanetUnexploredBorderVisual>& t);

private:
    Engine::WeakRef<SelectionFilter> _filters;
    std::shared_ptr<Engine::Material> _unexploredMaterial;
};

}  // namespace TQ::Gameplay::Planet
