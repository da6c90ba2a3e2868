#pragma once
// The zoom buttons as the camera sees them (the screens' ZoomPanel implements it): each
// button hands its step to the callback given for it.
#include <functional>

namespace TQ::Gameplay::CameraSystem {

class IZoomPanel {
public:
    virtual ~IZoomPanel() = default;
    virtual void SetPlusCallback(std::function<void(float)> callback) = 0;
    virtual void SetMinusCallback(std::function<void(float)> callback) = 0;
};

}  // namespace TQ::Gameplay::CameraSystem
