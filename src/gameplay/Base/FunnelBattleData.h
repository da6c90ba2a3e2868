#pragma once
// The battle record of one attack route.
#include <deque>
#include <memory>

#include "gameplay/Base/BaseGate.h"
#include "world/Countries/IRegion.h"

namespace TQ::Gameplay::Base {

class FunnelBattleData {
public:
    // Both regions belong to the player's country.
    bool IsSupport = false;
    // Travel delay: arc degrees times the engine's factor; counted down, drives nothing.
    float DamageDistanceDelay = 100000.0f;
    // Seconds until the next payment.
    float DamageGenerationDelay = 0;
    // Power asked per payment (the engine asks at least its minimum).
    float TickDamage = 0;
    std::shared_ptr<IRegion> DefenderRegion;
    std::unique_ptr<TQ::Gameplay::Controllers::BaseGate> InGate;
    // Power paid and not yet applied to the defender.
    std::deque<float> DamageQueue;
};

}  // namespace TQ::Gameplay::Base
