#include "framework/SystemHandler/SceneSwitcher.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"

namespace TQ::Gameplay::Utils {

void SceneSwitcher::Start() { StartSequence(Switch()); }

Engine::Sequence SceneSwitcher::Switch() {
    co_await Engine::WaitSeconds(delay);
    onChange.Invoke();
    // The runtime loads at the start of the next frame in both cases, so this sequence is
    // never torn down while it runs; there is no separate background loading.
    runtime().LoadScene(nextScene);
}

void SceneSwitcher::Reflect(Engine::TypeBuilder<SceneSwitcher>& t) {
    t.Field("async", &SceneSwitcher::async).Field("delay", &SceneSwitcher::delay).Field("nextScene", &SceneSwitcher::nextScene);
}

}  // namespace TQ::Gameplay::Utils

ENGINE_TYPE(TQ::Gameplay::Utils::SceneSwitcher, "TQ.Gameplay.Utils.SceneSwitcher", Engine::Component);
