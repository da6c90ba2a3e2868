#pragma once
// The game scene's guard: woken without an ad orchestrator (the game scene opened on its
// own), it loads the start-up scene, which builds the platform services first.
#include "engine/scene/Component.h"

namespace Vostrand {

class AdsWorkExistanceObserver : public Engine::Component {
public:
    static constexpr int StartupSceneIndex = 0;

    AdsWorkExistanceObserver() = default;
    void Awake() override;
};

}  // namespace Vostrand
