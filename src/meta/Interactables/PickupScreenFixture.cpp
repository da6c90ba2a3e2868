// Screenshot modes of the map pickup: "pickup" (the spawner's pickup turned to the middle of the
// planet's visible face, its pointer over it) and "pickup_fall" (the same pickup taken at once:
// shoot with `--dt 0.05 --frames 20` to catch it mid-fall). They hide the country selection
// of a first start.
#include <glm/geometric.hpp>

#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/sequences/Sequence.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/EulerAngles.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/Collectables/CollectableGenerator.h"
#include "gameplay/Services/ScreensServices.h"
#include "meta/Interactables/Collectable.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::Gameplay::Interactables {

namespace {

using TQ::Gameplay::Controllers::CollectableGenerator;

// Turns the pickup to the middle of the planet's visible face, its up axis towards the camera,
// tilted so that the coin and the pointer show side by side.
void Face(Collectable& pickup) {
    auto* camera = Engine::Camera::Main();
    if (!camera) return;
    const glm::vec3 view = glm::normalize(camera->transform().Position());
    pickup.transform().SetRotation(EulerAngles::LookRotation(view, glm::normalize(glm::vec3(0.3f, 1.0f, 0.0f))));
}

// The spawner's pickup, made at once, once it stands.
Engine::Sequence WhenItStands(CollectableGenerator* generator, SystemHandler* systems, bool take) {
    for (int frame = 0; frame < 600; ++frame) {
        if (auto* pickup = dynamic_cast<Collectable*>(generator->CurrentCollectable())) {
            Face(*pickup);
            if (take) pickup->Interact(systems);
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

void Start(TQ::UI::ScreenshotMode::Scene& scene, bool take) {
    TQ::UI::ScreenshotMode::HideCountryChoice(scene);
    CollectableGenerator* generator = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, generator) || !generator) return;
    generator->SetDelay(0.0f);
    scene.runtime.StartSequence(WhenItStands(generator, &scene.systems, take));
}

void Pickup(TQ::UI::ScreenshotMode::Scene& scene) { Start(scene, false); }

void PickupFall(TQ::UI::ScreenshotMode::Scene& scene) { Start(scene, true); }

ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("pickup", Pickup));
ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("pickup_fall", PickupFall));

}  // namespace

}  // namespace TQ::Gameplay::Interactables
