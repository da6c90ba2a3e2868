#pragma once
// The list of what the player has just received ("reward_list"). Callers build the rows,
// GenerateRewards, then Show. The rows are scaled to their count: 2.0 for one (or none),
// 1.5 for two, 1.0 for three or more, hidden rows counted. The template names the buttons
// that close the list (Get among them); Get also runs the callback of the last Show.
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "framework/UI/Base/UIPanel.h"
#include "screens/Rewards/RewardElement.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class RewardListPanel : public UIPanel {
public:
    static constexpr const char* PanelKey = "reward_list";
    // The standard yellow of the rows' glow.
    static constexpr glm::vec4 GlowColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    RewardListPanel() = default;

    static float ContentScale(size_t rows);
    bool HasGetCallback() const { return static_cast<bool>(_getCallback); }
    // The rows of the last GenerateRewards.
    const std::vector<RewardData>& Rewards() const { return _rewards; }

    void GenerateRewards(const std::vector<RewardData>& rewards);
    // Clears the get callback, then opens.
    void Show() override;
    // Opens; Get runs the callback until the next Show.
    void Show(std::function<void()> getCallback);
    void Hide() override;

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<RewardListPanel>& t);

private:
    Engine::Ref<Engine::RectTransform> _rewardContent;
    Engine::TemplateRef _rewardElement;
    Engine::Ref<Engine::Button> _getButton;
    // Buttons that close the list, wired when the panel wakes, before any listener from code.
    std::vector<Engine::Ref<Engine::Button>> _closeButtons;
    bool _subscribed = false;
    std::function<void()> _getCallback;
    std::vector<RewardData> _rewards;
};

}  // namespace TQ::UI
