/*
 * Switches one tab between its selected and deselected look. Its owner calls SetSelected on the
 * old and the new tab when the group changes; the tab does not listen to its own button.
 */
#include "screens/Missions/MissionSwitchButton.h"

#include "engine/anim/Animation.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

void MissionSwitchButton::SetSelected(bool selected) {
    _selected = selected;
    // The selected tab's button is disabled, so a click cannot select the group that is already
    // open.
    if (auto* button = _button.Get()) button->SetInteractable(!selected);
    if (auto* clip = _animation.Get()) clip->Play(selected ? _enableAnimationName : _disableAnimationName);
}

void MissionSwitchButton::Reflect(Engine::TypeBuilder<MissionSwitchButton>& t) {
    t.Field("_button", &MissionSwitchButton::_button)
        .Field("_animation", &MissionSwitchButton::_animation)
        .Field("_notTakenRewardsMarker", &MissionSwitchButton::_notTakenRewardsMarker)
        .Field("_enableAnimationName", &MissionSwitchButton::_enableAnimationName)
        .Field("_disableAnimationName", &MissionSwitchButton::_disableAnimationName);
}

ENGINE_TYPE(MissionSwitchButton, "MissionSwitchButton", Engine::Component);
