#pragma once
// A developer build's ad-readiness light: after each frame's updates its icon is pure green
// while the orchestrator has an ad of its kind loaded, red otherwise.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Image;
}

namespace Vostrand {

class AdsLoadedObserver : public Engine::Component {
public:
    enum class ADTYPE { Inter = 0, Rewarded = 1 };

    AdsLoadedObserver() = default;

    void LateUpdate() override;

    static void Reflect(Engine::TypeBuilder<AdsLoadedObserver>& t);

private:
    Engine::Ref<Engine::Image> _icon;
    ADTYPE _type = ADTYPE::Inter;
};

}  // namespace Vostrand
