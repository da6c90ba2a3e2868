#pragma once
// Fixed-amount offline income entries, each filling over its own time from its last claim
// (stored per currency and amount). The HUD button opens the list; every full entry is
// claimed on its own or all at once. The button's attention mark shows while an entry is full.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"
#include "meta/Offers/OfferBase.h"

class OfflineIncomePopUp;
namespace Engine {
class Button;
}
namespace TQ::Gameplay::Controllers {
class PlayerCountryHandler;
}
namespace TQ::UI {
class RewardListPanel;
}

struct OfflineIncome {
    TQ::Gameplay::Currency::ResourceType ResourceType = TQ::Gameplay::Currency::ResourceType::Soft;
    float MaxIncome = 10;
    float MaxIncomeTimeInMinutes = 60;
    Engine::SpritePtr CurrencyIcon;

    virtual ~OfflineIncome() = default;
    virtual float GetPrizeAmount() const { return MaxIncome; }
    // "OfflineIncome_Soft_10", "OfflineIncome_Soft_2.5".
    std::string Key() const;
};

class OfflineIncomeData {
public:
    std::vector<OfflineIncome> _offlineIncomes;
    const OfflineIncome* SelectedEntry = nullptr;
    // Fill starts of the entries in order, read by SetupPopUp and kept as claims move them.
    std::vector<Engine::TimePoint> _fillStarts;

    // Reads or starts each entry's fill, adds its row, refreshes the claim-all button.
    void SetupPopUp(OfflineIncomePopUp& popUp);
    // Pays the entry, restarts its fill now and lists the reward.
    void ClaimEntry(const OfflineIncome& entry, TQ::UI::RewardListPanel* rewardListPanel);
    // The stored fill start, or now (stored) when there is none or it cannot be read.
    static Engine::TimePoint LoadFillStart(const OfflineIncome& entry);
    static void StoreFillStart(const OfflineIncome& entry, Engine::TimePoint at);
    // Whether an entry's fill time has passed since its start.
    bool AnyFull() const;
};

class OfflineIncomeOffer : public TQ::Offers::OfferBase,
                           public IEntityComponentInit,
                           public IEntityComponentUpdate,
                           public TQ::Analytics::IAnalyticEventsTracker {
public:
    std::string Name() const override { return "OfflineIncomeOffer"; }
    OfflineIncomeData& Data() { return _data; }
    Engine::GameObject* AttentionMark() const { return _showButtonAttentionMark.Get(); }
    // Set-up from code (tests): the HUD button and its mark.
    void SetOpenButton(Engine::Button* button, Engine::GameObject* attentionMark) {
        _openButton = button;
        _showButtonAttentionMark = attentionMark;
    }

    void Initialize(EntitySystem& system) override;
    void Update(float dt, EntitySystem& system) override;
    void OpenOfferPopUp();
    bool TryApproveOffer() override;
    bool TryRejectOffer() override { return true; }
    // The attention mark follows whether an entry is full.
    void UpdateAttentionMark();

    AnalyticEvent& OnAnaliticsEventSendingRequested() override { return _analytics; }

    static void Reflect(Engine::TypeBuilder<OfflineIncomeOffer>& t);

protected:
    void OnCreatePopUp(TQ::UI::OfferPopUp& popUp) override;

private:
    OfflineIncomeData _data;
    Engine::Ref<Engine::Button> _openButton;
    Engine::Ref<Engine::GameObject> _showButtonAttentionMark;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    AnalyticEvent _analytics;
    float _sinceCheck = 0;
};
