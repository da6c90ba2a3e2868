#pragma once
// Destroys its object a fixed time after the object first becomes active (one-shot effects
// that outlive the cut-scene that placed them).
#include "engine/scene/Component.h"

namespace TQ::Gameplay::Cutscenes {

class EffectLifetime : public Engine::Component {
public:
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    void Update() override;

    static void Reflect(Engine::TypeBuilder<EffectLifetime>& t);

private:
    float _lifetime = 3.0f;
    float _elapsed = 0.0f;
};

}  // namespace TQ::Gameplay::Cutscenes
