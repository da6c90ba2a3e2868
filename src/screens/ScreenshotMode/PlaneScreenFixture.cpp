// Screenshot mode of the planes: "plane" (one plane launched by the plane spawner, turned so
// that it flies over the middle of the planet's visible face; it has grown in after half a
// second of frames). It hides the country
// selection of a first start.
#include <glm/geometric.hpp>

#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/EulerAngles.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/Collectables/PlaneCreator.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::UI {

namespace {

using TQ::Gameplay::Controllers::PlaneCreator;

void Plane(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    PlaneCreator* planes = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, planes) || !planes) return;
    planes->Tick();
    auto all = planes->Planes();
    auto* camera = Engine::Camera::Main();
    if (all.empty() || !camera) return;
    // Towards the camera, tilted a little so that the wings show.
    const glm::vec3 view = glm::normalize(camera->transform().Position());
    all.back()->transform().SetRotation(EulerAngles::LookRotation(view, glm::normalize(glm::vec3(0.3f, 1.0f, 0.0f))));
}

ENGINE_REGISTER(ScreenshotMode::Registrar("plane", Plane));

}  // namespace

}  // namespace TQ::UI
