/*
 * Answers each timed inspection request by starting a cut-scene with a positional list of untyped
 * arguments. Initialize has to run first: it subscribes to the request event, looks up the
 * services the handler needs and builds the line object with its pivot, both held by weak
 * reference. Reflect fills in the authored settings.
 */
#include "gameplay/Controllers/Survey/SurveyVisual.h"

#include <any>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "world/Planet/PlanetSystem.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

void InspectionVisual::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    InspectionSystem* inspection = nullptr;
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*systems, inspection) && inspection)
        inspection->OnRegionInspectRequested += [this](const auto& c, const auto& r, float speed) { RegionInspectRequested(c, r, speed); };
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
    _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
    _cutsceneSystem = Services::FindNeighbour<Services::ICutsceneSystem>(systems);
    // The subscription and service lookups come before this exit, so without a planet a request
    // can still start the cut-scene, with null transforms for parent and line.
    auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    if (!planet || !planet->gameObject()) return;
    Engine::GameObject* parent = planet->gameObject();
    _parent = parent;
    Engine::Runtime& runtime = parent->runtime();
    Engine::GameObject* line = runtime.CreateObject("Inspection Line", parent);
    // The identity transform puts the line's origin on the planet's own origin, so turning the
    // line swings the pivot around the planet.
    line->transform().SetLocalPosition(glm::vec3(0.0f));
    line->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    line->transform().SetLocalScale(glm::vec3(1.0f));
    Engine::GameObject* pivot = runtime.CreateObject("Pivot", line);
    // Places the pivot along the line's local z axis, at (0, 0, 5.2) with the default range. The
    // range is read only here, so a later change does not move the pivot.
    pivot->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.0f) * _lineRange);
    _line = line;
    _pivot = pivot;
}

void InspectionVisual::RegionInspectRequested(const std::shared_ptr<ICountry>&, const std::shared_ptr<IRegion>& region, float speed) {
    if (speed <= 0.0f || !region || !_cutsceneSystem) return;
    auto player = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    auto capital = player ? player->Capital() : nullptr;
    Engine::GameObject* parent = _parent.Get();
    Engine::GameObject* line = _line.Get();
    // Order and stored types are a contract with the cut-scene, because std::any gives a value
    // back only as its exact type. A missing parent or line is still stored as a typed null
    // transform pointer, and a missing capital becomes the zero vector.
    std::vector<std::any> arguments{capital ? capital->MiddlePosition() : glm::vec3(0.0f),
                                    region->MiddlePosition(),
                                    parent ? &parent->transform() : nullptr,
                                    _cameraAnimation,
                                    speed,
                                    line ? &line->transform() : nullptr};
    _cutsceneSystem->StartCutscene(_cutscene, _cutsceneType, nullptr, std::move(arguments));
}

void InspectionVisual::Reflect(Engine::TypeBuilder<InspectionVisual>& t) {
    t.Field("_cutscene", &InspectionVisual::_cutscene)
        .Field("_lineRange", &InspectionVisual::_lineRange)
        .Custom([](InspectionVisual& v, const Engine::Json& fields) {
            auto it = fields.find("_cutsceneType");
            if (it == fields.end()) return;
            // Accepts the numbers 0 and 1 or the two exact names. Anything else, such as 2 or
            // "animation", is logged and leaves the current type in place.
            if (it->is_number_integer() && (it->get<int>() == 0 || it->get<int>() == 1))
                v._cutsceneType = Services::CutsceneType(it->get<int>());
            else if (it->is_string() && (*it == "CAMERA_LOCK" || *it == "ANIMATION"))
                v._cutsceneType = *it == "ANIMATION" ? Services::CutsceneType::ANIMATION : Services::CutsceneType::CAMERA_LOCK;
            else
                Engine::Log::Error("InspectionVisual: _cutsceneType must be CAMERA_LOCK or ANIMATION, not {}", it->dump());
        });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::InspectionVisual, "TQ.Gameplay.Controllers.InspectionVisual", IEntityComponentInit);
