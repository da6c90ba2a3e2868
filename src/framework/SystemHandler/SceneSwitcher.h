#pragma once
// Switches to another scene a delay of game time after its scene starts.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/sequences/Sequence.h"

namespace TQ::Gameplay::Utils {

class SceneSwitcher : public Engine::Component {
public:
    void Start() override;

    static void Reflect(Engine::TypeBuilder<SceneSwitcher>& t);

    bool async = false;
    float delay = 1.0f;
    int nextScene = 1;
    Engine::Event<> onChange;

private:
    Engine::Sequence Switch();
};

}  // namespace TQ::Gameplay::Utils
