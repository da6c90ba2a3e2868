/*
 * Each late update copies the sprite of a camera's surface to the Image on the same object, and
 * does nothing while either is absent.
 */
#include "engine/render/SurfaceImage.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/CameraOutput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"

namespace Engine {

void SurfaceImage::LateUpdate() {
    // The path is searched again on each update until the output is found; afterwards the weak
    // reference spares the search.
    if (!_output.Get() && !_camera.empty())
        if (GameObject* o = runtime().Find(_camera, true)) _output = o->GetComponent<CameraOutput>();
    CameraOutput* output = _output.Get();
    auto* image = GetComponent<Image>();
    if (!output || !image) return;
    auto sprite = output->SurfaceSprite();
    if (sprite && image->GetSprite() != sprite) image->SetSprite(sprite);
}

void SurfaceImage::Reflect(TypeBuilder<SurfaceImage>& t) { t.Field("_camera", &SurfaceImage::_camera); }

}  // namespace Engine

ENGINE_TYPE(Engine::SurfaceImage, "Engine.SurfaceImage", Engine::Component);
