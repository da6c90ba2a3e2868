/*
 * Answers a region selection by working out a point above the planet and handing it to the camera
 * animation. Init creates a pivot under the planet with a child one unit away from it.
 * PlanetRegionSelected picks the target and the angle offset, and AimPoint turns the pivot towards
 * the target and reads where the child ends up. Without a camera animation, a selection moves no
 * camera.
 */
#include "presentation/Planet/PlanetCameraController.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/GlobalUtils/EulerAngles.h"
#include "gameplay/Services/Neighbours.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void PlanetCameraController::Init(PlanetSystem& planet) {
    CountryHandler* countries = nullptr;
    if (planet.TryGetEntityComponent(countries) && countries)
        countries->OnRegionSelected += [this](const auto& c, const auto& r, float) { PlanetRegionSelected(c, r); };
    if (SystemHandler* systems = planet.Systems()) {
        // An animation or state handler set before Init is kept, and only an empty one is looked
        // up.
        if (!_cameraAnimation) _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
        if (auto* camera = systems->GetSystemOfType<CameraSystem::CameraController>(); camera && !_stateHandler)
            camera->TryGetEntityComponent(_stateHandler);
    }
    Engine::GameObject* parent = planet.gameObject();
    Engine::GameObject* pivot = parent->runtime().CreateObject("CameraPoint", parent);
    pivot->transform().SetLocalScale(glm::vec3(1.0f));
    pivot->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _cameraPoint = parent->runtime().CreateObject("Point", pivot);
    // One unit along the pivot's z axis, so turning the pivot sweeps this point over a sphere.
    _cameraPoint->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.0f));
}

// Only the direction of the target counts: (0, 0, 2) is reduced to (0, 0, 1). The call leaves the
// pivot turned.
std::optional<glm::vec3> PlanetCameraController::AimPoint(const glm::vec3& target, const glm::vec3& offset) {
    float length = glm::length(target);
    // Written as a negated comparison so that a NaN length is refused along with a zero one.
    if (!_cameraPoint || !(length > 1e-6f)) return std::nullopt;
    glm::vec3 forward = target / length;
    // Along world up the look has no roll to take from it: use the forward axis instead.
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    Engine::Transform& pivot = _cameraPoint->Parent()->transform();
    pivot.SetRotation(EulerAngles::LookRotation(forward, up));
    // The rotation was set afresh just before, so offsets from earlier calls do not add up.
    pivot.SetLocalEulerAngles(pivot.LocalEulerAngles() + offset);
    Engine::GameObject* planet = _cameraPoint->Parent()->Parent();
    glm::vec3 world = _cameraPoint->transform().Position();
    return planet ? planet->transform().InverseTransformPoint(world) : world;
}

void PlanetCameraController::PlanetRegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    // A lock drops the whole flight, not just the offset, and leaves a pending skip request in
    // place.
    if (_lockOffset) return;
    // Zero stands for no target, and AimPoint turns it into an empty result.
    glm::vec3 target(0.0f);
    if (_type == CountrySelectionType::COUNTRY) {
        auto capital = country ? country->Capital() : nullptr;
        if (capital) target = capital->MiddlePosition();
    } else if (region) {
        target = region->MiddlePosition();
    }
    glm::vec3 offset(0.0f);
    if (_type == CountrySelectionType::ONLY_REGION && _stateHandler && _stateHandler->CurrentState()) {
        const std::string& band = _stateHandler->CurrentState()->Name();
        // The first entry for the current band decides, even when it gives nothing. If an entry
        // limited to unexplored regions comes before a general one for the same band, an explored
        // region gets no offset at all.
        for (const auto& entry : _selectionOffsets) {
            if (entry.LOD != band) continue;
            if (!entry.OnlyNotExplored || (region && !region->Explored())) offset = entry.AngleOffset;
            break;
        }
    }
    if (_skipOffset) offset = glm::vec3(0.0f);
    // A skip request lasts for one selection and is used up even if no flight follows.
    _skipOffset = false;
    // A country without capital has nowhere to fly to.
    auto point = AimPoint(target, offset);
    if (point && _cameraAnimation) _cameraAnimation->ShowPoint(*point, -1.0f, {});
}

void PlanetCameraController::Reflect(Engine::TypeBuilder<PlanetCameraController>& t) {
    t.Custom([](PlanetCameraController& c, const Engine::Json& j) {
        // The number is cast as it is, so it must be a value of the enumeration.
        if (auto it = j.find("_type"); it != j.end() && it->is_number_integer()) c._type = CountrySelectionType(it->get<int>());
        auto it = j.find("_selectionOffsets");
        if (it == j.end() || !it->is_array()) return;
        // A given array replaces the whole list, and its order is kept because the first entry for
        // a band wins.
        c._selectionOffsets.clear();
        for (const auto& e : *it) {
            SelectionOffset o;
            o.OnlyNotExplored = e.value("OnlyNotExplored", false);
            o.LOD = e.value("LOD", std::string());
            // An angle that is not an array of exactly three elements leaves the offset at zero,
            // but the entry is still added.
            if (auto a = e.find("AngleOffset"); a != e.end() && a->is_array() && a->size() == 3)
                o.AngleOffset = glm::vec3((*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>());
            c._selectionOffsets.push_back(o);
        }
    });
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::PlanetCameraController, "TQ.Gameplay.Planet.PlanetCameraController",
            TQ::Gameplay::Planet::IPlanetComponentInit);
