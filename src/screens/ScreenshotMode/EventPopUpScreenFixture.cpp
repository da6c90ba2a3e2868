// Screenshot mode of the gameplay event pop-ups: "popups" raises a building upgrade over
// Bavaria and a pickup of 100 coins and 5 gems just beside it.
// Pop-ups live half a second to a second: shoot within 20 frames. While the orblings are the
// recording stand-in, the region gets a stand-in orbling at its middle. It hides the country
// selection of a first start.

#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Services/CollectableRewardServices.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/RecordingPresentation.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Countries/Unit.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"

namespace TQ::UI {

namespace {

class FixturePickup : public Engine::Object, public TQ::Gameplay::Services::ICollectableResources {
public:
    std::vector<std::string> ResourceTexts() const override { return {"100<sprite=0>", "5<sprite=1>"}; }
};

void PopUps(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    SystemHandler& systems = scene.systems;
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&systems);
    auto* planet = systems.GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    TQ::Gameplay::Controllers::GameplayEventTracker* bus = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(systems, bus);
    if (!countries || !planet || !bus) return;
    // Bavaria, in view at the start.
    std::shared_ptr<IRegion> best = countries->GetRegionByKey("DE-BY");
    glm::vec3 bestWorld(0.0f);
    if (best) {
        bestWorld = best->MiddlePosition();
        for (auto* border : planet->CountryBorders)
            if (border->Key() == best->Key()) {
                bestWorld = border->Object()->transform().TransformPoint(best->MiddlePosition());
                break;
            }
    }
    if (!best) return;
    auto* orblings = TQ::Gameplay::Services::FindNeighbour<TQ::Gameplay::Services::IOrblingHandler>(&systems);
    if (auto* stand = dynamic_cast<TQ::Gameplay::Services::RecordingOrblingHandler*>(orblings); stand && !stand->balls.count(best->Key())) {
        auto* ball = scene.runtime.CreateObject("Orbling " + best->Key(), planet->gameObject());
        ball->transform().SetPosition(bestWorld);
        // Orbling-sized, facing out of the planet.
        ball->transform().SetLocalScale(glm::vec3(0.1f));
        auto* sphere = ball->AddComponent<SphereObject>();
        sphere->ExecuteRotate(false);
        stand->balls[best->Key()] = sphere;
    }
    const auto& buildings = countries->Units().BuildingsDictionary();
    if (!buildings.empty()) {
        std::shared_ptr<IUnit> unit = std::make_shared<::Unit>(buildings.begin()->first);
        bus->OnEventTriggered.Invoke("building_upgrade", TQ::Gameplay::Base::MakeEventArgs(buildings.begin()->first, unit, best));
    }
    static FixturePickup pickup;
    Engine::Object* collectable = &pickup;
    const glm::vec3 beside = planet->transform().InverseTransformPoint(bestWorld + glm::vec3(1.2f, -1.0f, 0.0f));
    bus->OnEventTriggered.Invoke("collectable_interact", TQ::Gameplay::Base::MakeEventArgs(collectable, std::string("Pickup"), beside));
}

ENGINE_REGISTER(ScreenshotMode::Registrar("popups", PopUps));

}  // namespace

}  // namespace TQ::UI
