/*
 * Runs a list of income entries that fill with real time and are claimed from one pop-up. Creating
 * the pop-up loads each entry's start from the save and adds a row; a row's action sets
 * SelectedEntry, which TryApproveOffer then pays and restarts. _fillStarts runs parallel to
 * _offlineIncomes and drives the attention mark, which is refreshed about once a second and after
 * a claim. Claiming keeps the pop-up open, and rejecting closes it.
 */
#include "meta/Offers/OfflineIncomeOffer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "screens/Offers/OfflineIncomePopUp.h"
#include "screens/Rewards/RewardListPanel.h"

using TQ::Gameplay::Currency::ResourceType;

namespace {
// These names go into save keys and analytics, so changing one would orphan the fill starts stored
// under it. A value outside the list is named "Soft".
const char* CurrencyName(ResourceType type) {
    switch (type) {
        case ResourceType::Soft: return "Soft";
        case ResourceType::Hard: return "Hard";
        case ResourceType::Advertise_skip: return "Advertise_skip";
    }
    return "Soft";
}
}  // namespace

// The amount is part of the key, so retuning MaxIncome from 10 to 12 looks up a new key and that
// entry starts filling afresh.
std::string OfflineIncome::Key() const { return fmt::format("OfflineIncome_{}_{}", CurrencyName(ResourceType), MaxIncome); }

Engine::TimePoint OfflineIncomeData::LoadFillStart(const OfflineIncome& entry) {
    auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
    const std::string stored = saves ? saves->Load<std::string>(entry.Key(), "") : std::string();
    if (auto parsed = Engine::ParseIso8601(stored)) return *parsed;
    const Engine::TimePoint now = Engine::Clock::UtcNow();
    // Saved at once, so the fill counts from this first read instead of starting over at each
    // launch.
    StoreFillStart(entry, now);
    return now;
}

void OfflineIncomeData::StoreFillStart(const OfflineIncome& entry, Engine::TimePoint at) {
    // The local offset valid at that moment is written with the time, so the text still names one
    // exact instant after a change of time zone.
    const Engine::LocalDateTime local = Engine::Clock::ToLocal(at, Engine::Clock::Current().LocalOffsetSeconds(at));
    if (auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves()) saves->Save<std::string>(entry.Key(), Engine::ToIso8601(at, local.offsetSeconds));
}

bool OfflineIncomeData::AnyFull() const {
    const Engine::TimePoint now = Engine::Clock::UtcNow();
    // Before SetupPopUp has run _fillStarts is empty, so the loop ends at once and nothing counts
    // as full.
    for (size_t i = 0; i < _offlineIncomes.size() && i < _fillStarts.size(); ++i) {
        const auto& entry = _offlineIncomes[i];
        const Engine::TimePoint start = _fillStarts[i];
        // Minutes become whole microseconds: 60 minutes give 3.6e9. Going through double lets
        // fractions such as 0.5 minutes count, and an entry is full from the exact end on.
        if (now - start >= std::chrono::microseconds(static_cast<long long>(double(entry.MaxIncomeTimeInMinutes) * 60e6))) return true;
    }
    return false;
}

void OfflineIncomeData::SetupPopUp(OfflineIncomePopUp& popUp) {
    _fillStarts.clear();
    for (const auto& entry : _offlineIncomes) {
        const Engine::TimePoint start = LoadFillStart(entry);
        _fillStarts.push_back(start);
        const Engine::TimePoint end = start + std::chrono::microseconds(static_cast<long long>(double(entry.MaxIncomeTimeInMinutes) * 60e6));
        // The row callbacks keep this pointer into _offlineIncomes, so the vector must not grow,
        // shrink or be refilled once the pop-up is set up.
        const OfflineIncome* selected = &entry;
        popUp.AddEntry([this, selected] { SelectedEntry = selected; }, [selected] { return selected->GetPrizeAmount(); },
                       entry.CurrencyIcon, start, end, false);
    }
    popUp.UpdateClaimAllButton();
}

// The wallet gets MaxIncome as a whole, not a share for the time passed. The new start goes both
// to the save and to _fillStarts, so AnyFull sees it without loading again.
void OfflineIncomeData::ClaimEntry(const OfflineIncome& entry, TQ::UI::RewardListPanel* rewardListPanel) {
    Engine::Log::Message("Claiming offline income: {} {}", entry.MaxIncome, CurrencyName(entry.ResourceType));
    if (auto* wallet = TQ::Gameplay::Currency::Wallet::Instance()) wallet->Add(entry.ResourceType, entry.MaxIncome);
    const Engine::TimePoint now = Engine::Clock::UtcNow();
    StoreFillStart(entry, now);
    // Entries with the same currency and amount share their stored start.
    for (size_t i = 0; i < _offlineIncomes.size() && i < _fillStarts.size(); ++i)
        if (_offlineIncomes[i].Key() == entry.Key()) _fillStarts[i] = now;
    // The income is already paid and the fill restarted here; a missing panel only leaves out the
    // display.
    if (!rewardListPanel) return;
    TQ::UI::RewardData row;
    row.Icon = entry.CurrencyIcon;
    row.Text = TQ::Gameplay::Base::BigNumber(entry.MaxIncome).ToString();
    row.IsPossibleToTake = true;
    rewardListPanel->GenerateRewards({row});
    rewardListPanel->Show();
}

void OfflineIncomeOffer::Initialize(EntitySystem& system) {
    _playerCountryHandler = nullptr;
    _rewardListPanel = nullptr;
    if (SystemHandler* systems = system.Systems()) {
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _rewardListPanel = ui->GetElementByType<TQ::UI::RewardListPanel>();
    }
    if (auto* b = _openButton.Get()) b->onClick.Add([this] { OpenOfferPopUp(); });
    // Fill starts are loaded when the pop-up is created, so the mark stays off here if OfferSystem
    // has not done that yet; Update corrects it later.
    UpdateAttentionMark();
}

void OfflineIncomeOffer::OnCreatePopUp(TQ::UI::OfferPopUp& popUp) {
    if (auto* view = dynamic_cast<OfflineIncomePopUp*>(&popUp)) _data.SetupPopUp(*view);
}

void OfflineIncomeOffer::Update(float dt, EntitySystem&) {
    _sinceCheck += dt;
    if (_sinceCheck < 1.0f) return;
    // The remainder is dropped, so checks come slightly more than a second apart: steps of 0.4 s
    // reach 1.2 s, then count from 0 again.
    _sinceCheck = 0;
    UpdateAttentionMark();
}

void OfflineIncomeOffer::UpdateAttentionMark() {
    if (auto* mark = _showButtonAttentionMark.Get()) mark->SetActive(_data.AnyFull());
}

void OfflineIncomeOffer::OpenOfferPopUp() {
    // A click while the list is already open must not queue the offer a second time.
    if (_offerObject && _offerObject->gameObject()->ActiveSelf()) return;
    // The event is sent only if the show conditions hold and the request reached the queue's
    // callback.
    if (TryRequestOffer(*this, false)) _analytics.Invoke("offline_income_offer_opened", {});
}

// Returns false even after a successful claim: OfferSystem then leaves the pop-up open and the
// player can claim further entries. It closes through TryRejectOffer, which returns true.
bool OfflineIncomeOffer::TryApproveOffer() {
    const OfflineIncome* entry = _data.SelectedEntry;
    if (!entry) return false;
    _data.ClaimEntry(*entry, _rewardListPanel);
    auto player = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    // Sent in a fixed order: currency name, amount, and the number of the player's regions, or 0
    // without a player country.
    _analytics.Invoke("offline_income_offer_claimed",
                      {Engine::Json(CurrencyName(entry->ResourceType)), Engine::Json(entry->MaxIncome),
                       Engine::Json(player ? int(player->Regions().size()) : 0)});
    // Refreshed right away, so the mark does not linger until the next timed check.
    UpdateAttentionMark();
    return false;
}

void OfflineIncomeOffer::Reflect(Engine::TypeBuilder<OfflineIncomeOffer>& t) {
    t.Field("_openButton", &OfflineIncomeOffer::_openButton).Field("_showButtonAttentionMark", &OfflineIncomeOffer::_showButtonAttentionMark);
    // "_data": {"_offlineIncomes": [{"ResourceType": 0, "MaxIncome": 10, "MaxIncomeTimeInMinutes": 60, "CurrencyIcon": ...}]}
    t.Custom([](OfflineIncomeOffer& offer, const Engine::Json& j) {
        auto data = j.find("_data");
        if (data == j.end() || !data->is_object()) return;
        auto list = data->find("_offlineIncomes");
        if (list == data->end() || !list->is_array()) return;
        // A valid list replaces the entries already there, while a missing or malformed one leaves
        // them as they were. Items that are not objects are skipped, and absent numbers fall back
        // to 10 income and 60 minutes.
        offer._data._offlineIncomes.clear();
        for (const auto& e : *list) {
            OfflineIncome entry;
            if (!e.is_object()) continue;
            entry.ResourceType = static_cast<ResourceType>(e.value("ResourceType", 0));
            entry.MaxIncome = e.value("MaxIncome", 10.0f);
            entry.MaxIncomeTimeInMinutes = e.value("MaxIncomeTimeInMinutes", 60.0f);
            if (auto icon = e.find("CurrencyIcon"); icon != e.end() && icon->is_string()) entry.CurrencyIcon = Engine::Sprite::Find(icon->get<std::string>());
            offer._data._offlineIncomes.push_back(std::move(entry));
        }
    });
}

ENGINE_TYPE(OfflineIncomeOffer, "OfflineIncomeOffer", TQ::Offers::OfferBase, IEntityComponentInit, IEntityComponentUpdate,
            TQ::Analytics::IAnalyticEventsTracker);
