#pragma once
// Beside an Image: shows the surface a camera draws into (its CameraOutput), found by
// the camera object's path. The image takes the surface's sprite once the camera is there.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace Engine {

class CameraOutput;

class SurfaceImage : public Component {
public:
    const std::string& CameraPath() const { return _camera; }
    void SetCameraPath(std::string path) { _camera = std::move(path); }
    void LateUpdate() override;

    static void Reflect(TypeBuilder<SurfaceImage>& t);

private:
    std::string _camera;
    WeakRef<CameraOutput> _output;
};

}  // namespace Engine
