#pragma once
// The screen of plan mode: approve-attack, cancel and reinforce buttons, the reinforcement
// sub-panel, the two-sided power bar and a row of region cards. Open while its object is on.
// It also keeps the pool of plan mode's power badges: made on demand from the badge template
// under the badge area (the panel's parent without one), never destroyed.
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Planning/PlanningCountryElement.h"
#include "screens/Planning/RegionInformationPopUp.h"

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

    // The first `count` badges of the pool, the list of last time when it had `count`; any
    // other count deactivates every badge first. 0 gives nothing and changes nothing.
    const std::vector<RegionInformationPopUp*>& GetRegionPopUps(int count);
    void DeactivatePopUps();
    size_t PoolSize() const { return _regionPopUps.size(); }

    static void Reflect(Engine::TypeBuilder<PlanningPanel>& t);

private:
    std::vector<Engine::Ref<PlanningCountryElement>> _elements;
    Engine::Ref<Engine::Button> _approveAttackButton;
    Engine::Ref<Engine::Button> _cancelButton;
    Engine::Ref<Engine::Button> _reinforceButton;
    Engine::Ref<Engine::GameObject> _reinforcePanel;
    Engine::Ref<DoubleProgressBar> _progressBar;
    Engine::TemplateRef _regionPopUpTemplate;
    Engine::Ref<Engine::GameObject> _content;
    std::vector<Engine::WeakRef<RegionInformationPopUp>> _regionPopUps;
    std::vector<RegionInformationPopUp*> _lastPopUps;
    std::vector<RegionInformationPopUp*> _none;
};

}  // namespace TQ::UI
