/*
 * Turns a battle's losses into one rich-text string and writes it to each result label that is
 * set, beside the sub-panel for the outcome; being disabled takes the same route as hiding.
 */
#include "screens/Battle/WinLosePanel.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

// Amounts 3 and 0 with glyph G give a red region holding just "3G", and a win appends the green
// region after it. A null list returns before that suffix, so the text is empty even for a win.
std::string WinLosePanel::ResultText(const std::vector<UIUnitData>* lostUnits, bool isWin) {
    if (!lostUnits) return {};
    std::string text = "<color=red>";
    for (const auto& unit : *lostUnits)
        if (unit.Amount != 0) text += Engine::Format::Apply("{0}{1}", unit.Amount, unit.GlyphSprite);
    text += "</color>";
    if (isWin) text += "<color=green>+1<sprite=3></color>";
    return text;
}

// The opposite sub-panel is left as it is, so a Hide belongs between two results with different
// outcomes.
void WinLosePanel::Show(const std::vector<UIUnitData>* lostUnits, bool isWin) {
    gameObject()->SetActive(true);
    if (auto* sub = (isWin ? _winPanel : _losePanel).Get()) sub->SetActive(true);
    const std::string text = ResultText(lostUnits, isWin);
    for (auto& ref : _resultTexts)
        if (auto* label = ref.Get()) label->SetText(text);
}

void WinLosePanel::Hide() {
    if (auto* sub = _winPanel.Get()) sub->SetActive(false);
    if (auto* sub = _losePanel.Get()) sub->SetActive(false);
    gameObject()->SetActive(false);
}

void WinLosePanel::OnDisable() { Hide(); }

void WinLosePanel::Reflect(Engine::TypeBuilder<WinLosePanel>& t) {
    t.Field("_losePanel", &WinLosePanel::_losePanel).Field("_winPanel", &WinLosePanel::_winPanel).Field("_resultTexts", &WinLosePanel::_resultTexts);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::WinLosePanel, "TQ.UI.WinLosePanel", Engine::Component);
