#pragma once
// Where the game is heard from: put it on the camera's object. While it is switched on,
// every audio frame takes its world position and orientation as the listener (Audio::Listener).
// With several, the one switched on last counts; with none, the listener stays where
// Audio::SetListener put it.
#include "engine/scene/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
