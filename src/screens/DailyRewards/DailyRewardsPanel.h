#pragma once
// The daily rewards calendar ("daily_rewards"): one tile per day of the current streak;
// days before the current one collected, after it locked, the current one open with Get.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "framework/UI/Base/UIPanel.h"
#include "screens/DailyRewards/DailyRewardsPanelElement.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class DailyRewardsPanel : public UIPanel {
public:
    static constexpr const char* PanelKey = "daily_rewards";
    using RewardData = DailyRewardsPanelElement::RewardData;

    DailyRewardsPanel() = default;

    int Current() const { return _current; }
    const std::vector<DailyRewardsPanelElement*>& Elements() const { return _elements; }
    Engine::GameObject* GetButton() const { return _getButton.Get(); }
    // Code-built panels (a scene sets the fields).
    void SetParts(Engine::RectTransform* content, std::shared_ptr<const Engine::Template> element, Engine::GameObject* getButton);

    void Initialize(const std::vector<RewardData>& rewards, int current, std::function<void(int)> callback);
    void GetCurrent();
    void RewardCollected(int index);
    void LockReward(int index);
    // Every tile's callback: a tile press does nothing.
    void GetRewardByIndex(int) {}

    void Show() override { SetShown(PanelKey, true); }
    void Hide() override { SetShown(PanelKey, false); }
    void Awake() override;

    static void Reflect(Engine::TypeBuilder<DailyRewardsPanel>& t);

private:
    DailyRewardsPanelElement* Element(int index) const;

    Engine::Ref<Engine::RectTransform> _content;
    Engine::TemplateRef _element;
    std::shared_ptr<const Engine::Template> _elementTemplate;
    Engine::Ref<Engine::GameObject> _getButton;
    // Buttons that close the calendar.
    std::vector<Engine::Ref<Engine::Button>> _closeButtons;
    int _current = 0;
    std::vector<DailyRewardsPanelElement*> _elements;
    std::function<void(int)> _callback;
};

}  // namespace TQ::UI
