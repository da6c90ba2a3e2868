#pragma once
// The game's ad orchestrator: every rewarded and interstitial advertisement is asked for
// here with an AdRequest, whatever service stands behind the five ad interfaces found on
// the same object. It can let one kind stand in for the other (cross-ad), put up a waiting
// screen and retry when the ad loads (long load), and switch the banner.
//
// One orchestrator lives at a time (Manager()); it keeps its object across scene loads, and
// a second one that starts while it lives destroys its own object. At most one request is
// held; a new request replaces the held one, and the replaced one hears nothing more from
// the orchestrator (the service that shows it may still answer it).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gameplay/Services/AdRequest.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace LumeGames::LumeAds {

class IAdAdapter;
class IAdAnalytic;
class IAdBanner;
class IAdInterstitial;
class IAdRewarded;

class AdsWork : public Engine::Component {
public:
    static constexpr float LateInitDelay = 0.66f;
    // Switches of the service's debug builds; never on here.
    static constexpr bool DebugNotAd = false;
    static constexpr bool Debug_InterstitialNotLoad = false;
    static constexpr bool Debug_RewardNotLoad = false;

    AdsWork() = default;

    // The live orchestrator, or null.
    static AdsWork* Manager() { return _manager.Get(); }

    // Queries
    bool IsInitialized() const { return _initialized; }
    // An interstitial is loaded, or a rewarded ad may stand in for it.
    bool IsInterstitialLoaded();
    // A rewarded ad is loaded, or an interstitial may stand in for it.
    bool IsRewardLoaded();
    const AdRequestPtr& CurrentRequest() const { return _currentRequest; }
    Engine::GameObject* LoadingScreen() const { return _loadingScreen.Get(); }

    // Requests: the outcome comes back through the request's actions only.
    void CallInterstitial(const AdRequestPtr& request);
    void CallReward(const AdRequestPtr& request);
    void SetBannerStatus(bool show);
    // The player dismissed the waiting screen: the held request gives up.
    void CloseLoading();
    // Binds the services beside the orchestrator; runs once.
    void Init();

    // Switches (scene data; tests set them).
    bool LateInit = false;
    bool UseInterstitial = true;
    bool UseRewarded = true;
    bool UseBanner = false;
    bool AllowCrossAd = false;
    bool AllowInterstitialLongLoad = false;
    bool AllowRewadedLongLoad = false;

    void Start() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<AdsWork>& t);

private:
    // Holding a second request without dropping the first is a programming error.
    void SetCurrentRequest(const AdRequestPtr& request);
    void DropRequest() { _currentRequest.reset(); }
    // Drops any held request, holds this one and lets its close drop it again.
    void Hold(const AdRequestPtr& request, const char* call);
    void ShowLoading(bool shown);
    void ReportAvailable(int type, const AdRequestPtr& request);

    bool _autoInit = true;
    Engine::Ref<Engine::GameObject> _loadingScreen;
    // The waiting screen's close control; it calls CloseLoading.
    Engine::Ref<Engine::Button> _loadingCloseButton;
    bool _initialized = false;
    AdRequestPtr _currentRequest;
    IAdAdapter* _adapter = nullptr;
    IAdInterstitial* _interstitial = nullptr;
    IAdRewarded* _rewarded = nullptr;
    IAdBanner* _banner = nullptr;
    IAdAnalytic* _analytic = nullptr;

    static inline Engine::WeakRef<AdsWork> _manager;
};

}  // namespace LumeGames::LumeAds
