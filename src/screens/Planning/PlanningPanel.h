#pragma once
// The screen of plan mode: approve-attack, cancel and reinforce buttons, the reinforcement
// sub-panel, the two-sided power bar and a row of region cards. Open while its object is on.
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Planning/PlanningCountryElement.h"

namespace Engine {
class Button;
}

namespace TQ::UI {

class DoubleProgressBar;

class PlanningPanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::IPlanningPanel {
public:
    enum class State { Attack = 0, Reinforce = 1 };
    using RegionData = PlanningRegionData;

    PlanningPanel() = default;

    bool IsShown() const override;
    const std::vector<Engine::Ref<PlanningCountryElement>>& Elements() const { return _elements; }

    void SetShown(bool shown) override;
    void RegisterCallbacks(std::function<void()> approve, std::function<void()> cancel, std::function<void()> reinforce) override;
    // Card i gets entry i while both exist; the other cards stay as they are.
    void UpdateCountries(const std::vector<RegionData>& countries);
    // Reinforce: sub-panel and reinforce button, no approve button; Attack: the other way
    // round; any other value changes nothing.
    void SetState(State state);
    void UpdateBattleProgress(float a, float b);
    void UpdateAttackPossibility(bool possible);
    void UpdateReinforcePossibility(bool possible);

    static void Reflect(Engine::TypeBuilder<PlanningPanel>& t);

private:
    std::vector<Engine::Ref<PlanningCountryElement>> _elements;
    Engine::Ref<Engine::Button> _approveAttackButton;
    Engine::Ref<Engine::Button> _cancelButton;
    Engine::Ref<Engine::Button> _reinforceButton;
    Engine::Ref<Engine::GameObject> _reinforcePanel;
    Engine::Ref<DoubleProgressBar> _progressBar;
};

}  // namespace TQ::UI
