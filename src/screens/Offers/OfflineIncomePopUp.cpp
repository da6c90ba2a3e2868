/*
 * Shows offline income as a list of rows that fill with the clock and can be claimed one by one or
 * together. AddEntry copies the row template, gives the row its prize and progress functions and
 * hooks its claim button. A press then runs the claim action, empties the row and recomputes the
 * claim-all button. Rows pull their values when Refresh runs, while readiness is asked of the
 * progress function at the moment of the question. SetUpCallbacks reaches the rows that exist when
 * it is called, so rows have to be added before it to receive the approve action.
 */
#include "screens/Offers/OfflineIncomePopUp.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"
#include "engine/core/Log.h"
#include "framework/UI/Base/LocalizationTables.h"

// Elapsed time is rounded down to whole minutes and the remainder's minutes are rounded up. For
// 1500 minutes at fill 0.5 the remainder is 750, so d is 0, h is 12 and m is 30, giving "12H 30M";
// at fill 0 it is "1D 1H 0M". The empty result tells UpdateProgressText to show a status text
// instead of a time.
std::string OfflineIncomeEntryView::TimeText(float fillMinutes, float fill) {
    const double r = double(fillMinutes) - std::floor(double(fillMinutes) * double(fill));
    const int d = int(std::floor(r / 1440));
    const int h = int(std::floor(std::fmod(r, 1440.0) / 60));
    const int m = int(std::ceil(r - d * 1440.0 - h * 60.0));
    if (d > 0) return Engine::Format::Apply("{0}D {1}H {2}M", d, h, m);
    if (h > 0) return Engine::Format::Apply("{0}H {1}M", h, m);
    if (m > 0) return Engine::Format::Apply("{0}M", m);
    return {};
}

Engine::Button* OfflineIncomeEntryView::ClaimButton() const { return _claimButton.Get(); }
float OfflineIncomeEntryView::Fill() const { return _fill; }
// Asks the progress function rather than the stored fill, so a row that filled up since the last
// Refresh counts as ready. After a claim the function is gone and the fill is 0, which makes the
// row not ready.
bool OfflineIncomeEntryView::IsReadyToBeClaimed() const { return (_calculateProgress ? _calculateProgress() : _fill) >= 1.0f; }

void OfflineIncomeEntryView::Awake() {
    if (auto* b = _claimButton.Get()) b->SetInteractable(_fill >= 1.0f);
    // The look-up can end after the row is gone, so the callback holds a weak reference. The row
    // itself hosts the sequence only if there is no shared runner.
    Engine::WeakRef<OfflineIncomeEntryView> self(this);
    Engine::Component* host = OwnerlessCoroutineRunner::Instance();
    if (!host) host = this;
    host->StartSequence(Engine::Localization::WhenDone(
        Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, _claimInLocalizationKey),
        [self](const std::string& text) {
            if (auto* row = self.Get()) {
                // The text replaces the default format, so the label is written again with the new
                // one.
                row->_entryProgressFormat = text;
                row->UpdateProgressText();
            }
        }));
}

void OfflineIncomeEntryView::SetIcon(const Engine::SpritePtr& sprite) {
    if (auto* image = _icon.Get()) image->SetSprite(sprite);
}

void OfflineIncomeEntryView::SetPrizeAmountCallback(ValueFunction prize) {
    _getEntryPrizeAmount = std::move(prize);
    // The prize is read once here and again on each Refresh. An empty function leaves the label as
    // it was.
    if (auto* label = _prizeAmount.Get(); label && _getEntryPrizeAmount)
        label->SetText(Engine::Format::Apply(_prizeAmountFormat, double(_getEntryPrizeAmount())));
}

void OfflineIncomeEntryView::SetProgressCallback(ValueFunction progress, float fillMinutes) {
    _calculateProgress = std::move(progress);
    _fillEntryTimeInMinutes = fillMinutes;
    // Both the function and the duration must be stored first, because Refresh computes the fill
    // and the time text from them.
    Refresh();
}

void OfflineIncomeEntryView::Refresh() {
    // ClaimEntry clears both functions, so a Refresh after a claim, such as the one from OnEnable,
    // leaves the claimed row as it is.
    if (_calculateProgress) {
        _fill = _calculateProgress();
        if (auto* image = _entryProgressFill.Get()) image->SetFillAmount(_fill);
        // Must come before UpdateProgressText, which reads the button's state to choose between
        // the two status texts.
        if (auto* b = _claimButton.Get()) b->SetInteractable(_fill >= 1.0f);
        UpdateProgressText();
    }
    if (_getEntryPrizeAmount)
        if (auto* label = _prizeAmount.Get()) label->SetText(Engine::Format::Apply(_prizeAmountFormat, double(_getEntryPrizeAmount())));
}

void OfflineIncomeEntryView::UpdateProgressText() {
    auto* label = _entryProgressText.Get();
    if (!label) return;
    const std::string time = TimeText(_fillEntryTimeInMinutes, _fill);
    if (!time.empty()) {
        label->SetText(Engine::Format::Apply(_entryProgressFormat, time));
        return;
    }
    auto* button = _claimButton.Get();
    // No time is left to show: an interactable button selects the ready text, a disabled or
    // missing one the claimed text.
    Localize(button && button->Interactable() ? _readyLocalizationKey : _claimedLocalizationKey);
}

void OfflineIncomeEntryView::Localize(const std::string& key) {
    Engine::Component* host = OwnerlessCoroutineRunner::Instance();
    if (!host) host = this;
    // Only one status look-up may be pending, or an older result could arrive late and overwrite a
    // newer one. The id 0 means none is running, and the callback sets it back to 0 when it
    // finishes.
    if (_lookUp) host->StopSequence(_lookUp);
    Engine::WeakRef<OfflineIncomeEntryView> self(this);
    _lookUp = host->StartSequence(Engine::Localization::WhenDone(
        Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, key), [self](const std::string& text) {
            if (auto* row = self.Get()) {
                row->_lookUp = 0;
                if (auto* label = row->_entryProgressText.Get()) label->SetText(text);
            }
        }));
}

void OfflineIncomeEntryView::SetClaimCallback(Action claim) {
    if (auto* b = _claimButton.Get(); b && claim) b->onClick.Add(std::move(claim));
}

// The system callback runs first and is then cleared, so a repeated call does not run it again.
// Dropping the progress function together with the zero fill is what keeps IsReadyToBeClaimed
// false from here on.
void OfflineIncomeEntryView::ClaimEntry() {
    if (_claimButtonSystemCallback) _claimButtonSystemCallback();
    _fill = 0;
    if (auto* image = _entryProgressFill.Get()) image->SetFillAmount(0);
    _claimButtonSystemCallback = nullptr;
    _calculateProgress = nullptr;
    _getEntryPrizeAmount = nullptr;
    if (auto* b = _claimButton.Get()) b->SetInteractable(false);
    UpdateProgressText();
}

// Runs the button's listeners without looking at its interactable state, so the caller checks
// readiness first.
void OfflineIncomeEntryView::EmulateButtonClick() {
    if (auto* b = _claimButton.Get()) b->onClick.Invoke();
}

void OfflineIncomeEntryView::Reflect(Engine::TypeBuilder<OfflineIncomeEntryView>& t) {
    // Widgets, formats and localization keys are reflected; the callbacks, the fill and the
    // look-up id are run-time state and stay out.
    t.Field("_icon", &OfflineIncomeEntryView::_icon)
        .Field("_prizeAmount", &OfflineIncomeEntryView::_prizeAmount)
        .Field("_claimButton", &OfflineIncomeEntryView::_claimButton)
        .Field("_entryProgressFill", &OfflineIncomeEntryView::_entryProgressFill)
        .Field("_entryProgressText", &OfflineIncomeEntryView::_entryProgressText)
        .Field("_prizeAmountFormat", &OfflineIncomeEntryView::_prizeAmountFormat)
        .Field("_entryProgressFormat", &OfflineIncomeEntryView::_entryProgressFormat)
        .Field("_readyLocalizationKey", &OfflineIncomeEntryView::_readyLocalizationKey)
        .Field("_claimedLocalizationKey", &OfflineIncomeEntryView::_claimedLocalizationKey)
        .Field("_claimInLocalizationKey", &OfflineIncomeEntryView::_claimInLocalizationKey);
}

Engine::Button* OfflineIncomePopUp::ClaimAllButton() const { return _claimAllButton.Get(); }

void OfflineIncomePopUp::Awake() {
    Engine::WeakRef<OfflineIncomePopUp> self(this);
    if (auto* b = _claimAllButton.Get()) b->onClick.Add([self] { if (auto* p = self.Get()) p->ClaimAllReadyEntries(); });
}

void OfflineIncomePopUp::AddEntry(Action claim, OfflineIncomeEntryView::ValueFunction prize, const Engine::SpritePtr& icon,
                                  Engine::TimePoint start, Engine::TimePoint end, bool refreshClaimAll) {
    Engine::GameObject* source = _entryPrefab.Get();
    // Without a container the rows go directly under the pop-up.
    Engine::GameObject* parent = _entriesParent.Get() ? _entriesParent.Get()->gameObject() : gameObject();
    Engine::GameObject* made = source ? runtime().Instantiate(*source, parent) : nullptr;
    // The template is switched off, so its copy has to be switched on.
    if (made) made->SetActive(true);
    auto* row = made ? made->GetComponentInChildren<OfflineIncomeEntryView>(true) : nullptr;
    if (!row) {
        Engine::Log::Error("The offline income row template holds no OfflineIncomeEntryView");
        return;
    }
    row->SetIcon(icon);
    row->SetPrizeAmountCallback(std::move(prize));
    // The span is in seconds, while the row wants minutes. From 10:00 to 12:00 it is 7200, passed
    // on as 120 minutes; at 10:30 the progress is 1800 / 7200 = 0.25 and the row shows 90 minutes
    // as "1H 30M".
    const double span = std::chrono::duration<double>(end - start).count();
    row->SetProgressCallback(
        [start, span] {
            // An end at or before the start counts as full at once, which also avoids dividing by
            // zero.
            if (span <= 0) return 1.0f;
            const double elapsed = std::chrono::duration<double>(Engine::Clock::UtcNow() - start).count();
            // A clock before the start gives 0 and one past the end gives 1.
            return float(std::clamp(elapsed / span, 0.0, 1.0));
        },
        float(span / 60.0));
    Engine::WeakRef<OfflineIncomePopUp> self(this);
    Engine::WeakRef<OfflineIncomeEntryView> weakRow(row);
    // ClaimEntry has to come before the refresh, or the row just claimed would still count as
    // ready. Row and pop-up are looked up again after the claim action, since either may be gone
    // by then.
    row->SetClaimCallback([self, weakRow, claim] {
        if (claim) claim();
        if (auto* r = weakRow.Get()) r->ClaimEntry();
        if (auto* p = self.Get()) p->UpdateClaimAllButton();
    });
    _entries.push_back(row);
    // Passing false lets a caller add several rows and refresh the button once at the end.
    if (refreshClaimAll) UpdateClaimAllButton();
}

void OfflineIncomePopUp::UpdateClaimAllButton() {
    auto* b = _claimAllButton.Get();
    if (!b) return;
    // With no rows any_of is false, so the button is disabled.
    b->SetInteractable(std::any_of(_entries.begin(), _entries.end(), [](const OfflineIncomeEntryView* r) { return r && r->IsReadyToBeClaimed(); }));
}

void OfflineIncomePopUp::ClaimAllReadyEntries() {
    // Walks a copy of the list, because a click runs outside callbacks and one that adds a row
    // would invalidate the iteration.
    for (auto* row : std::vector(_entries))
        if (row && row->IsReadyToBeClaimed()) row->EmulateButtonClick();
}

// Approval belongs to the rows here: each gets its own copy of approve, run by its first claim,
// and the shared approve button is hidden. Unlike the listeners on a button, a row's system
// callback is a single slot that a later call replaces.
void OfflineIncomePopUp::SetUpCallbacks(Callback approve, Callback reject) {
    if (auto* b = rejectButton.Get(); b && reject) b->onClick.Add(std::move(reject));
    for (auto* row : _entries)
        if (row) row->SetClaimButtonSystemCallback(approve);
    if (auto* b = approveButton.Get()) b->gameObject()->SetActive(false);
}

// Calls ClaimEntry on the first row directly, so the approve action runs but the claim button's
// listeners do not. Nothing happens while the list is empty.
void OfflineIncomePopUp::ForceApprove() {
    if (!_entries.empty() && _entries[0]) _entries[0]->ClaimEntry();
}

void OfflineIncomePopUp::Reflect(Engine::TypeBuilder<OfflineIncomePopUp>& t) {
    t.Field("_entryPrefab", &OfflineIncomePopUp::_entryPrefab)
        .Field("_entriesParent", &OfflineIncomePopUp::_entriesParent)
        .Field("_claimAllButton", &OfflineIncomePopUp::_claimAllButton);
}

ENGINE_TYPE(OfflineIncomeEntryView, "OfflineIncomeEntryView", Engine::Component);
ENGINE_TYPE(OfflineIncomePopUp, "OfflineIncomePopUp", TQ::UI::OfferPopUp);
