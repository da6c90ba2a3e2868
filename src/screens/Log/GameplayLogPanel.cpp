/*
 * Keeps a short queue of lines and one shared timer. ShowLog adds a line, restarts the timer and
 * shows the object; Update feeds frame time to Advance, which clears the lines and hides the
 * object at zero.
 */
#include "screens/Log/GameplayLogPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

bool GameplayLogPanel::IsShown() const { return gameObject()->ActiveSelf(); }

void GameplayLogPanel::ShowLog(const std::string& text, float showTime) {
    _lines.push_back(text);
    while (_lines.size() > MaxLines) _lines.pop_front();
    // The new time replaces what is left instead of adding to it: with 1 second left, a 3-second
    // line keeps the whole burst for 3 more seconds, not 4.
    _timeLeft = showTime;
    Refresh();
    gameObject()->SetActive(true);
}

void GameplayLogPanel::Update() { Advance(Engine::Time::DeltaTime()); }

void GameplayLogPanel::Advance(float seconds) {
    if (_lines.empty()) return;
    _timeLeft -= seconds;
    if (_timeLeft > 0.0f) return;
    _lines.clear();
    Refresh();
    gameObject()->SetActive(false);
}

void GameplayLogPanel::Refresh() {
    std::string text;
    for (const auto& line : _lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    if (auto* label = _linesText.Get()) label->SetText(text);
}

void GameplayLogPanel::Reflect(Engine::TypeBuilder<GameplayLogPanel>& t) { t.Field("_linesText", &GameplayLogPanel::_linesText); }

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::GameplayLogPanel, "TQ.UI.GameplayLogPanel", Engine::Component, TQ::UI::IUIElementType);
