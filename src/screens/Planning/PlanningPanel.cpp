/*
 * The panel passes state from its caller to buttons, cards and the power bar, skipping parts that
 * are not assigned. Visibility comes from SetState and pressability from the two possibility
 * methods, so neither undoes the other. The badge pool is separate: GetRegionPopUps grows it and
 * hands out its front part, and the caller switches the badges on.
 */
#include "screens/Planning/PlanningPanel.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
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

// Reads the panel's own switch, so it stays true while a parent is off.
bool PlanningPanel::IsShown() const { return gameObject()->ActiveSelf(); }

void PlanningPanel::SetShown(bool shown) { gameObject()->SetActive(shown); }

// Listeners add up: registering twice makes one press run both callbacks. An empty function is
// accepted and its press does nothing.
void PlanningPanel::RegisterCallbacks(std::function<void()> approve, std::function<void()> cancel, std::function<void()> reinforce) {
    AddListener(_approveAttackButton.Get(), std::move(approve));
    AddListener(_cancelButton.Get(), std::move(cancel));
    AddListener(_reinforceButton.Get(), std::move(reinforce));
}

void PlanningPanel::UpdateCountries(const std::vector<RegionData>& countries) {
    // With three cards and two entries the third card keeps its old region; clearing it takes an
    // UpdateInfo with null on that card.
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
        // The maximum is the sum, so the two sides fill the bar between them: 30 and 70 give a
        // maximum of 100.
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

// The result refers to a member list, so a later call with another count changes what an earlier
// caller holds. After 3, asking for 5 adds two badges; asking for 2 then switches all five off and
// lists the first two, the pool staying at five.
const std::vector<RegionInformationPopUp*>& PlanningPanel::GetRegionPopUps(int count) {
    if (count <= 0) return _none;
    // The list is rebuilt from the front of the pool after every removal, so a list of `count`
    // entries means the pool has at least that many and begin() + count is in range. The raw
    // pointers are reused only while those badges are alive.
    if (_lastPopUps.size() == size_t(count) &&
        std::all_of(_regionPopUps.begin(), _regionPopUps.begin() + count, [](const auto& b) { return b.Get() != nullptr; }))
        return _lastPopUps;
    DeactivatePopUps();
    // A badge destroyed with its area (the scene ending) leaves the pool.
    std::erase_if(_regionPopUps, [](const Engine::WeakRef<RegionInformationPopUp>& b) { return !b.Get(); });
    Engine::GameObject* content = _content.Get();
    if (!content) content = gameObject()->Parent();
    auto source = _regionPopUpTemplate.Get();
    while (_regionPopUps.size() < size_t(count) && source && content) {
        Engine::GameObject* object = runtime().Instantiate(*source, content);
        auto* badge = object ? object->GetComponent<RegionInformationPopUp>() : nullptr;
        // A template without the badge component would fail on every try, so the copy is destroyed
        // and the loop ends. The list can then be shorter than `count`, as it can without a
        // template.
        if (!badge) {
            if (object) runtime().DestroyImmediate(object);
            break;
        }
        object->SetActive(false);
        _regionPopUps.emplace_back(badge);
    }
    _lastPopUps.clear();
    for (size_t i = 0; i < _regionPopUps.size() && i < size_t(count); ++i) _lastPopUps.push_back(_regionPopUps[i].Get());
    return _lastPopUps;
}

void PlanningPanel::DeactivatePopUps() {
    for (auto& ref : _regionPopUps)
        if (auto* badge = ref.Get()) badge->gameObject()->SetActive(false);
}

void PlanningPanel::Reflect(Engine::TypeBuilder<PlanningPanel>& t) {
    t.Field("_elements", &PlanningPanel::_elements)
        .Field("_approveAttackButton", &PlanningPanel::_approveAttackButton)
        .Field("_cancelButton", &PlanningPanel::_cancelButton)
        .Field("_reinforceButton", &PlanningPanel::_reinforceButton)
        .Field("_reinforcePanel", &PlanningPanel::_reinforcePanel)
        .Field("_progressBar", &PlanningPanel::_progressBar)
        .Field("_regionPopUpTemplate", &PlanningPanel::_regionPopUpTemplate)
        .Field("_content", &PlanningPanel::_content);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::PlanningPanel, "TQ.UI.PlanningPanel", Engine::Component, TQ::UI::IUIElementType);
