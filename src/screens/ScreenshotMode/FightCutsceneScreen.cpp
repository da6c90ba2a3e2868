// Screenshot mode of the cut-scenes: "fight_cutscene" (France's first region conquered by
// Germany's infantry and tanks, both sides standing beside the region, the camera on its way
// there; two plain balls stand in for the orbling copies), the same fight on Ecuador's region
// nearest the equator ("fight_equator") and on Norway's northernmost region
// ("fight_north") and "spy_plane" (the spy
// plane from Germany's capital to Spain's first region, over its trail) and "rebellion" (smoke
// over France's first two regions). Each hides the country selection of a first start.
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/Cutscenes/CutsceneSystem.h"
#include "presentation/Cutscenes/FightCutscene.h"
#include "presentation/Planet/RebellionVisual.h"
#include "world/Planet/PlanetSystem.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Planet/CountryHandler.h"

using TQ::Gameplay::Cutscenes::CutsceneObjects;

namespace TQ::UI {

namespace {

using TQ::Gameplay::Cutscenes::CutsceneSystem;
using TQ::Gameplay::Cutscenes::FightCutscene;

// Builds a ball under the planet and stands it upright on the surface. The root carries the
// Animator and the placement, while the visible sphere is a child, so its offset and scale stay
// apart from the root's transform. The position is in the planet's local space and must not be
// zero, because its direction from the centre is used as up.
Engine::GameObject* StandInBall(Engine::Runtime& runtime, Engine::GameObject* planet, const glm::vec3& at,
                                const std::array<float, 4>& color) {
    // The body is raised by 0.035, half of its scale of 0.07, so a sphere of unit diameter touches
    // the root's origin with its lowest point instead of being sunk halfway below it.
    Engine::Json body = {
        {"name", "Body"},
        {"transform", {{"scale", 0.07}, {"position", {0, 0.035, 0}}}},
        {"components",
         {{{"$type", "Engine.MeshFilter"}, {"_mesh", "Primitive/Sphere"}},
          {{"$type", "Engine.MeshRenderer"},
           {"_material", {{"name", "Ball"}, {"shader", "Lit/Color"}, {"floats", {{"_Ambient", 0.5}}}, {"colors", {{"_Color", color}}}}}}}}};
    Engine::Json data = {{"name", "Ball"}, {"components", {{{"$type", "Engine.Animator"}}}}, {"children", {body}}};
    Engine::GameObject* ball = runtime.Instantiate(Engine::Template(data), planet);
    ball->transform().SetLocalPosition(at);
    // Up away from the planet's centre.
    const glm::vec3 up = glm::normalize(at);
    // The cross product needs a helper axis that is not parallel to up. The y axis serves until up
    // comes close to it, then x takes over: for up = (0, 1, 0) the cross product with (1, 0, 0) is
    // (0, 0, -1), whereas with y it would be zero and could not be normalized.
    const glm::vec3 side = glm::normalize(glm::cross(up, std::abs(up.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    // The columns are the images of the local x, y and z axes, so up in the middle turns the
    // ball's y axis outwards. Taking side cross up as the third column keeps the basis
    // right-handed, as a pure rotation must be for quat_cast.
    ball->transform().SetLocalRotation(glm::quat_cast(glm::mat3(side, up, glm::cross(side, up))));
    return ball;
}

// Which of a country's regions the fight is on.
enum class FightPlace { First, Northernmost, NearestEquator };

// Finds the target region in the given country, puts two balls there and starts the fight
// cut-scene with them. If the systems, the planet or the region cannot be found, it returns before
// any ball is made.
void StartFight(ScreenshotMode::Scene& scene, const char* countryKey, FightPlace place) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&scene.systems);
    auto* rig = scene.systems.GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    CutsceneSystem* cutscenes = nullptr;
    // The pointer stays null without a camera rig, so the one check below covers both a missing
    // rig and a rig without the component.
    if (rig) rig->TryGetEntityComponent(cutscenes);
    Engine::GameObject* planet = scene.runtime.Find("Planet");
    if (!countries || !cutscenes || !planet) return;
    std::shared_ptr<IRegion> target;
    // Latitude by the planet's own y: the sine of it, from the region's middle.
    auto north = [](const IRegion& r) { return glm::normalize(r.MiddlePosition()).y; };
    for (const auto& c : countries->Countries()) {
        if (c->Key() != countryKey) continue;
        for (const auto& r : c->Regions()) {
            // The first region seeds the target, so the later tests have something to compare
            // with. Only a strictly better region replaces it, so a tie keeps the earlier one.
            // With sines of -0.02 and then 0.3, NearestEquator keeps the first, since 0.02 is less
            // than 0.3, while Northernmost moves to the second.
            if (!target) target = r;
            else if (place == FightPlace::Northernmost && north(*r) > north(*target)) target = r;
            else if (place == FightPlace::NearestEquator && std::abs(north(*r)) < std::abs(north(*target))) target = r;
            // Ends the walk after one region; the other two places have to compare them all.
            if (place == FightPlace::First) break;
        }
    }
    // Reached with no target when the planet lacks the country or the country has no regions.
    if (!target) return;
    const glm::vec3 middle = target->MiddlePosition();
    // Both balls are created at the same point, the region's middle, and nothing in this function
    // moves them apart. Only the colour tells them from each other: blue for the defender, yellow
    // for the attacker.
    Engine::GameObject* defender = StandInBall(scene.runtime, planet, middle, {0.25f, 0.35f, 0.85f, 1.0f});
    Engine::GameObject* attacker = StandInBall(scene.runtime, planet, middle, {0.95f, 0.8f, 0.2f, 1.0f});
    // The arguments go by position: the attacking army comes before the defending one, and the
    // attacker's transform before the defender's. Swapping either pair would still compile, as
    // both have the same type.
    CutsceneObjects arguments{FightCutscene::ArmyAmounts{{"INFANTRY", 5}, {"TANK", 3}},
                              FightCutscene::ArmyAmounts{{"ENEMY", 4}}, true, &attacker->transform(),
                              &defender->transform(), 6.0f};
    cutscenes->StartCutscene(Engine::Template::Load("Gameplay/Cutscenes/Fight"),
                             TQ::Gameplay::Services::CutsceneType::CAMERA_LOCK, nullptr, arguments);
}

// A mode's function takes only the scene, so these three wrappers fix the country and the rule for
// choosing its region.
void FightCutsceneScreen(ScreenshotMode::Scene& scene) { StartFight(scene, "FR", FightPlace::First); }
void EquatorFightScreen(ScreenshotMode::Scene& scene) { StartFight(scene, "EC", FightPlace::NearestEquator); }
void NorthFightScreen(ScreenshotMode::Scene& scene) { StartFight(scene, "NO", FightPlace::Northernmost); }

// Starts the flight from one region's middle to another's. Besides the two regions it needs the
// "Inspection Line" object under the planet, whose transform is handed to the cut-scene; without
// it nothing starts.
void InspectionCutsceneScreen(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&scene.systems);
    auto* rig = scene.systems.GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    CutsceneSystem* cutscenes = nullptr;
    if (rig) rig->TryGetEntityComponent(cutscenes);
    Engine::GameObject* planet = scene.runtime.Find("Planet");
    Engine::GameObject* guide = scene.runtime.Find("Planet/Inspection Line");
    if (!countries || !cutscenes || !planet || !guide) return;
    std::shared_ptr<IRegion> from, to;
    // The two ends are found independently, so the order of the countries in the list does not
    // matter.
    for (const auto& c : countries->Countries()) {
        if (c->Key() == "DE") from = c->Capital();
        if (c->Key() == "ES" && !c->Regions().empty()) to = c->Regions().front();
    }
    // Covers a missing country, a null capital and a destination country without regions alike.
    if (!from || !to) return;
    // The start comes before the destination. The null is cast because a bare nullptr has its own
    // type and would not say which kind of pointer is passed in this place.
    CutsceneObjects arguments{from->MiddlePosition(), to->MiddlePosition(), &planet->transform(),
                              static_cast<TQ::Gameplay::Services::ICameraAnimationComponent*>(nullptr), 4.0f,
                              &guide->transform()};
    cutscenes->StartCutscene(Engine::Template::Load("Gameplay/Cutscenes/Survey"),
                             TQ::Gameplay::Services::CutsceneType::ANIMATION, nullptr, arguments);
}

// Reports rebellions straight to the visual component, which must exist; the camera move
// afterwards is optional, so the smoke is still raised without a rig.
void RebellionScreen(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&scene.systems);
    auto* planet = scene.systems.GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    TQ::Gameplay::Planet::RebellionVisual* visual = nullptr;
    if (!countries || !planet || !planet->TryGetEntityComponent(visual) || !visual) return;
    for (const auto& c : countries->Countries())
        if (c->Key() == "FR") {
            // Both limits are needed: a country with one region gets one rebellion, and one
            // without regions gets none.
            for (size_t i = 0; i < 2 && i < c->Regions().size(); ++i) visual->RebellionStarted(c, c->Regions()[i]);
            auto* rig = scene.systems.GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
            TQ::Gameplay::CameraSystem::CameraAnimationComponent* animation = nullptr;
            // The camera goes to the first region only, and front() needs the check for an empty
            // list.
            if (rig && rig->TryGetEntityComponent(animation) && animation && !c->Regions().empty())
                animation->ShowPoint(c->Regions().front()->MiddlePosition(), 0.15f);
        }
}

ENGINE_REGISTER(ScreenshotMode::Registrar("fight_cutscene", FightCutsceneScreen));
ENGINE_REGISTER(ScreenshotMode::Registrar("fight_equator", EquatorFightScreen));
ENGINE_REGISTER(ScreenshotMode::Registrar("fight_north", NorthFightScreen));
ENGINE_REGISTER(ScreenshotMode::Registrar("rebellion", RebellionScreen));
ENGINE_REGISTER(ScreenshotMode::Registrar("spy_plane", InspectionCutsceneScreen));

}  // namespace

}  // namespace TQ::UI
