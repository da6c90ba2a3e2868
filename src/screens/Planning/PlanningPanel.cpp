#include "screens/Planning/PlanningPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/Battle/DoubleProgressBar.h"

namespace TQ::UI {

namespace {
void AddListener(Engine::Button* button, std::function<void()> callback) {
    if (!button) return;
    button->onClick.Add([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void SetObjectActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

Engine::GameObject* ObjectOf(Engine::Button* button) { return button ? button->gameObject() : nullptr; }
}  // namespace

bool PlanningPanel::IsShown() const { return gameObject()->ActiveSelf(); }

void PlanningPanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

void PlanningPanel::RegisterCallbacks(std::function<void()> approve, std::function<void()> cancel, std::function<void()> reinforce) {
    AddListener(_approveAttackButton.Get(), std::move(approve));
    AddListener(_cancelButton.Get(), std::move(cancel));
    AddListener(_reinforceButton.Get(), std::move(reinforce));
}

void PlanningPanel::UpdateCountries(const std::vector<RegionData>& countries) {
    for (size_t i = 0; i < _elements.size() && i < countries.size(); ++i)
        if (auto* card = _elements[i].Get()) card->UpdateInfo(&countries[i]);
}

void PlanningPanel::SetState(State state) {
    switch (state) {
        case State::Reinforce:
            SetObjectActive(_reinforcePanel.Get(), true);
            SetObjectActive(ObjectOf(_reinforceButton.Get()), true);
            SetObjectActive(ObjectOf(_approveAttackButton.Get()), false);
            break;
        case State::Attack:
            SetObjectActive(_reinforcePanel.Get(), false);
            SetObjectActive(ObjectOf(_approveAttackButton.Get()), true);
            SetObjectActive(ObjectOf(_reinforceButton.Get()), false);
            break;
    }
}

void PlanningPanel::UpdateBattleProgress(float a, float b) {
    if (auto* bar = _progressBar.Get()) {
        bar->SetMaxValue(a + b);
        bar->SetValues(a, b);
    }
}

void PlanningPanel::UpdateAttackPossibility(bool possible) {
    if (auto* button = _approveAttackButton.Get()) button->SetInteractable(possible);
}

void PlanningPanel::UpdateReinforcePossibility(bool possible) {
    if (auto* button = _reinforceButton.Get()) button->SetInteractable(possible);
}

void PlanningPanel::Reflect(Engine::TypeBuilder<PlanningPanel>& t) {
    t.Field("_elements", &PlanningPanel::_elements)
        .Field("_approveAttackButton", &PlanningPanel::_approveAttackButton)
        .Field("_cancelButton", &PlanningPanel::_cancelButton)
        .Field("_reinforceButton", &PlanningPanel::_reinforceButton)
        .Field("_reinforcePanel", &PlanningPanel::_reinforcePanel)
        .Field("_progressBar", &PlanningPanel::_progressBar);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::PlanningPanel, "TQ.UI.PlanningPanel", Engine::Component, TQ::UI::IUIElementType);
