/*
 * Builds log lines from a template and runs a single fade for the whole stack. ShowLog switches
 * the panel on, appends a line, drops the oldest if there are too many and replaces the running
 * ShowSequence, which finally clears the lines and switches the panel off. The lines are held
 * weakly, so they are tested before use, and _show is 0 when no fade is under way.
 */
#include "screens/GameplayLog/GameplayLogPanel.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameplayLog/GameplayLogElement.h"

namespace TQ::UI {

std::vector<std::string> GameplayLogPanel::Lines() const {
    std::vector<std::string> out;
    for (const auto& e : _elements)
        if (auto* element = e.Get(); element && element->Text()) out.push_back(element->Text()->Text());
    return out;
}

void GameplayLogPanel::ShowLog(const std::string& text, float seconds) {
    gameObject()->SetActive(true);
    auto source = _elementTemplate.Get();
    Engine::GameObject* parent = _content ? _content->gameObject() : gameObject();
    Engine::GameObject* line = source ? runtime().Instantiate(*source, parent) : nullptr;
    auto* element = line ? line->GetComponent<GameplayLogElement>() : nullptr;
    if (!element) {
        Engine::Log::Error("GameplayLogPanel {} has no line template", gameObject()->Name());
        // Without the element component the copy would never enter _elements, so Clear could not
        // remove it later.
        if (line) runtime().DestroyImmediate(line);
    } else {
        if (auto* label = element->Text()) label->SetText(text);
        _elements.emplace_back(element);
        // Each call adds one line, so removing one is enough: with a limit of 6, the seventh
        // pushes out the first. The entry is erased even when its object is already gone.
        if (static_cast<int>(_elements.size()) > _maxElements) {
            if (auto* oldest = _elements.front().Get()) runtime().DestroyImmediate(oldest->gameObject());
            _elements.erase(_elements.begin());
        }
    }
    // Left running, the old sequence would write the opacity against the new one and clear the new
    // line too early.
    if (_show) StopSequence(_show);
    _show = StartSequence(ShowSequence(seconds));
}

Engine::Sequence GameplayLogPanel::ShowSequence(float seconds) {
    auto* group = _canvasGroup.Get();
    // A line arriving at opacity 0.4 needs about 0.6 seconds to fade in. Without a canvas group
    // this starts at 1 and skips the fade in.
    float a = group ? group->Alpha() : 1.0f;
    while (a < 1.0f) {
        a += Engine::Time::DeltaTime();
        if (group) group->SetAlpha(a);
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitSeconds(seconds);
    while (a > 0.0f) {
        a -= Engine::Time::DeltaTime();
        if (group) group->SetAlpha(a);
        co_await Engine::NextFrame();
    }
    // Zeroed before the panel goes off, so the next ShowLog does not try to stop a finished
    // sequence.
    _show = 0;
    Clear();
    gameObject()->SetActive(false);
}

void GameplayLogPanel::Clear() {
    for (auto& e : _elements)
        if (auto* element = e.Get()) runtime().DestroyImmediate(element->gameObject());
    _elements.clear();
}

void GameplayLogPanel::Reflect(Engine::TypeBuilder<GameplayLogPanel>& t) {
    t.Field("_maxElements", &GameplayLogPanel::_maxElements)
        .Field("_canvasGroup", &GameplayLogPanel::_canvasGroup)
        .Field("_content", &GameplayLogPanel::_content)
        .Field("_elementTemplate", &GameplayLogPanel::_elementTemplate);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::GameplayLogPanel, "TQ.UI.GameplayLogPanel", Engine::Component, TQ::UI::IUIElementType);
