/*
 * Runs a chain of ad-paid rewards from saved progress to payout. Initialize finds the handlers,
 * lets SetupPopUp build the link views and start a new day's chain, then decides whether the show
 * button appears. Pressing a link only records its index; approving sends the ad request, and its
 * reward callback has ClaimSelectedReward save the progress, pay the wallet and show the reward
 * list. Update and a one-time country listener bring the button up later if the player had too few
 * regions at first.
 */
#include "meta/Offers/RewardsChainOffer.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "meta/Offers/DailyDate.h"
#include "screens/Offers/RewardsChainPopUp.h"
#include "screens/Rewards/RewardListPanel.h"

using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {
Game::SaveSystem::Core::SaveManager* Saves() { return TQ::Gameplay::SaveLoad::SaveLoad::Saves(); }
}  // namespace

// The saved number is both the count of claimed links and the index of the next one; a value equal
// to the chain's length means that all are claimed.
int RewardsChainData::ActiveReward() {
    auto* saves = Saves();
    return saves ? saves->Load<int>(ActiveRewardKey, 0, saves->DefaultCacheSettings()) : 0;
}

BigNumber RewardsChainData::Amount(const RewardChainLinkPiece& piece, const TQ::Gameplay::Controllers::IncomeHandler* income) {
    if (piece.ResourceType != ResourceType::Soft) return piece.ResourceMultiplicator;
    // Without an income handler a soft piece yields a default BigNumber instead of failing.
    return income ? piece.ResourceMultiplicator * income->Income() : BigNumber();
}

// Each piece ends with a line break, the last one too: amounts 50 and 3 give "50", the icon code
// and a break, then "+3", its icon code and a break.
std::string RewardsChainData::LinkText(const RewardChainLink& link, const TQ::Gameplay::Controllers::IncomeHandler* income) {
    std::string text;
    for (size_t i = 0; i < link.Rewards.size(); ++i) {
        if (i > 0) text += "+";
        text += Engine::Format::Apply("{0}{1}", Amount(link.Rewards[i], income).ToString(), link.Rewards[i].ResourceIconCode) + "\n";
    }
    return text;
}

void RewardsChainData::SetupPopUp(RewardsChainPopUp& popUp, const TQ::Gameplay::Controllers::IncomeHandler* income,
                                  bool& lastChainLinkClaimed) {
    auto* saves = Saves();
    int active = ActiveReward();
    const std::string stored = saves ? saves->Load<std::string>(LastActivityKey, "", saves->DefaultCacheSettings()) : std::string();
    const auto date = TQ::Offers::ParseLocalDate(stored);
    const std::string today = TQ::Offers::TodayLocalDate();
    // A date that cannot be parsed leaves an empty value, which differs from today's string, so
    // the chain then restarts as it does on a new day.
    if (!date) Engine::Log::Message("RewardsChainLastActivity is not a valid date");
    // The date is that of the last claim: an index of another day counts as 0. Nothing is
    // written while nothing changes, so a start leaves the save as it was.
    if (date != today) {
        active = 0;
        if (saves && ActiveReward() != 0) saves->Save<int>(ActiveRewardKey, 0, saves->DefaultCacheSettings());
        if (date) Engine::Log::Message("RewardsChainLastActivity updated");
    }
    for (int i = 0; i < int(_chainOfRewards.size()); ++i) {
        RewardsChainLinkView* view = popUp.CreateNewLink();
        if (!view) break;
        const RewardChainLink& link = _chainOfRewards[size_t(i)];
        view->SetRewardText(LinkText(link, income));
        view->SetIcon(link.Icon);
        // The index is captured by value, so each view reports its own link. The click pays
        // nothing; the claim waits for the ad's reward.
        view->AddClaimCallback([this, i] { SelectedRewardLinkIndex = i; });
        // Links before the active one get 2, the active one 1 and later ones 0: with three links
        // and one claimed the statuses are 2, 1, 0.
        view->SetStatus(i < active ? 2 : i == active ? 1 : 0);
    }
    lastChainLinkClaimed = active >= int(_chainOfRewards.size());
}

// Writes the texts anew because soft amounts depend on the income, which may have changed since
// SetupPopUp. Views are addressed by their position in the chain, so the order must match the one
// in which they were created.
void RewardsChainData::UpdateRewards(RewardsChainPopUp& popUp, const TQ::Gameplay::Controllers::IncomeHandler* income) {
    for (int i = 0; i < int(_chainOfRewards.size()); ++i) popUp.UpdateReward(i, LinkText(_chainOfRewards[size_t(i)], income));
}

bool RewardsChainData::ClaimSelectedReward(RewardsChainPopUp& popUp, TQ::UI::RewardListPanel* rewardList,
                                           const TQ::Gameplay::Controllers::IncomeHandler* income) {
    const int index = SelectedRewardLinkIndex;
    // Covers the initial -1 as well as an index beyond the chain; false here means that nothing
    // was claimed.
    if (index < 0 || index >= int(_chainOfRewards.size())) return false;
    if (auto* saves = Saves()) {
        // Progress and date belong together: without today's date the next SetupPopUp would take
        // the new index for another day's and set it to 0. Claiming index 2 of three links stores
        // 3, and the method returns true.
        saves->Save<int>(ActiveRewardKey, index + 1, saves->DefaultCacheSettings());
        saves->Save<std::string>(LastActivityKey, TQ::Offers::TodayLocalDate(), saves->DefaultCacheSettings());
    }
    std::vector<TQ::UI::RewardData> rows;
    for (const RewardChainLinkPiece& piece : _chainOfRewards[size_t(index)].Rewards) {
        // Computed once per piece, so the wallet and the reward row get the same amount.
        const BigNumber amount = Amount(piece, income);
        if (auto* wallet = Wallet::Instance()) wallet->Add(piece.ResourceType, amount);
        TQ::UI::RewardData row;
        row.Icon = piece.ResourceIcon;
        row.Text = amount.ToString();
        row.IsPossibleToTake = true;
        rows.push_back(std::move(row));
    }
    popUp.OnChainLinkClaimed(index);
    if (rewardList) {
        rewardList->GenerateRewards(rows);
        rewardList->Show();
    }
    return index + 1 >= int(_chainOfRewards.size());
}

RewardsChainPopUp* RewardsChainOffer::View() const { return dynamic_cast<RewardsChainPopUp*>(_offerObject); }

void RewardsChainOffer::SetShowButton(Engine::Button* button, Engine::GameObject* attentionMark) {
    _showButton = Engine::Ref<Engine::Button>(button);
    _showButtonAttentionMark = Engine::Ref<Engine::GameObject>(attentionMark);
}

bool RewardsChainOffer::EnoughRegions() const { return _playerCountry && int(_playerCountry->Regions().size()) > RegionsToShow; }

void RewardsChainOffer::SetButtonShown(bool shown) {
    if (auto* b = _showButton.Get()) b->gameObject()->SetActive(shown);
}

// The handler pointers are cleared first, so a repeated call cannot keep one from an earlier
// system when a lookup finds nothing.
void RewardsChainOffer::Initialize(EntitySystem& system) {
    _incomeHandler = nullptr;
    _playerCountryHandler = nullptr;
    _rewardListPanel = nullptr;
    if (SystemHandler* systems = system.Systems()) {
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _incomeHandler);
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _rewardListPanel = ui->GetElementByType<TQ::UI::RewardListPanel>();
    }
    _playerCountry = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    if (auto* view = View()) _data.SetupPopUp(*view, _incomeHandler, _lastChainLinkClaimed);
    // Remembers which button already has the listener; otherwise a second Initialize would make
    // one press call Open twice.
    if (auto* b = _showButton.Get(); b && b != _boundButton) {
        _boundButton = b;
        b->onClick.Add([this] { Open(); });
    }
    SetButtonShown(!_lastChainLinkClaimed && EnoughRegions());
    if (!_playerCountry && _playerCountryHandler) {
        auto* handler = _playerCountryHandler;
        // Add returns the id only after the lambda has been made, so the id sits in a shared
        // holder that the lambda can read later to remove itself.
        auto listener = std::make_shared<Engine::ListenerId>(0);
        *listener = handler->OnPlayerCountrySelected().Add([this, handler, listener](const std::shared_ptr<ICountry>& country) {
            handler->OnPlayerCountrySelected().Remove(*listener);
            _playerCountry = country;
            if (!_lastChainLinkClaimed && EnoughRegions()) SetButtonShown(true);
        });
    }
    // Must come after SetupPopUp, since HasUnclaimedRewards compares the saved count without
    // looking at the date.
    if (auto* mark = _showButtonAttentionMark.Get()) mark->SetActive(_data.HasUnclaimedRewards());
}

// Polls the region count, as regions can be gained after Initialize. It only switches the button
// on; losing regions does not hide it here.
void RewardsChainOffer::Update(float, EntitySystem&) {
    if (_lastChainLinkClaimed) return;
    auto* b = _showButton.Get();
    if (b && !b->gameObject()->ActiveSelf() && EnoughRegions()) SetButtonShown(true);
}

void RewardsChainOffer::Open() {
    if (!TryRequestOffer(*this, false)) return;
    // Refreshed only once the request is accepted, so the offer shows amounts at the current
    // income.
    if (auto* view = View()) _data.UpdateRewards(*view, _incomeHandler);
    _analytics.Invoke("rewards_chain_offer_opened", {});
}

// Returns false on each path: the claim happens in the reward callback, which then raises the
// interrupt event with this offer's type.
bool RewardsChainOffer::TryApproveOffer() {
    if (_data.SelectedRewardLinkIndex < 0 || _onRewardADRequest.Empty()) return false;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    request->OnReward += [this] {
        auto* view = View();
        if (!view) return;
        // Kept for the analytics event, which reports the claimed index together with the region
        // count.
        const int index = _data.SelectedRewardLinkIndex;
        if (_data.ClaimSelectedReward(*view, _rewardListPanel, _incomeHandler)) {
            _lastChainLinkClaimed = true;
            SetButtonShown(false);
        }
        _onInterrupt.Invoke(typeid(RewardsChainOffer));
        const int regions = _playerCountry ? int(_playerCountry->Regions().size()) : 0;
        _analytics.Invoke("rewards_chain_offer_claimed", {Engine::Json(index), Engine::Json(regions)});
        // A claim hides the mark even if further links remain; the next Initialize works it out
        // again.
        if (auto* mark = _showButtonAttentionMark.Get()) mark->SetActive(false);
    };
    _onRewardADRequest.Invoke(request);
    return false;
}

void RewardsChainOffer::Reflect(Engine::TypeBuilder<RewardsChainOffer>& t) {
    t.Field("_showButton", &RewardsChainOffer::_showButton).Field("_showButtonAttentionMark", &RewardsChainOffer::_showButtonAttentionMark);
    // The chain is nested under "_data", so it is read by hand. If the object or its array is
    // absent, the present chain stays; otherwise it is replaced as a whole.
    t.Custom([](RewardsChainOffer& offer, const Engine::Json& j) {
        auto data = j.find("_data");
        if (data == j.end() || !data->is_object()) return;
        auto links = data->find("_chainOfRewards");
        if (links == data->end() || !links->is_array()) return;
        offer._data._chainOfRewards.clear();
        for (const auto& l : *links) {
            RewardsChainData::RewardChainLink link;
            link.Icon = l.value("Icon", Engine::SpritePtr());
            if (auto r = l.find("Rewards"); r != l.end() && r->is_array())
                for (const auto& p : *r) {
                    RewardsChainData::RewardChainLinkPiece piece;
                    piece.ResourceType = ResourceType(p.value("ResourceType", 0));
                    // The multiplier may be a plain number or BigNumber's own JSON form; without
                    // the key the piece keeps its default.
                    if (auto m = p.find("ResourceMultiplicator"); m != p.end()) {
                        if (m->is_number()) piece.ResourceMultiplicator = BigNumber(m->get<float>());
                        else piece.ResourceMultiplicator = m->get<BigNumber>();
                    }
                    piece.ResourceIcon = p.value("ResourceIcon", Engine::SpritePtr());
                    piece.ResourceIconCode = p.value("ResourceIconCode", std::string());
                    link.Rewards.push_back(std::move(piece));
                }
            offer._data._chainOfRewards.push_back(std::move(link));
        }
    });
}

ENGINE_TYPE(RewardsChainOffer, "RewardsChainOffer", TQ::Offers::OfferBase, IEntityComponentInit, IEntityComponentUpdate,
            TQ::Offers::IOfferInterrupter, TQ::Analytics::IAnalyticEventsTracker);
