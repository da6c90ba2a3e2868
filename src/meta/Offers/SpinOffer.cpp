/*
 * Runs a daily prize wheel, from the button that opens it to the payout. Initialize restores
 * today's remaining spins, may turn one slot into a hat and decides whether the button shows;
 * Update shows it later if the player's regions grow. Open requests the pop-up, whose spin button
 * leads through TryStartSpin, and an ad after the first spin, to Spin. Spin draws the slot and
 * takes the spin off the count; OnSpinEnded then derives the multiplier from that count and pays.
 * The index in _commonRewards is also the slot number in the view, so the two must keep the same
 * order.
 */
#include "meta/Offers/SpinOffer.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/SkinServices.h"
#include "meta/Offers/DailyDate.h"
#include "screens/Offers/SpinPopUp.h"
#include "screens/Rewards/RewardListPanel.h"

using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::Gameplay::Services::SkinType;

namespace {
// May be null, so callers test it before loading or saving.
Game::SaveSystem::Core::SaveManager* Saves() { return TQ::Gameplay::SaveLoad::SaveLoad::Saves(); }

// These names go into the log and the analytics events. The fallback is reachable, as Reflect
// casts a raw integer to the enum.
const char* CurrencyName(ResourceType type) {
    switch (type) {
        case ResourceType::Soft: return "Soft";
        case ResourceType::Hard: return "Hard";
        case ResourceType::Advertise_skip: return "Advertise_skip";
    }
    return "Unknown";
}

double SecondsToLocalMidnight() {
    const Engine::LocalDateTime now = Engine::Clock::LocalNow();
    // At 23:59:30 this gives 30, and at exactly midnight a full 86400.
    return 86400.0 - (now.hour * 3600 + now.minute * 60 + now.second);
}
}  // namespace

// With an income of 20 and a multiplier of 30, soft currency pays 600, while another currency pays
// 30. Soft currency without an income handler gives a default BigNumber. The spin's own multiplier
// is applied later, in OnSpinEnded.
BigNumber SpinOfferData::Prize(const SpinOfferReward& reward, const TQ::Gameplay::Controllers::IncomeHandler* income) {
    const BigNumber multiplier(float(reward.RewardAmountMultiplier));
    if (reward.ResourceType != ResourceType::Soft) return multiplier;
    return income ? income->Income() * multiplier : BigNumber();
}

std::string SpinOfferData::Label(const SpinOfferReward& reward) {
    return Engine::Format::Apply(reward.ResourceType == ResourceType::Soft ? "{0}s" : "{0}", reward.RewardAmountMultiplier);
}

int SpinOfferData::ChanceSum() const {
    int sum = 0;
    // Negative chances count as 0 here and in IndexForDraw; the two must agree, or draws would no
    // longer line up with the slots.
    for (const auto& r : _commonRewards) sum += std::max(r.Chance, 0);
    return sum;
}

// With chances 2, 0 and 3 the running sums are 2, 2 and 5: draws 0 and 1 pick slot 0, draws 2 to 4
// pick slot 2, and slot 1 is never picked. A draw at or above the sum falls back to the last slot,
// and an empty list gives -1.
int SpinOfferData::IndexForDraw(int r) const {
    int running = 0;
    for (int i = 0; i < int(_commonRewards.size()); ++i) {
        running += std::max(_commonRewards[size_t(i)].Chance, 0);
        if (running > r) return i;
    }
    return _commonRewards.empty() ? -1 : int(_commonRewards.size()) - 1;
}

int SpinOfferData::GetRandomRewardIndex(Engine::Random& random) const {
    if (_commonRewards.empty()) return -1;
    const int sum = ChanceSum();
    if (sum <= 0) return random.Range(0, int(_commonRewards.size()));
    return IndexForDraw(random.Range(0, sum));
}

// Null when there is no pop-up yet or it is of another type, so each caller checks the result.
SpinPopUp* SpinOffer::View() const { return dynamic_cast<SpinPopUp*>(_offerObject); }
Engine::Button* SpinOffer::OpenButton() const { return _openOfferButton.Get(); }

// Call this before Initialize, which attaches the click handler to the button set here.
void SpinOffer::SetOpenButton(Engine::Button* button, Engine::GameObject* attentionMark) {
    _openOfferButton = Engine::Ref<Engine::Button>(button);
    _showButtonAttentionMark = Engine::Ref<Engine::GameObject>(attentionMark);
}

// The comparison is strict: four regions are not enough, five are. No player country counts as not
// enough.
bool SpinOffer::EnoughRegions() const { return _playerCountry && int(_playerCountry->Regions().size()) > RegionsToShow; }

void SpinOffer::PlaySound(const std::string& key) const {
    if (key.empty()) return;
    if (auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance()) audio->AudioCreator().PlaySimpleSFX(key);
}

void SpinOffer::OnCreatePopUp(TQ::UI::OfferPopUp& popUp) {
    auto* view = dynamic_cast<SpinPopUp*>(&popUp);
    if (!view) return;
    // Rewards are added in list order, which makes the view's slot numbers valid indexes into
    // _commonRewards.
    for (const auto& reward : _data._commonRewards) view->AddReward(reward.Icon, SpinOfferData::Label(reward), false);
    view->CheckForEmptyRewardDisplayers();
    view->SetSpinCallbacks([this] { TryStartSpin(); }, [this](int slot) { OnSpinEnded(slot); });
    view->SetSpinsLeft(_spinsLeft, _spinsCount);
}

void SpinOffer::Initialize(EntitySystem& system) {
    _incomeHandler = nullptr;
    _playerCountryHandler = nullptr;
    _rewardListPanel = nullptr;
    _shop = nullptr;
    if (SystemHandler* systems = system.Systems()) {
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _incomeHandler);
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
        _shop = TQ::Gameplay::Services::FindNeighbour<TQ::Gameplay::Services::ISkinShop>(systems);
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _rewardListPanel = ui->GetElementByType<TQ::UI::RewardListPanel>();
    }
    // _boundButton remembers which button already has the handler, so a repeated Initialize does
    // not make one click open the offer twice.
    if (auto* b = _openOfferButton.Get(); b && b != _boundButton) {
        _boundButton = b;
        b->onClick.Add([this] { Open(); });
    }

    auto* view = View();
    _skinSlot = -1;
    if (view && _shop && !_shop->GetAvailableSkinKeys(SkinType::Hat).empty()) {
        // The hat's slot comes from the same weighted draw as a spin, so a slot with a higher
        // chance is also likelier to carry it. With no view, shop or available hat, _skinSlot
        // stays -1.
        _skinSlot = _data.GetRandomRewardIndex(_random ? *_random : Engine::Random::Global());
        if (_skinSlot >= 0) view->UpdateReward(_skinSlot, _data._skinIcon, "1", true);
    }

    // The count is stored with its date at every spin; a count of another day means a full
    // day, so a start writes nothing.
    auto* saves = Saves();
    const std::string stored = saves ? saves->Load<std::string>(LastActivityKey, "", saves->DefaultCacheSettings()) : std::string();
    const auto date = TQ::Offers::ParseLocalDate(stored);
    if (!date) {
        Engine::Log::Message("SpinsOffer-LastActivity is not a valid date");
        _spinsLeft = _spinsCount;
    } else if (*date != TQ::Offers::TodayLocalDate()) {
        Engine::Log::Message("SpinsOffer-LastActivity updated");
        _spinsLeft = _spinsCount;
    } else if (saves) {
        // Reached only when the stored date is today; a missing count then falls back to the full
        // number.
        _spinsLeft = saves->Load<int>(SpinsLeftKey, _spinsCount, saves->DefaultCacheSettings());
    }
    ShowSpinsLeft();

    _playerCountry = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    if (auto* b = _openOfferButton.Get()) b->gameObject()->SetActive(_spinsLeft > 0 && EnoughRegions());
    if (!_playerCountry && _playerCountryHandler) {
        auto* handler = _playerCountryHandler;
        // The listener must remove itself by an id that exists only once Add has returned, so the
        // id sits in a shared holder that is filled afterwards.
        auto listener = std::make_shared<Engine::ListenerId>(0);
        *listener = handler->OnPlayerCountrySelected().Add([this, handler, listener](const std::shared_ptr<ICountry>& country) {
            handler->OnPlayerCountrySelected().Remove(*listener);
            _playerCountry = country;
            if (auto* b = _openOfferButton.Get(); b && _spinsLeft > 0 && EnoughRegions()) b->gameObject()->SetActive(true);
        });
    }
    // The mark shows only while no spin of the day has been used.
    if (auto* mark = _showButtonAttentionMark.Get()) mark->SetActive(_spinsLeft == _spinsCount);
}

// Regions can be gained after the start, so the condition is tested again on each update. This
// only ever shows the button and does not hide it.
void SpinOffer::Update(float, EntitySystem&) {
    auto* b = _openOfferButton.Get();
    if (b && !b->gameObject()->ActiveSelf() && _spinsLeft > 0 && EnoughRegions()) b->gameObject()->SetActive(true);
}

void SpinOffer::Open() {
    PlaySound(_openOfferKey);
    if (auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance(); audio && !_musicKey.empty())
        audio->AudioCreator().PlaySimpleAmbient(_musicKey, true);
    if (!TryRequestOffer(*this, false)) return;
    auto* view = View();
    if (!view) return;
    for (int i = 0; i < int(_data._commonRewards.size()); ++i) {
        const auto& reward = _data._commonRewards[size_t(i)];
        // The hat slot is skipped, as writing its common reward back would cover the hat.
        if (i == _skinSlot || reward.ResourceType != ResourceType::Soft) continue;
        view->UpdateReward(i, reward.Icon, SpinOfferData::Label(reward), false);
    }
    view->UpdateTimeBeforeRerolls(Engine::TimeSpan{SecondsToLocalMidnight()});
    view->UpdateSpinRewardMultiplier(float(SpinRewardMultiplicator()));
}

bool SpinOffer::TryRejectOffer() {
    PlaySound(_closeOfferKey);
    // Ends the music that Open may have started.
    if (auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance()) audio->AudioCreator().BackToDefaultAmbient();
    return true;
}

// Count and date are written together because Initialize accepts the count only when its date is
// today. With 3 of 5 stored, a restart on the same day has 3 and one on the next day has 5.
void SpinOffer::StoreSpinsLeft() {
    if (auto* saves = Saves()) {
        saves->Save<int>(SpinsLeftKey, _spinsLeft, saves->DefaultCacheSettings());
        saves->Save<std::string>(LastActivityKey, TQ::Offers::TodayLocalDate(), saves->DefaultCacheSettings());
    }
}

void SpinOffer::ShowSpinsLeft() {
    if (auto* view = View()) {
        view->SetSpinsLeft(_spinsLeft, _spinsCount);
        // Shows the multiplier of the coming spin: with 3 of 5 left, two are used and the next
        // pays 3 times.
        view->UpdateSpinRewardMultiplier(float(SpinRewardMultiplicator()));
    }
}

void SpinOffer::Spin(bool count) {
    auto* view = View();
    if (!view || view->IsSpinning() || _data._commonRewards.empty()) return;
    // The result is settled before the wheel moves; the animation is only told where to stop.
    const int target = _data.GetRandomRewardIndex(_random ? *_random : Engine::Random::Global());
    view->StartSpinning(target, [this](int) { PlaySound(_pointedSegmentChangedKey); });
    PlaySound(_startSpinKey);
    // The spin is used up and stored at the start, so quitting while the wheel turns does not give
    // it back. OnSpinEnded also relies on the count already being lowered.
    if (count) {
        --_spinsLeft;
        StoreSpinsLeft();
    }
}

void SpinOffer::TryStartSpin() {
    if (auto* mark = _showButtonAttentionMark.Get()) mark->SetActive(false);
    auto* view = View();
    if (_spinsLeft <= 0 || !view || view->IsSpinning()) return;
    // A full count means the first spin of the day, which needs no ad. In debug mode it is not
    // counted, so the count stays full.
    if (_spinsLeft == _spinsCount) {
        Spin(!_freeSpinsDEBUG);
        return;
    }
    if (_freeSpinsDEBUG) {
        Spin(false);
        return;
    }
    // With nobody listening for ad requests, a further spin cannot be paid for and the press does
    // nothing.
    if (_onRewardADRequest.Empty()) return;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    request->OnReward += [this] {
        // The reward arrives some time after the request, so the remaining count is tested again
        // before a spin is taken.
        if (_spinsLeft <= 0) return;
        Spin(true);
        _onInterrupt.Invoke(typeid(SpinOffer));
    };
    _onRewardADRequest.Invoke(request);
}

void SpinOffer::OnSpinEnded(int slot) {
    PlaySound(_spinEndKey);
    auto* view = View();
    if (!view || slot < 0 || slot >= int(_data._commonRewards.size())) return;
    // Paid as the wheel stops, before the list opens: a quit with the list open keeps the prize.
    const int spinNumber = _spinsCount - _spinsLeft;
    // An uncounted debug spin on a full count gives 0, which would pay nothing without this floor.
    const int multiplier = std::max(spinNumber, 1);
    const std::string how = spinNumber <= 1 ? "free" : "ad";
    const auto& reward = _data._commonRewards[size_t(slot)];
    TQ::UI::RewardData row;
    row.IsPossibleToTake = true;
    if (view->IsSkinReward(slot)) {
        Engine::Log::Message("Skin reward pointed");
        if (_shop) _shop->UnlockRandomSkins(SkinType::Hat, 1);
        // When this unlock took the last hat, or there is no shop, the slot goes back to its
        // common reward. Clearing _skinSlot lets Open refresh that slot again. The row below still
        // shows the hat, which is what this spin won.
        if (!_shop || _shop->GetAvailableSkinKeys(SkinType::Hat).empty()) {
            view->UpdateReward(slot, reward.Icon, SpinOfferData::Label(reward), false);
            _skinSlot = -1;
        }
        _analytics.Invoke("spin_offer", {Engine::Json(how), Engine::Json(spinNumber), Engine::Json("skin-Hat"), Engine::Json(1)});
        row.Icon = _data._skinIcon;
        row.Text = "1";
    } else {
        // A base prize of 600 on the third spin pays 1800.
        const BigNumber amount = SpinOfferData::Prize(reward, _incomeHandler) * BigNumber(float(multiplier));
        if (auto* wallet = Wallet::Instance()) wallet->Add(reward.ResourceType, amount);
        Engine::Log::Message("Reward: {} {}", amount.ToString(), CurrencyName(reward.ResourceType));
        // The event carries the prize before the spin multiplier, with the spin number beside it:
        // 600 and 3 where the wallet got 1800.
        _analytics.Invoke("spin_offer", {Engine::Json(how), Engine::Json(spinNumber),
                                         Engine::Json(std::string("resource-") + CurrencyName(reward.ResourceType)),
                                         Engine::Json(SpinOfferData::Prize(reward, _incomeHandler).ToString())});
        row.Icon = reward.Icon;
        row.Text = amount.ToString();
    }
    // With no list to wait for, the count on the wheel is refreshed at once; otherwise that waits
    // until the list closes.
    if (!_rewardListPanel) {
        ShowSpinsLeft();
        return;
    }
    _rewardListPanel->GenerateRewards({row});
    // A listener left from an earlier list is removed first, because its id is about to be
    // overwritten and could not be removed afterwards.
    if (_listeningToList) _rewardListPanel->OnMenuActive.Remove(_listClosedListener);
    _listeningToList = true;
    _listClosedListener = _rewardListPanel->OnMenuActive.Add([this](const std::string&, bool active, TQ::UI::UIPanel*) {
        // Opening the list also raises this event, so only the change to inactive counts as
        // closing.
        if (active) return;
        _rewardListPanel->OnMenuActive.Remove(_listClosedListener);
        _listeningToList = false;
        ShowSpinsLeft();
    });
    _rewardListPanel->Show();
}

void SpinOffer::Reflect(Engine::TypeBuilder<SpinOffer>& t) {
    t.Field("_spinsCount", &SpinOffer::_spinsCount)
        .Field("_openOfferButton", &SpinOffer::_openOfferButton)
        .Field("_showButtonAttentionMark", &SpinOffer::_showButtonAttentionMark)
        .Field("_freeSpinsDEBUG", &SpinOffer::_freeSpinsDEBUG)
        .Field("_openOfferKey", &SpinOffer::_openOfferKey)
        .Field("_musicKey", &SpinOffer::_musicKey)
        .Field("_closeOfferKey", &SpinOffer::_closeOfferKey)
        .Field("_startSpinKey", &SpinOffer::_startSpinKey)
        .Field("_pointedSegmentChangedKey", &SpinOffer::_pointedSegmentChangedKey)
        .Field("_spinEndKey", &SpinOffer::_spinEndKey);
    t.Custom([](SpinOffer& offer, const Engine::Json& j) {
        // The day starts full at the authored count, so _spinsCount has to be read before this
        // step; Initialize may then lower it from the save.
        offer._spinsLeft = offer._spinsCount;
        auto data = j.find("_data");
        if (data == j.end() || !data->is_object()) return;
        offer._data._skinIcon = data->value("_skinIcon", Engine::SpritePtr());
        auto rewards = data->find("_commonRewards");
        if (rewards == data->end() || !rewards->is_array()) return;
        // An authored list replaces the current rewards, while a missing or malformed one leaves
        // them alone.
        offer._data._commonRewards.clear();
        for (const auto& r : *rewards) {
            SpinOfferData::SpinOfferReward reward;
            reward.Icon = r.value("Icon", Engine::SpritePtr());
            reward.ResourceType = ResourceType(r.value("ResourceType", 0));
            reward.RewardAmountMultiplier = r.value("RewardAmountMultiplier", 0);
            // Entries without a chance get 1 and so weigh the same as each other; a missing
            // multiplier gives 0, a prize of nothing.
            reward.Chance = r.value("Chance", 1);
            offer._data._commonRewards.push_back(std::move(reward));
        }
    });
}

ENGINE_TYPE(SpinOffer, "SpinOffer", TQ::Offers::OfferBase, IEntityComponentInit, IEntityComponentUpdate, TQ::Offers::IOfferInterrupter,
            TQ::Analytics::IAnalyticEventsTracker);
