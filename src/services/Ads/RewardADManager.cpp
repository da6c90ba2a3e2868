/*
 * Settles each ad request either by spending tickets or by playing a rewarded ad. Requests arrive
 * through the requester events wired in Initialize or through the static CallReward, and both end
 * in Answer, which asks the wallet and passes the request to SpendTicket or WatchAd. The skip
 * panel's two actions lead to the same two methods, using the request that Answer last stored.
 * Callbacks handed out hold a weak pointer to the shared alive flag and do nothing once Destroy or
 * the destructor has cleared it.
 */
#include "services/Ads/RewardADManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "gameplay/Services/ScreensServices.h"
#include "services/Ads/AdsWork.h"

namespace TQ::SDK {

using LumeGames::LumeAds::AdRequest;
using LumeGames::LumeAds::AdsWork;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

RewardADManager::~RewardADManager() {
    *_alive = false;
    // Clears the pointer only when it still names this manager, so one that has since registered
    // itself stays reachable.
    if (_instance == this) _instance = nullptr;
}

void RewardADManager::Destroy() {
    *_alive = false;
    if (_instance == this) _instance = nullptr;
}

void RewardADManager::CallReward(const AdRequestPtr& request) {
    if (auto* broker = Instance()) broker->Answer(request);
    else Engine::Log::Error("RewardADManager: no broker for the request {}", request ? request->PlacementName : "");
}

int RewardADManager::RewardCount() { return Engine::Prefs::GetInt(RewardCountKey, 0); }

void RewardADManager::SetPanels(Gameplay::Services::IRewardLoadingPanel* loading, Gameplay::Services::IADSkipPanel* skip) {
    _loadingPanel = loading;
    _adSkipPanel = skip;
}

// Panels already given through SetPanels are kept; the UI lookup fills only those still null. A
// missing panel or system handler just skips the wiring that needs it.
void RewardADManager::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr) {
        if (!_loadingPanel) _loadingPanel = ui->GetElementByType<Gameplay::Services::IRewardLoadingPanel>();
        if (!_adSkipPanel) _adSkipPanel = ui->GetElementByType<Gameplay::Services::IADSkipPanel>();
    }
    std::weak_ptr<bool> alive = _alive;
    if (_adSkipPanel)
        _adSkipPanel->Initialize(
            [this, alive] {
                if (!alive.expired() && *alive.lock() && _currentRequest) SpendTicket(_currentRequest);
            },
            [this, alive] {
                if (!alive.expired() && *alive.lock() && _currentRequest) WatchAd(_currentRequest);
            });
    if (systems)
        for (auto* requester : SystemHandlerExtension::GetEntitiesOfType<IRewardADRequestable>(*systems))
            requester->OnRewardADRequest().Add([this, alive](const AdRequestPtr& request) {
                if (!alive.expired() && *alive.lock()) Answer(request);
            });
    // Registered last, so CallReward finds this manager only after its panels and requesters are
    // wired.
    _instance = this;
}

void RewardADManager::Answer(const AdRequestPtr& request) {
    if (!request) return;
    // Stored before the choice below, because the skip panel's actions carry no request and read
    // this one.
    _currentRequest = request;
    Wallet* wallet = Wallet::Instance();
    if (wallet && wallet->IsEnough(ResourceType::Advertise_skip, _skipPrice)) SpendTicket(request);
    else WatchAd(request);
}

// The tickets are taken before the reward runs. When the spend fails, the panel is hidden and the
// stored request stays in place.
void RewardADManager::SpendTicket(const AdRequestPtr& request) {
    Wallet* wallet = Wallet::Instance();
    // A ticket button pressed without tickets pays nothing.
    bool spent = wallet && wallet->Spend(ResourceType::Advertise_skip, _skipPrice);
    HideSkipPanel();
    if (!spent) return;
    request->OnReward();
    if (_currentRequest == request) _currentRequest.reset();
}

void RewardADManager::WatchAd(const AdRequestPtr& request) {
    HideSkipPanel();
    ShowLoading(true);
    // Cheat mode pays at once without asking for an ad, so neither the saved count nor
    // OnRewardShown changes.
    if (_cheatMode) {
        request->OnReward();
        ShowLoading(false);
        return;
    }
    AdsWork* ads = AdsWork::Manager();
    if (!ads) {
        Engine::Log::Error("RewardADManager: no ad orchestrator for {}", request->PlacementName);
        ShowLoading(false);
        return;
    }
    // The ad gets its own request under the same placement name. The handlers below pass only the
    // reward on to the caller's request.
    auto ad = std::make_shared<AdRequest>(request->PlacementName);
    std::weak_ptr<bool> alive = _alive;
    // The reward of this ad belongs to the request that asked for it, whatever came since.
    // An ad that outlives the scene (the orchestrator is kept) pays nothing: its requester
    // went with the scene.
    ad->OnReward.Add([this, alive, request] {
        if (alive.expired() || !*alive.lock()) return;
        request->OnReward();
        ShowLoading(false);
        // With 4 saved, this writes 5 and then announces the value read back from the preferences.
        int count = RewardCount() + 1;
        Engine::Prefs::SetInt(RewardCountKey, count);
        OnRewardShown(RewardCount());
    });
    // Added to both OnNotWaited and OnClose, so the loading panel also goes down when no reward
    // was earned.
    auto hide = [this, alive] {
        if (!alive.expired() && *alive.lock()) ShowLoading(false);
    };
    ad->OnNotWaited.Add(hide);
    ad->OnClose.Add(hide);
    ads->CallReward(ad);
}

void RewardADManager::ShowLoading(bool shown) {
    if (!_loadingPanel) return;
    if (shown) _loadingPanel->Show();
    else _loadingPanel->Hide();
}

void RewardADManager::HideSkipPanel() {
    if (_adSkipPanel) _adSkipPanel->Hide();
}

void RewardADManager::Reflect(Engine::TypeBuilder<RewardADManager>& t) {
    t.Field("_skipPrice", &RewardADManager::_skipPrice).Field("_cheatMode", &RewardADManager::_cheatMode);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::RewardADManager, "TQ.SDK.RewardADManager", IEntityComponentInit, IEntityComponentDestroy);
