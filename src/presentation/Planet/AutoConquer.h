#pragma once
// The developer switch that lets conquests happen with no fight shown, no countdown and no
// result panel.
#include "engine/core/TypeRegistry.h"
#include "gameplay/Services/AutoConquerService.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class AutoConquer : public Engine::Object, public IPlanetComponent, public Services::IAutoConquer {
public:
    bool AUTO_CONQUER = false;
    void UpdateState(bool on) override { AUTO_CONQUER = on; }

    static void Reflect(Engine::TypeBuilder<AutoConquer>& t);
};

}  // namespace TQ::Gameplay::Planet
