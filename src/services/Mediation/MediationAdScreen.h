#pragma once
// Draws the mediation's ads: a full-screen "Advertisement" panel while an interstitial or a
// rewarded ad is on screen (its kind, its placement, the seconds of watch time left, a close
// button that closes it), and the banner strip while the banner is loaded and shown.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Label;
class MediationAd;
}  // namespace Engine

namespace TQ::SDK {

class MediationComp;

class MediationAdScreen : public Engine::Component {
public:
    MediationAdScreen() = default;

    // The seconds on screen, rounded up.
    static int ShownSeconds(double remaining);

    bool IsShown() const;
    bool BannerShown() const;
    // The ad on screen, or null.
    const std::shared_ptr<Engine::MediationAd>& Shown() const { return _shown; }
    // Tests: the wrapper to draw; the running one by default.
    void SetMediation(MediationComp* mediation) { _mediation = mediation; }

    // Draws what the mediation shows now (every frame).
    void Refresh();

    void Awake() override;
    void LateUpdate() override { Refresh(); }

    static void Reflect(Engine::TypeBuilder<MediationAdScreen>& t);

private:
    MediationComp* Mediation() const;

    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Label> _kindText;
    Engine::Ref<Engine::Label> _placementText;
    Engine::Ref<Engine::Label> _countdownText;
    Engine::Ref<Engine::Button> _closeButton;
    Engine::Ref<Engine::GameObject> _bannerStrip;
    MediationComp* _mediation = nullptr;
    std::shared_ptr<Engine::MediationAd> _shown;
    int _shownSeconds = -1;
};

}  // namespace TQ::SDK
