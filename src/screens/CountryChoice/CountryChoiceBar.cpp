/*
 * Shows one country's name and flag, or a hint before any choice, and reports the approval.
 * GeneratePanels stores the list, resets the selection and makes the bar visible;
 * SelectElementByKey then fills in the name and flag, ActivateButton reveals the button, and
 * Approve closes the bar. Every change of the name goes through ShowName, which reads the selected
 * key and starts an asynchronous look-up, so the key must be set before it is called.
 */
#include "screens/CountryChoice/CountryChoiceBar.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

// The listeners hold a weak reference because the button and the global locale event can outlive
// the bar.
void CountryChoiceBar::Awake() {
    Engine::WeakRef<CountryChoiceBar> self(this);
    if (auto* b = _approveButton.Get()) b->onClick.Add([self] { if (auto* bar = self.Get()) bar->Approve(); });
    else Engine::Log::Error("CountryChoiceBar {} has no approve button", gameObject()->Name());
    _localeListener = Engine::Localization::OnLocaleChanged.Add([self](const std::string&) {
        if (auto* bar = self.Get()) bar->ShowName();
    });
}

void CountryChoiceBar::OnEnable() { ShowName(); }

// The locale event is global and does not end with the bar, so its listener has to be taken off by
// id.
void CountryChoiceBar::OnDestroy() {
    Engine::Localization::OnLocaleChanged.Remove(_localeListener);
    _localeListener = 0;
}

// Key "fr" with the name "France" looks up "[France]" and falls back to "France". A key not in the
// list, say "xx", looks up "[xx]" and falls back to "xx". An inactive bar skips the work, as
// OnEnable calls this again.
void CountryChoiceBar::ShowName() {
    if (!IsActiveAndEnabled() || !_countryName.Get()) return;
    std::string_view table = LocalizationTables::TextLocalization;
    std::string key = _hint, fallback = _hint;
    if (!_selectedKey.empty()) {
        const UICountryData* data = Find(_selectedKey);
        fallback = data ? data->CountryName : _selectedKey;
        table = LocalizationTables::CountryLocalization;
        key = "[" + fallback + "]";
    }
    // A look-up still pending for the former selection must not finish later and overwrite the
    // newer name.
    if (_nameLookUp) StopSequence(_nameLookUp);
    auto op = Engine::Localization::GetLocalizedStringAsync(table, key);
    Engine::WeakRef<Engine::Label> label(_countryName.Get());
    _nameLookUp = StartSequence(Engine::Localization::WhenDone(op,
                                                               [this, label, op, fallback](const std::string& text) {
                                                                   // Zero marks that no look-up is left to stop. The
                                                                   // label is held weakly since it may be gone by the
                                                                   // time the answer comes.
                                                                   _nameLookUp = 0;
                                                                   if (auto* l = label.Get()) l->SetText(op->Succeeded() ? text : fallback);
                                                               }),
                                Engine::SequenceStop::WhenHostInactive);
}

void CountryChoiceBar::GeneratePanels(const std::vector<UICountryData>& countries) {
    _countries = countries;
    // Cleared before the bar is shown, so that ShowName picks the hint and not a country of the
    // previous list.
    _selectedKey.clear();
    if (auto* flag = _flag.Get()) {
        flag->SetSprite(nullptr);
        flag->gameObject()->SetActive(false);
    }
    if (auto* b = _approveButton.Get()) b->gameObject()->SetActive(false);
    // Showing the bar looks the hint up; a bar already shown looks it up here.
    if (gameObject()->ActiveSelf()) ShowName();
    else gameObject()->SetActive(true);
}

void CountryChoiceBar::SetElementSelectedCallback(std::function<void(const std::string&)> callback) {
    _elementSelected = std::move(callback);
}

void CountryChoiceBar::SetApproveCallback(std::function<void()> callback) { _approve = std::move(callback); }

// The first match wins if a key occurs twice. The pointer leads into _countries and is good only
// until the next GeneratePanels replaces that list.
const UICountryData* CountryChoiceBar::Find(const std::string& key) const {
    for (const auto& c : _countries)
        if (c.CountryKey == key) return &c;
    return nullptr;
}

// An unknown key is still stored and shown as text, but the flag is hidden. The selection callback
// is not run, so a caller reacting to a selection gets no echo.
void CountryChoiceBar::SelectElementByKey(const std::string& key) {
    const UICountryData* data = Find(key);
    _selectedKey = key;
    ShowName();
    if (auto* flag = _flag.Get()) {
        flag->SetSprite(data ? data->CountryFlag : nullptr);
        flag->gameObject()->SetActive(data && data->CountryFlag);
    }
}

void CountryChoiceBar::ActivateButton() {
    if (auto* b = _approveButton.Get()) b->gameObject()->SetActive(true);
}

void CountryChoiceBar::Approve() {
    gameObject()->SetActive(false);
    // Runs a copy, so the callback may replace _approve while it is executing.
    if (auto approve = _approve) approve();
}

void CountryChoiceBar::Reflect(Engine::TypeBuilder<CountryChoiceBar>& t) {
    t.Field("_countryName", &CountryChoiceBar::_countryName)
        .Field("_flag", &CountryChoiceBar::_flag)
        .Field("_approveButton", &CountryChoiceBar::_approveButton)
        .Field("_hint", &CountryChoiceBar::_hint);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::CountryChoiceBar, "TQ.UI.CountryChoiceBar", Engine::Component);
