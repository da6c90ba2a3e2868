#pragma once
// The game scene's banner binding: at start it asks the orchestrator for the banner
// (AdsWork.SetBannerStatus), unless the player owns the ad removal; buying the ad removal
// hides it at once.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace TQ::SDK {

class BannerStatusBinding : public Engine::Component {
public:
    BannerStatusBinding() = default;

    // Shows or hides the banner as the ad removal allows.
    void Apply();

    void Start() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<BannerStatusBinding>& t);

private:
    bool _showAtStart = true;
    Engine::ListenerId _purchaseListener = 0;
};

}  // namespace TQ::SDK
