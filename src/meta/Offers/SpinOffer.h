#pragma once
// The daily wheel of fortune: a fixed number of spins each calendar day, the first free and
// every further one for a rewarded ad, the n-th spin of the day paying its slot's prize n
// times. One slot may carry a hat while explored hats are left to unlock. Opened from a HUD
// button shown above four regions.
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"
#include "meta/Offers/OfferBase.h"
#include "world/Countries/ICountry.h"

class SpinPopUp;

namespace Engine {
class Button;
}
namespace TQ::Gameplay::Controllers {
class IncomeHandler;
class PlayerCountryHandler;
}  // namespace TQ::Gameplay::Controllers
namespace TQ::Gameplay::Services {
class ISkinShop;
}
namespace TQ::UI {
class RewardListPanel;
}

class SpinOfferData {
public:
    struct SpinOfferReward {
        Engine::SpritePtr Icon;
        TQ::Gameplay::Currency::ResourceType ResourceType = TQ::Gameplay::Currency::ResourceType::Soft;
        int RewardAmountMultiplier = 0;
        int Chance = 1;
    };

    std::vector<SpinOfferReward> _commonRewards;
    Engine::SpritePtr _skinIcon;

    // Soft currency: that many seconds of income; any other currency: the multiplier itself.
    static TQ::Gameplay::Base::BigNumber Prize(const SpinOfferReward& reward, const TQ::Gameplay::Controllers::IncomeHandler* income);
    // "30s" for soft currency, "2" otherwise.
    static std::string Label(const SpinOfferReward& reward);
    // The slot a draw r in [0, sum of chances) picks: the first whose running sum exceeds r.
    int IndexForDraw(int r) const;
    int ChanceSum() const;
    // The weighted draw; a uniform slot when every chance is 0.
    int GetRandomRewardIndex(Engine::Random& random) const;
};

class SpinOffer : public TQ::Offers::OfferBase,
                  public IEntityComponentInit,
                  public IEntityComponentUpdate,
                  public TQ::SDK::IRewardADRequestable,
                  public TQ::Offers::IOfferInterrupter,
                  public TQ::Analytics::IAnalyticEventsTracker {
public:
    static constexpr const char* Placement = "spin_offer";
    static constexpr const char* LastActivityKey = "SpinsOffer-LastActivity";
    static constexpr const char* SpinsLeftKey = "SpinsOffer-spins-left";
    static constexpr int RegionsToShow = 4;

    std::string Name() const override { return "SpinOffer"; }
    SpinOfferData& Data() { return _data; }
    int SpinsLeft() const { return _spinsLeft; }
    int SpinsPerDay() const { return _spinsCount; }
    // The next spin's multiplier.
    int SpinRewardMultiplicator() const { return _spinsCount - _spinsLeft + 1; }
    // The slot turned into the hat prize at this start, -1 when none.
    int SkinSlot() const { return _skinSlot; }
    Engine::Button* OpenButton() const;
    Engine::GameObject* AttentionMark() const { return _showButtonAttentionMark.Get(); }
    void SetOpenButton(Engine::Button* button, Engine::GameObject* attentionMark);
    void SetRandom(Engine::Random* random) { _random = random; }
    void SetFreeSpinsDebug(bool on) { _freeSpinsDEBUG = on; }

    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    // The open button's action.
    void Open();
    // The spin button's action.
    void TryStartSpin();
    bool TryApproveOffer() override { return true; }
    bool TryRejectOffer() override;

    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    Engine::Event<std::type_index>& OnInterruptOfferByType() override { return _onInterrupt; }
    AnalyticEvent& OnAnaliticsEventSendingRequested() override { return _analytics; }

    static void Reflect(Engine::TypeBuilder<SpinOffer>& t);

protected:
    void OnCreatePopUp(TQ::UI::OfferPopUp& popUp) override;

private:
    SpinPopUp* View() const;
    bool EnoughRegions() const;
    void Spin(bool count);
    void StoreSpinsLeft();
    void OnSpinEnded(int slot);
    void ShowSpinsLeft();
    void PlaySound(const std::string& key) const;

    int _spinsCount = 5;
    SpinOfferData _data;
    Engine::Ref<Engine::Button> _openOfferButton;
    Engine::Ref<Engine::GameObject> _showButtonAttentionMark;
    bool _freeSpinsDEBUG = false;
    std::string _openOfferKey, _musicKey, _closeOfferKey, _startSpinKey, _pointedSegmentChangedKey, _spinEndKey;

    int _spinsLeft = 5;
    int _skinSlot = -1;
    Engine::Button* _boundButton = nullptr;
    TQ::Gameplay::Controllers::IncomeHandler* _incomeHandler = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    std::shared_ptr<ICountry> _playerCountry;
    TQ::Gameplay::Services::ISkinShop* _shop = nullptr;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    Engine::ListenerId _listClosedListener = 0;
    bool _listeningToList = false;
    Engine::Random* _random = nullptr;
    RewardADRequestEvent _onRewardADRequest;
    Engine::Event<std::type_index> _onInterrupt;
    AnalyticEvent _analytics;
};
