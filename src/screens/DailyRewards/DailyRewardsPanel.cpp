/*
 * Builds the calendar's tiles and passes a press of the Get button to the caller's callback. Awake
 * attaches the button handlers, Initialize makes the tiles and stores the callback with the
 * current day, and GetCurrent later hands that day back. The caller reports the outcome through
 * RewardCollected or LockReward, since a press alone changes no tile. Days are counted from zero
 * throughout.
 */
#include "screens/DailyRewards/DailyRewardsPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace TQ::UI {

void DailyRewardsPanel::SetParts(Engine::RectTransform* content, std::shared_ptr<const Engine::Template> element,
                                 Engine::GameObject* getButton) {
    _content = content;
    _elementTemplate = std::move(element);
    _getButton = getButton;
    // The Get handler can be attached only once _getButton is set, so the wiring runs from here.
    Awake();
}

void DailyRewardsPanel::Awake() {
    for (auto& ref : _closeButtons) {
        // The handlers hold the panel weakly, so a click that arrives after the panel is gone does
        // nothing.
        Engine::WeakRef<DailyRewardsPanel> self(this);
        if (auto* close = ref.Get()) close->onClick.Add([self] {
                if (auto* panel = self.Get()) panel->Hide();
            });
    }
    auto* get = _getButton.Get();
    auto* button = get ? get->GetComponent<Engine::Button>() : nullptr;
    if (!button) return;
    Engine::WeakRef<DailyRewardsPanel> self(this);
    button->onClick += [self] {
        if (auto* panel = self.Get()) panel->GetCurrent();
    };
}

void DailyRewardsPanel::Initialize(const std::vector<RewardData>& rewards, int current, std::function<void(int)> callback) {
    _elements.clear();
    // A template given through SetParts wins over the _element field.
    auto source = _elementTemplate ? _elementTemplate : _element.Get();
    Engine::GameObject* content = _content.Get() ? _content.Get()->gameObject() : gameObject();
    Engine::WeakRef<DailyRewardsPanel> self(this);
    for (size_t i = 0; i < rewards.size(); ++i) {
        Engine::GameObject* tile = source ? runtime().Instantiate(*source, content) : nullptr;
        auto* element = tile ? tile->GetComponent<DailyRewardsPanelElement>() : nullptr;
        if (!element) continue;
        const int index = static_cast<int>(i);
        element->Initialize(rewards[i], index, [self](int day) {
            if (auto* panel = self.Get()) panel->GetRewardByIndex(day);
        });
        // With current = 2, tiles 0 and 1 become collected and tiles from 3 on locked; tile 2 is
        // opened after the loop.
        if (index < current) element->SetState(RewardElementState::COLLECTED);
        else if (index > current) element->SetState(RewardElementState::LOCKED);
        _elements.push_back(element);
    }
    if (auto* element = Element(current)) element->SetState(RewardElementState::OPENED);
    _callback = std::move(callback);
    _current = current;
}

// An index outside the list gives null, which lets callers pass a day that has no tile.
DailyRewardsPanelElement* DailyRewardsPanel::Element(int index) const {
    return index >= 0 && index < static_cast<int>(_elements.size()) ? _elements[size_t(index)] : nullptr;
}

// Does nothing until Initialize has stored a callback.
void DailyRewardsPanel::GetCurrent() {
    if (_callback) _callback(_current);
}

// Changes the tile and hides Get, but leaves _current and the callback as they were.
void DailyRewardsPanel::RewardCollected(int index) {
    if (auto* element = Element(index)) element->SetState(RewardElementState::COLLECTED);
    if (auto* get = _getButton.Get()) get->SetActive(false);
}

void DailyRewardsPanel::LockReward(int index) {
    if (auto* element = Element(index)) element->SetState(RewardElementState::LOCKED);
    if (auto* get = _getButton.Get()) get->SetActive(false);
}

void DailyRewardsPanel::Reflect(Engine::TypeBuilder<DailyRewardsPanel>& t) {
    t.Field("_content", &DailyRewardsPanel::_content)
        .Field("_element", &DailyRewardsPanel::_element)
        .Field("_getButton", &DailyRewardsPanel::_getButton)
        .Field("_closeButtons", &DailyRewardsPanel::_closeButtons);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::DailyRewardsPanel, "TQ.UI.DailyRewardsPanel", TQ::UI::UIPanel);
