/*
 * Holds the read-only numbers from which InspectionSystem::CalculateCost builds the price of an
 * inspection.
 */
#pragma once
// The price data of inspections (a data asset).
#include "engine/core/TypeRegistry.h"

namespace TQ::Gameplay::Controllers {

class InspectionSettings : public Engine::Object {
public:
    float DistanceMultiplier() const { return _distanceMultiplier; }
    float InspectedMultiplier() const { return _inspectedMultiplier; }
    float StartCost() const { return _startCost; }

    static void Reflect(Engine::TypeBuilder<InspectionSettings>& t);

private:
    // With these defaults, an angle of 0 and both a and m at 1, the price is 5 + 1 * (0.1 * 5) =
    // 5.5.
    float _distanceMultiplier = 5.0f;
    float _inspectedMultiplier = 1.0f;
    float _startCost = 5.0f;
};

}  // namespace TQ::Gameplay::Controllers
