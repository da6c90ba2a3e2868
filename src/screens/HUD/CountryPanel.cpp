/*
 * Turns a region title and an owner name into two localized label lines. SetCountryInfo splits
 * markup off the title, stops the earlier look-ups and starts Localize on a host component, which
 * writes the labels after its last wait. _lookUpHost and _lookUps together identify that run, so
 * both are needed to query or stop it. Start adds the locale listener that repeats the last
 * request, and OnDestroy removes it.
 */
#include "screens/HUD/CountryPanel.h"

#include <regex>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Label.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

namespace {

// The text of a finished look-up, or the key when the table lacks it.
std::string ResultOf(const Engine::LocalizedStringOperationPtr& op) { return op->Succeeded() ? op->Result() : op->Key(); }

// Look-ups wait in plain frame loops: no inner sequences or temporaries in the awaits.
Engine::Sequence Localize(Engine::WeakRef<Engine::Label> countryText, Engine::WeakRef<Engine::Label> regionText,
                          std::string templateKey, std::string mark, std::string title, std::string owner) {
    using Engine::Localization;
    // Table keys carry brackets: the owner Spain is looked up as "[Spain]". The parameters are
    // taken by value because they must last across the waits, after the caller has returned.
    const std::string ownerKey = "[" + owner + "]", titleKey = "[" + title + "]";
    auto op = Localization::GetLocalizedStringAsync(LocalizationTables::CountryLocalization, ownerKey);
    while (!op->IsDone()) co_await Engine::NextFrame();
    std::string ownerText = ResultOf(op);
    op = Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, templateKey);
    while (!op->IsDone()) co_await Engine::NextFrame();
    std::string ownerTemplate = ResultOf(op);
    op = Localization::GetLocalizedStringAsync(LocalizationTables::RegionLocalization, titleKey);
    while (!op->IsDone()) co_await Engine::NextFrame();
    std::string titleText = ResultOf(op);
    Engine::Log::Message("{} {}", title, owner);
    // A failed look-up yields the key itself, and searching for it also catches a result that has
    // the key inside longer text.
    if (titleText.find(titleKey) != std::string::npos) {
        op = Localization::GetLocalizedStringAsync(LocalizationTables::CountryLocalization, titleKey);
        while (!op->IsDone()) co_await Engine::NextFrame();
        titleText = ResultOf(op);
    }
    // Drops the brackets from names that stayed unresolved, so "[Spain]" is shown as "Spain".
    if (titleText.find(titleKey) != std::string::npos) titleText = title;
    if (ownerText.find(ownerKey) != std::string::npos) ownerText = owner;
    // The labels may have been destroyed during the waits, so the weak references are read only
    // now. A template equal to its key has no place for the owner, who is then appended to the
    // key.
    if (auto* label = regionText.Get())
        label->SetText(ownerTemplate != templateKey ? Engine::Format::Apply(ownerTemplate, ownerText) : templateKey + ownerText);
    if (auto* label = countryText.Get()) label->SetText(mark + " " + titleText);
}

}  // namespace

// Localize does not reset _lookUps when it ends, so a nonzero id alone proves nothing and the
// runner is asked.
bool CountryPanel::Pending() const {
    auto* host = _lookUpHost.Get();
    return _lookUps && host && host->runtime().Sequences().IsRunning(_lookUps);
}

void CountryPanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

void CountryPanel::StopLookUps() {
    if (auto* host = _lookUpHost.Get(); host && _lookUps) host->StopSequence(_lookUps);
    _lookUps = 0;
}

void CountryPanel::SetCountryInfo(const std::string& title, const std::string& ownerCountryName) {
    // The untouched arguments are kept, tags included, for the locale listener. It passes these
    // same members back in, which makes the assignments harmless self-assignments.
    _regionName = title;
    _countryName = ownerCountryName;
    _named = true;
    std::string mark, shownTitle = title;
    static const std::regex firstTag("<(.*?)>"), tags(R"(<[^>]*>\s*)");
    std::smatch m;
    // The title "<b> Spain" gives the mark "<b>" and the shown title "Spain". Only the first tag
    // becomes the mark, but every tag is removed along with the spaces after it.
    if (std::regex_search(title, m, firstTag)) {
        mark = m.str(0);
        shownTitle = std::regex_replace(title, tags, "");
    }
    StopLookUps();
    Engine::Component* host = OwnerlessCoroutineRunner::Instance();
    if (!host) host = this;
    _lookUpHost = host;
    _lookUps = host->StartSequence(Localize(Engine::WeakRef<Engine::Label>(_countryText.Get()),
                                            Engine::WeakRef<Engine::Label>(_regionText.Get()), _localizationKey, mark,
                                            shownTitle, ownerCountryName));
}

void CountryPanel::Start() {
    Engine::WeakRef<CountryPanel> self(this);
    _localeListener = Engine::Localization::OnLocaleChanged.Add([self](const std::string&) {
        auto* panel = self.Get();
        // Until a region has been given there is nothing to repeat, and the labels keep their
        // text.
        if (panel && panel->_named) panel->SetCountryInfo(panel->_regionName, panel->_countryName);
    });
}

void CountryPanel::OnDestroy() {
    Engine::Localization::OnLocaleChanged.Remove(_localeListener);
    _localeListener = 0;
    // The host may be the shared runner, which would carry on with the look-ups after this panel
    // is gone.
    StopLookUps();
}

void CountryPanel::Reflect(Engine::TypeBuilder<CountryPanel>& t) {
    t.Field("_countryText", &CountryPanel::_countryText)
        .Field("_regionText", &CountryPanel::_regionText)
        .Field("_localizationKey", &CountryPanel::_localizationKey);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::CountryPanel, "TQ.UI.CountryPanel", Engine::Component, TQ::UI::IUIElementType);
