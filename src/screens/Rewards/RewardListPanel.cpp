/*
 * Rebuilds the rows of the reward list from a template, scales them to their count and wires the
 * panel's buttons. Awake attaches the closing listeners. GenerateRewards replaces the rows and, on
 * its first call, adds one lasting listener to Get. That listener looks up the stored callback at
 * each click, so Show can swap the callback without touching the button.
 */
#include "screens/Rewards/RewardListPanel.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace TQ::UI {

// The clamp comes before the arithmetic, so 0 rows count as 1 and 50 count as 3: 2.5 - 0.5 * 3 =
// 1.0. The scale therefore never shrinks to zero or turns negative.
float RewardListPanel::ContentScale(size_t rows) { return 2.5f - 0.5f * static_cast<float>(std::clamp<size_t>(rows, 1, 3)); }

void RewardListPanel::Awake() {
    // The listeners hold a weak reference, so a click after the panel is gone does nothing.
    Engine::WeakRef<RewardListPanel> self(this);
    for (auto& ref : _closeButtons)
        if (auto* button = ref.Get()) button->onClick.Add([self] { if (auto* p = self.Get()) p->Hide(); });
}

void RewardListPanel::GenerateRewards(const std::vector<RewardData>& rewards) {
    _rewards = rewards;
    Engine::RectTransform* content = _rewardContent.Get();
    if (content) {
        // The children are copied out first, so that the destroying loop does not walk a list it
        // is changing.
        std::vector<Engine::GameObject*> old;
        for (auto* child : content->gameObject()->Children()) old.push_back(child);
        for (auto* child : old) runtime().DestroyImmediate(child);
        auto source = _rewardElement.Get();
        for (const auto& reward : rewards) {
            Engine::GameObject* row = source ? runtime().Instantiate(*source, content->gameObject()) : nullptr;
            if (!row) continue;
            if (auto* element = row->GetComponent<RewardElement>()) element->Activate(reward.Icon, GlowColor, reward.Text);
            row->SetActive(reward.IsPossibleToTake);
        }
        // Counts the rewards passed in, not the rows made or visible: three rewards with one
        // hidden still give 1.0.
        float scale = ContentScale(rewards.size());
        content->transform().SetLocalScale(glm::vec3(scale));
    }
    // Without this flag each new list would add another listener, and one click would run the
    // callback several times.
    if (!_subscribed) {
        Engine::WeakRef<RewardListPanel> self(this);
        if (auto* button = _getButton.Get()) button->onClick.Add([self] {
                auto* panel = self.Get();
                // A copy: the callback may show the list again with another one.
                if (auto callback = panel ? panel->_getCallback : nullptr) callback();
            });
        _subscribed = true;
    }
}

void RewardListPanel::Show() {
    _getCallback = nullptr;
    SetShown(PanelKey, true);
}

void RewardListPanel::Show(std::function<void()> getCallback) {
    // Show() clears the callback, so the new one must be stored after it or it would be lost.
    Show();
    _getCallback = std::move(getCallback);
}

// The callback stays stored, since a Get button that also closes the list may run Hide before its
// own listener reads it.
void RewardListPanel::Hide() { SetShown(PanelKey, false); }

void RewardListPanel::Reflect(Engine::TypeBuilder<RewardListPanel>& t) {
    t.Field("_rewardContent", &RewardListPanel::_rewardContent)
        .Field("_rewardElement", &RewardListPanel::_rewardElement)
        .Field("_getButton", &RewardListPanel::_getButton)
        .Field("_closeButtons", &RewardListPanel::_closeButtons);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::RewardListPanel, "TQ.UI.RewardListPanel", TQ::UI::UIPanel);
