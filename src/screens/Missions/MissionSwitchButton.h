#pragma once
// A missions window tab: interactable only while not selected; plays its enable clip when
// selected and its disable clip when deselected; carries the group's waiting-reward marker.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace Engine {
class Animation;
class Button;
class GameObject;
}  // namespace Engine

class MissionSwitchButton : public Engine::Component {
public:
    bool Selected() const { return _selected; }
    void SetSelected(bool selected);
    Engine::Button* Button() const { return _button.Get(); }
    Engine::GameObject* NotTakenRewardsMarker() const { return _notTakenRewardsMarker.Get(); }

    static void Reflect(Engine::TypeBuilder<MissionSwitchButton>& t);

private:
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Animation> _animation;
    Engine::Ref<Engine::GameObject> _notTakenRewardsMarker;
    std::string _enableAnimationName = "Enable";
    std::string _disableAnimationName = "Disable";
    bool _selected = false;
};
