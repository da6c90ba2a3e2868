#pragma once
// The offline income entries: rows that fill over real time, each claimed by its button, all
// full ones at once by the claim-all button. A row's first claim runs, in order, the offer's
// claim action, the queue's approve action and the claim-all refresh.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Template.h"
#include "engine/sequences/Sequence.h"
#include "engine/ui/Sprite.h"
#include "screens/Offers/OfferPopUp.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

class OfflineIncomeEntryView : public Engine::Component {
public:
    using ValueFunction = std::function<float()>;
    using Action = std::function<void()>;

    // The remaining time of a row filling over T minutes at fill f; empty once nothing remains.
    static std::string TimeText(float fillMinutes, float fill);

    bool IsReadyToBeClaimed() const;
    float Fill() const;
    Engine::Button* ClaimButton() const;

    void SetIcon(const Engine::SpritePtr& sprite);
    void SetPrizeAmountCallback(ValueFunction prize);
    void SetProgressCallback(ValueFunction progress, float fillMinutes);
    void SetClaimCallback(Action claim);
    void SetClaimButtonSystemCallback(Action callback) { _claimButtonSystemCallback = std::move(callback); }
    void ClaimEntry();
    void EmulateButtonClick();
    // Fill, button and labels again from the functions that are still set.
    void Refresh();

    void Awake() override;
    void OnEnable() override { Refresh(); }
    static void Reflect(Engine::TypeBuilder<OfflineIncomeEntryView>& t);

private:
    void UpdateProgressText();
    void Localize(const std::string& key);

    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Label> _prizeAmount;
    Engine::Ref<Engine::Button> _claimButton;
    Engine::Ref<Engine::Image> _entryProgressFill;
    Engine::Ref<Engine::Label> _entryProgressText;
    std::string _prizeAmountFormat = "{0}";
    std::string _entryProgressFormat = "{0}";
    std::string _readyLocalizationKey = "[ReadyToClaim]";
    std::string _claimedLocalizationKey = "[Claimed]";
    std::string _claimInLocalizationKey = "[ClaimIn]";
    Action _claimButtonSystemCallback;
    ValueFunction _calculateProgress;
    ValueFunction _getEntryPrizeAmount;
    float _fillEntryTimeInMinutes = 0;
    float _fill = 0;
    Engine::SequenceId _lookUp = 0;
};

class OfflineIncomePopUp : public TQ::UI::OfferPopUp {
public:
    using Action = OfflineIncomeEntryView::Action;

    const std::vector<OfflineIncomeEntryView*>& Entries() const { return _entries; }
    Engine::Button* ClaimAllButton() const;

    void AddEntry(Action claim, OfflineIncomeEntryView::ValueFunction prize, const Engine::SpritePtr& icon, Engine::TimePoint start,
                  Engine::TimePoint end, bool refreshClaimAll);
    void UpdateClaimAllButton();
    void ClaimAllReadyEntries();
    void SetUpCallbacks(Callback approve, Callback reject) override;
    void ForceApprove() override;

    void Awake() override;
    void OnEnable() override { UpdateClaimAllButton(); }
    static void Reflect(Engine::TypeBuilder<OfflineIncomePopUp>& t);

private:
    // A switched-off row inside the pop-up that every row is copied from.
    Engine::Ref<Engine::GameObject> _entryPrefab;
    Engine::Ref<Engine::RectTransform> _entriesParent;
    Engine::Ref<Engine::Button> _claimAllButton;
    std::vector<OfflineIncomeEntryView*> _entries;
};
