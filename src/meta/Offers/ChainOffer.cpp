/*
 * Runs a chain of reward packs from loaded data to payout. Reflect fills the links, Initialize
 * finds the player country and binds the open button, and SetupPopUp builds one view per link when
 * the pop-up is created. A claim then takes two paths from the view: the claim callback pays the
 * rewards and reports the event, while the view's claimed event stores the new statuses. Statuses
 * live in the save store under a key computed from a link's rewards, so views are filled from
 * there. Store prices may arrive late; until then Update and OpenOfferPopUp retry them through
 * RefreshStorePrices.
 */
#include "meta/Offers/ChainOffer.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "meta/Offers/IInAppPurchases.h"
#include "screens/Offers/ChainOfferPopUp.h"
#include "screens/Rewards/RewardListPanel.h"

using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::Offers::IInAppPurchases;

namespace {
// May be null; the callers below check for it, so without a save store statuses read 0 and marks
// are dropped.
Game::SaveSystem::Core::SaveManager* Saves() { return TQ::Gameplay::SaveLoad::SaveLoad::Saves(); }
}  // namespace

// The result names the save slot, so changing a link's rewards also moves it to another stored
// status. Order of rewards does not matter. For example, currency 0 with mantissa 2.5 gives 0 + 2,
// currency 1 with mantissa 3.5 gives 1 + 4, and the identity is 7.
int ChainOfferData::ChainOfferLink::Identity() const {
    int sum = 0;
    // nearbyint rounds to even under the default rounding mode.
    for (const auto& r : Rewards) sum += int(r.ResourceType) + int(std::nearbyint(double(r.ResourceAmount.Number())));
    return sum;
}

// Identity 7 gives the key "ChainOffer7Status". Reading and both marks go through this one
// function, so they agree on the slot.
std::string ChainOfferData::KeyOf(int identity) { return Engine::Format::Apply(StatusKey, std::to_string(identity)); }

int ChainOfferData::ChainOfferLink::Status() const {
    auto* saves = Saves();
    return saves ? saves->Load<int>(KeyOf(Identity()), 0, saves->DefaultCacheSettings()) : 0;
}

void ChainOfferData::ChainOfferLink::MarkAsUnlocked() const {
    if (auto* saves = Saves()) saves->Save<int>(KeyOf(Identity()), 1, saves->DefaultCacheSettings());
}

// Writes over the 1 left by MarkAsUnlocked. HasUnclaimedRewards looks for exactly 1, so the link
// stops counting from here on.
void ChainOfferData::ChainOfferLink::MarkAsClaimed() const {
    if (auto* saves = Saves()) saves->Save<int>(KeyOf(Identity()), 2, saves->DefaultCacheSettings());
}

std::string ChainOfferData::ChainOfferLink::RewardText() const {
    std::string text;
    for (const auto& r : Rewards) text += Engine::Format::Apply("{0}{1}+", r.ResourceAmount.ToString(), r.ResourceIconCode);
    // Each reward appended a "+", so the last one is dropped: amounts 5 and 10 with the default
    // icon code read "5<SPRITE=0>+10<SPRITE=0>". The check is needed because pop_back on an empty
    // string is undefined, which a link without rewards would reach.
    if (!text.empty()) text.pop_back();
    return text;
}

std::string ChainOfferData::ChainOfferLink::GetIAPPriceAsString() const {
    if (!IsIAP()) return "Free";
    // This text stays in the log when there is no service to ask; otherwise GetProduct receives
    // the string to report its own reason.
    std::string error = "no purchase services";
    auto* purchases = IInAppPurchases::Current();
    std::optional<IInAppPurchases::Product> product;
    if (purchases) product = purchases->GetProduct(IAPToken, error);
    if (!product) {
        Engine::Log::Error(Engine::Format::Apply("Fail when loading iap product price! Token: {0}, error: {1}", IAPToken, error));
        // SetupPopUp and RefreshStorePrices compare against this marker to decide whether the
        // store button may be attached, so it must stay distinct from a real price.
        return UnreadablePrice;
    }
    return product->localizedPriceString + " " + product->isoCurrencyCode;
}

// Stored 0 reads as 1 for index 0 but stays 0 for index 1, and a stored 2 is returned unchanged
// for either. An index outside the chain reads as locked.
int ChainOfferData::StatusAt(int index) const {
    const ChainOfferLink* link = GetDataAtIndex(index);
    if (!link) return 0;
    const int stored = link->Status();
    // The first link is open from the start; it is stored once its claim changes it, so a
    // start alone writes nothing.
    return index == 0 && stored == 0 ? 1 : stored;
}

// Locked and claimed links do not count; only a link that can be claimed now does.
bool ChainOfferData::HasUnclaimedRewards() const {
    for (int i = 0; i < int(_chainOfOffers.size()); ++i)
        if (StatusAt(i) == 1) return true;
    return false;
}

// Returns null outside the chain, which callers use as their range check. The pointer goes into
// the vector, so it must not be kept across a reload of the links.
const ChainOfferData::ChainOfferLink* ChainOfferData::GetDataAtIndex(int index) const {
    if (index < 0 || index >= int(_chainOfOffers.size())) return nullptr;
    return &_chainOfOffers[size_t(index)];
}

ChainOfferData::~ChainOfferData() { ReleasePurchaseListeners(); }

// Runs at the start of each set-up and on destruction, so a rebuilt pop-up does not leave two
// listeners for one link. The ids are forgotten even when the service is already gone, since they
// mean nothing without it.
void ChainOfferData::ReleasePurchaseListeners() {
    if (auto* purchases = IInAppPurchases::Current())
        for (auto id : _purchaseListeners) purchases->OnPurchaseResult().Remove(id);
    _purchaseListeners.clear();
}

// The result is kept in _storeWired: false, without a service or a button, leaves the link to be
// tried again by RefreshStorePrices.
bool ChainOfferData::WireStoreLink(ChainOfferLinkView& view, const ChainOfferLink& link) {
    auto* purchases = IInAppPurchases::Current();
    auto* button = view.ButtonObject();
    if (!purchases || !button) return false;
    purchases->AttachIAPButton(*button, link.IAPToken);
    return true;
}

void ChainOfferData::ListenToPurchases(ChainOfferLinkView& view, const ChainOfferLink& link) {
    auto* purchases = IInAppPurchases::Current();
    if (!purchases) return;
    // The purchase result can arrive after the view is gone, so the listener holds the view weakly
    // and keeps its own copy of the token.
    Engine::WeakRef<ChainOfferLinkView> weak(&view);
    const std::string token = link.IAPToken;
    _purchaseListeners.push_back(purchases->OnPurchaseResult().Add([weak, token](const std::string& sku, bool success) {
        // Every store link hears every result, so each one filters for its own product.
        if (!success || sku != token) return;
        if (auto* v = weak.Get()) v->OnIAPPurchaseSucceeeded();
    }));
}

void ChainOfferData::RefreshStorePrices(ChainOfferPopUp& popUp) {
    // Cleared before the loop even if some price still fails, so Update does not repeat the
    // attempt, and its error log, every frame. A link that failed keeps its false entry and is
    // tried again when the pop-up is next opened.
    _pricesPending = false;
    // The first bound matters when SetupPopUp stopped early for want of a view, which leaves
    // _storeWired shorter than the chain.
    for (int i = 0; i < int(_storeWired.size()) && i < int(_chainOfOffers.size()); ++i) {
        const ChainOfferLink& link = _chainOfOffers[size_t(i)];
        ChainOfferLinkView* view = popUp.GetViewInUse(i);
        // Free links have nothing to read, wired ones must not be attached twice, and a link
        // without a view has no button to change.
        if (!link.IsIAP() || _storeWired[size_t(i)] || !view) continue;
        const std::string buttonText = link.GetIAPPriceAsString();
        if (buttonText == UnreadablePrice) continue;
        view->SetClaimButtonStyle(true, buttonText);
        _storeWired[size_t(i)] = WireStoreLink(*view, link);
    }
}

void ChainOfferData::SetupPopUp(ChainOfferPopUp& popUp, std::function<void(int)> claimAttempt) {
    // Both lists describe the previous pop-up and must be emptied first: _storeWired is indexed by
    // link, so old entries would shift the new ones.
    ReleasePurchaseListeners();
    _storeWired.clear();
    // The pop-up is built before the store has initialised at a start: its prices are read
    // once the store is ready or the pop-up opens, so a start reports no failure.
    auto* purchases = IInAppPurchases::Current();
    const bool storeReady = purchases && purchases->StoreReady();
    _pricesPending = false;
    // One shared copy serves the callbacks of all links, so the function lives as long as any view
    // still holds it.
    auto attempt = std::make_shared<std::function<void(int)>>(std::move(claimAttempt));
    ChainOfferLinkView* previous = nullptr;
    for (int i = 0; i < int(_chainOfOffers.size()); ++i) {
        const ChainOfferLink& link = _chainOfOffers[size_t(i)];
        ChainOfferLinkView* view = popUp.AddNewOffer();
        if (!view) break;
        view->SetRewardText(link.RewardText());
        // A deferred link shows the placeholder without asking the store, which avoids an error
        // log. Free links are never deferred. One deferred link is enough to set _pricesPending
        // for the whole chain.
        const bool deferred = link.IsIAP() && !storeReady;
        _pricesPending = _pricesPending || deferred;
        const std::string buttonText = deferred ? std::string(UnreadablePrice) : link.GetIAPPriceAsString();
        view->SetClaimButtonStyle(link.IsIAP(), buttonText);
        // An entry is pushed for free links too, as false, to keep positions equal to link
        // indices. The order of the conditions matters: the button is attached only after a
        // readable price.
        _storeWired.push_back(link.IsIAP() && buttonText != UnreadablePrice && WireStoreLink(*view, link));
        // Results are heard even while the price is unreadable: a purchase the store delivers
        // again at a start, before the prices are known, still claims its link.
        if (link.IsIAP()) ListenToPurchases(*view, link);
        view->SetClaimCallback([attempt, i] {
            if (*attempt) (*attempt)(i);
        });
        // Only the status is stored here; paying the rewards is left to the claim callback above.
        view->OnOfferClaimed.Add([this, i](ChainOfferLinkView*) {
            Engine::Log::Message(std::to_string(i) + " offer claimed");
            if (auto* l = GetDataAtIndex(i)) l->MarkAsClaimed();
        });
        // Link i is unlocked by the claim of the link before it: claiming link 0 stores 2 for link
        // 0 and 1 for link 1. The last link has no successor to unlock.
        if (previous)
            previous->OnOfferClaimed.Add([this, i](ChainOfferLinkView*) {
                if (auto* l = GetDataAtIndex(i)) l->MarkAsUnlocked();
            });
        view->SetStatus(StatusAt(i));
        previous = view;
    }
}

// Pays and shows the rewards but does not touch the status, so calling it twice pays twice; the
// views' claimed event does the marking. An unknown index pays nothing, and a null panel only
// skips the display.
void ChainOfferData::ClaimOffer(int index, TQ::UI::RewardListPanel* rewardListPanel) const {
    const ChainOfferLink* link = GetDataAtIndex(index);
    if (!link) return;
    std::vector<TQ::UI::RewardData> rows;
    for (const auto& reward : link->Rewards) {
        if (auto* wallet = Wallet::Instance()) wallet->Add(reward.ResourceType, reward.ResourceAmount);
        TQ::UI::RewardData row;
        row.Icon = reward.ResourceIcon;
        row.Text = reward.ResourceAmount.ToString();
        row.IsPossibleToTake = true;
        rows.push_back(std::move(row));
    }
    if (rewardListPanel) {
        rewardListPanel->GenerateRewards(rows);
        rewardListPanel->Show();
    }
}

void ChainOffer::SetOpenButton(Engine::Button* button, Engine::GameObject* attentionMark) {
    _openButton = Engine::Ref<Engine::Button>(button);
    _showButtonAttentionMark = Engine::Ref<Engine::GameObject>(attentionMark);
}

// The limit itself is not enough: with RegionsToShow at 6, six regions give false and seven give
// true. Without a player country the answer is false.
bool ChainOffer::EnoughRegions() const { return _playerCountry && int(_playerCountry->Regions().size()) > RegionsToShow; }

void ChainOffer::SetButtonShown(bool shown) {
    if (auto* b = _openButton.Get()) b->gameObject()->SetActive(shown);
}

void ChainOffer::OnCreatePopUp(TQ::UI::OfferPopUp& popUp) {
    auto* chain = dynamic_cast<ChainOfferPopUp*>(&popUp);
    if (!chain) {
        Engine::Log::Error("The chain offer's pop-up is no ChainOfferPopUp");
        return;
    }
    // The pop-up may outlive this offer, so the callback checks the weak pointer before it uses
    // this.
    std::weak_ptr<bool> alive = _alive;
    _data.SetupPopUp(*chain, [this, alive](int index) {
        if (!alive.expired()) ClaimOffer(index);
    });
}

void ChainOffer::Initialize(EntitySystem& system) {
    // Reset first, so a repeated initialisation does not keep pointers from an earlier system when
    // a lookup finds nothing.
    _playerCountryHandler = nullptr;
    _rewardListPanel = nullptr;
    if (SystemHandler* systems = system.Systems()) {
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _rewardListPanel = ui->GetElementByType<TQ::UI::RewardListPanel>();
    }
    _playerCountry = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    // _boundButton remembers which button already has the handler; without it a second Initialize
    // would make one click open the offer twice.
    if (auto* b = _openButton.Get(); b && b != _boundButton) {
        _boundButton = b;
        std::weak_ptr<bool> alive = _alive;
        b->onClick.Add([this, alive] {
            if (!alive.expired()) OpenOfferPopUp();
        });
    }
    SetButtonShown(EnoughRegions());
    if (!_playerCountry && _playerCountryHandler) {
        auto* handler = _playerCountryHandler;
        // The id is known only once Add has returned, yet the callback needs it to remove itself,
        // so both share this holder.
        auto listener = std::make_shared<Engine::ListenerId>(0);
        std::weak_ptr<bool> alive = _alive;
        *listener = handler->OnPlayerCountrySelected().Add([this, alive, handler, listener](const std::shared_ptr<ICountry>& country) {
            handler->OnPlayerCountrySelected().Remove(*listener);
            if (alive.expired()) return;
            _playerCountry = country;
            if (EnoughRegions()) SetButtonShown(true);
        });
    }
    if (auto* mark = _showButtonAttentionMark.Get()) mark->SetActive(_data.HasUnclaimedRewards());
}

// Shows the button when the region count grows past the limit but does not hide it again if
// regions are lost. Prices are checked each frame only while pending, and stay pending until both
// the store is ready and the pop-up exists.
void ChainOffer::Update(float, EntitySystem&) {
    auto* b = _openButton.Get();
    if (b && !b->gameObject()->ActiveSelf() && EnoughRegions()) SetButtonShown(true);
    if (_data.PricesPending())
        if (auto* purchases = IInAppPurchases::Current(); purchases && purchases->StoreReady())
            if (auto* chain = dynamic_cast<ChainOfferPopUp*>(_offerObject)) _data.RefreshStorePrices(*chain);
}

// A click does nothing before the pop-up is made or while it is already visible, so no second
// opening event is sent.
void ChainOffer::OpenOfferPopUp() {
    if (!_offerObject || _offerObject->gameObject()->ActiveInHierarchy()) return;
    // The store may have come up after the pop-up was made.
    if (auto* chain = dynamic_cast<ChainOfferPopUp*>(_offerObject)) _data.RefreshStorePrices(*chain);
    TryRequestOffer(*this, false);
    _analytics.Invoke("chain_offer_opened", {});
}

// The index is checked before paying, so a bad one sends no event either. Claiming the third link,
// free, with eight regions held reports "free", 2, 8.
void ChainOffer::ClaimOffer(int index) {
    const auto* link = _data.GetDataAtIndex(index);
    if (!link) return;
    _data.ClaimOffer(index, _rewardListPanel);
    const int regions = _playerCountry ? int(_playerCountry->Regions().size()) : 0;
    _analytics.Invoke("chain_offer_claimed", {Engine::Json(link->IsIAP() ? "iap" : "free"), Engine::Json(index), Engine::Json(regions)});
}

void ChainOffer::Reflect(Engine::TypeBuilder<ChainOffer>& t) {
    t.Field("_openButton", &ChainOffer::_openButton).Field("_showButtonAttentionMark", &ChainOffer::_showButtonAttentionMark);
    // Missing or wrongly shaped data returns before the clear and leaves the current links alone,
    // while an empty array empties the chain. A link without "IAPToken" gets an empty token and is
    // therefore free.
    t.Custom([](ChainOffer& offer, const Engine::Json& j) {
        auto data = j.find("_data");
        if (data == j.end() || !data->is_object()) return;
        auto links = data->find("_chainOfOffers");
        if (links == data->end() || !links->is_array()) return;
        offer._data._chainOfOffers.clear();
        for (const auto& l : *links) {
            ChainOfferData::ChainOfferLink link;
            link.IAPToken = l.value("IAPToken", std::string());
            if (auto r = l.find("Rewards"); r != l.end() && r->is_array())
                for (const auto& p : *r) {
                    ChainOfferData::ChainOfferLinkReward reward;
                    reward.ResourceType = ResourceType(p.value("ResourceType", 0));
                    if (auto m = p.find("ResourceAmount"); m != p.end()) {
                        // An amount may be a plain number or BigNumber's own JSON form; without
                        // the key it keeps its default.
                        if (m->is_number()) reward.ResourceAmount = BigNumber(m->get<float>());
                        else reward.ResourceAmount = m->get<BigNumber>();
                    }
                    reward.ResourceIcon = p.value("ResourceIcon", Engine::SpritePtr());
                    reward.ResourceIconCode = p.value("ResourceIconCode", std::string("<SPRITE=0>"));
                    link.Rewards.push_back(std::move(reward));
                }
            offer._data._chainOfOffers.push_back(std::move(link));
        }
    });
}

ENGINE_TYPE(ChainOffer, "ChainOffer", TQ::Offers::OfferBase, IEntityComponentInit, IEntityComponentUpdate,
            TQ::Analytics::IAnalyticEventsTracker);
