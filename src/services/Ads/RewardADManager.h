#pragma once
// The one way to pay a reward for an advertisement. Every requester of the scene's entity
// hosts (IRewardADRequestable) is answered here: with the skip price in ad-skip tickets when
// the wallet holds them, otherwise with a rewarded ad from the orchestrator behind the
// reward loading panel. A reward runs only when earned, and always the reward of the request
// that asked for that ad. Rewarded ads that paid out are counted in the preference
// "rewardADS" and announced through OnRewardShown.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentDestroy.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/Economy/Base/BigNumber.h"
#include "gameplay/Services/AdRequest.h"

namespace TQ::Gameplay::Services {
class IADSkipPanel;
class IRewardLoadingPanel;
}  // namespace TQ::Gameplay::Services

namespace TQ::SDK {

class RewardADManager : public Engine::Object, public IEntityComponentInit, public IEntityComponentDestroy {
public:
    static constexpr const char* RewardCountKey = "rewardADS";
    using AdRequestPtr = LumeGames::LumeAds::AdRequestPtr;

    RewardADManager() = default;
    ~RewardADManager() override;

    // The broker of the running scene, or null.
    static RewardADManager* Instance() { return _instance; }
    // Answers a request through the instance as if a requester had raised it.
    static void CallReward(const AdRequestPtr& request);
    // Rewarded ads that paid out so far.
    static int RewardCount();

    // Queries
    const Gameplay::Base::BigNumber& SkipPrice() const { return _skipPrice; }
    const AdRequestPtr& CurrentRequest() const { return _currentRequest; }
    bool CheatMode() const { return _cheatMode; }

    // Changes
    void Answer(const AdRequestPtr& request);
    void SetCheatMode(bool on) { _cheatMode = on; }
    // Tests: panels outside a scene's UI.
    void SetPanels(Gameplay::Services::IRewardLoadingPanel* loading, Gameplay::Services::IADSkipPanel* skip);

    void Initialize(EntitySystem& system) override;
    void Destroy() override;

    // The running count after each rewarded ad that paid out.
    Engine::Event<int> OnRewardShown;

    static void Reflect(Engine::TypeBuilder<RewardADManager>& t);

private:
    void SpendTicket(const AdRequestPtr& request);
    void WatchAd(const AdRequestPtr& request);
    void ShowLoading(bool shown);
    void HideSkipPanel();

    Gameplay::Base::BigNumber _skipPrice{1.0f};
    Gameplay::Services::IADSkipPanel* _adSkipPanel = nullptr;
    Gameplay::Services::IRewardLoadingPanel* _loadingPanel = nullptr;
    AdRequestPtr _currentRequest;
    bool _cheatMode = false;
    // Read by the actions handed to the orchestrator and the requesters, which may outlive it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    static inline RewardADManager* _instance = nullptr;
};

}  // namespace TQ::SDK
