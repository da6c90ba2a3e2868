/*
 * Draws an arc between two regions by moving scene objects and sampling where they end up.
 * Initialize subscribes to the battle handler's slots and hangs a pivot with one child, the tip,
 * on the planet object. Each slot change destroys the previous line, aims the pivot at the first
 * region, turns it in small steps towards the second and records the tip's world position. The
 * pivot is kept between changes, while the line object is made anew.
 */
#include "gameplay/Controllers/PlanningModeVisual.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

namespace {
constexpr int Segments = 20;

float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a);
    float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. For (1,0,0)
    // and (0,2,0) the dot is 0 and the result 90.
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

// Any unit vector at a right angle to v.
glm::vec3 Perpendicular(const glm::vec3& v) {
    // The helper axis must not be parallel to v, or the cross product is zero: (0,5,0) fails 5 <
    // 4.5 and takes x. v itself must not be zero.
    glm::vec3 other = std::abs(v.y) < 0.9f * glm::length(v) ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(v, other));
}
}  // namespace

void PlanningModeVisual::Initialize(EntitySystem& system) {
    PlayerBattleHandler* battle = nullptr;
    if (system.TryGetEntityComponent(battle, true) && battle)
        battle->OnSelectionChanged += [this](const PlayerBattleHandler::Slots& slots) { SelectionChanged(slots); };
    auto* planet = system.Systems() ? system.Systems()->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>() : nullptr;
    if (!planet || !planet->gameObject()) return;
    _runtime = &planet->runtime();
    _parent = planet->gameObject();
    auto* pivot = _runtime->CreateObject("Attack Line", planet->gameObject());
    pivot->transform().SetLocalPosition(glm::vec3(0.0f));
    pivot->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    pivot->transform().SetLocalScale(glm::vec3(1.0f));
    auto* tip = _runtime->CreateObject("Pivot", pivot);
    tip->transform().SetLocalPosition(glm::vec3(0, 0, 1) * _lineRange);
    _pivot = pivot;
}

void PlanningModeVisual::SelectionChanged(const PlayerBattleHandler::Slots& slots) {
    if (auto* line = _currentLine.Get(); line && _runtime) _runtime->Destroy(line);
    _currentLine.Reset();
    if (slots.empty() || !_runtime) return;
    auto* pivot = _pivot.Get();
    auto template_ = _lineTemplate.Get();
    if (!pivot || pivot->ChildCount() == 0 || !template_) return;

    glm::vec3 a = slots[0].Region ? slots[0].Region->MiddlePosition() : glm::vec3(0.0f);
    glm::vec3 b = slots.size() > 1 && slots[1].Region ? slots[1].Region->MiddlePosition() : glm::vec3(0.0f);
    auto* line = _runtime->Instantiate(*template_);
    // Stored before the renderer is looked up, so a line without one is still destroyed at the
    // next change.
    _currentLine = line;
    auto* renderer = line->GetComponentInChildren<Engine::LineRenderer>(true);
    if (!renderer) return;
    renderer->SetUseWorldSpace(true);

    Engine::Transform& t = pivot->transform();
    glm::vec3 up = glm::cross(a, b);
    // Parallel directions have no usable cross product. For regions on opposite sides, any axis at
    // a right angle gives a valid half circle.
    if (glm::length(up) < 1e-6f && glm::length(a) > 1e-6f) up = Perpendicular(a);
    // quatLookAt turns -Z to the given direction, so passing -a points +Z, and with it the tip, at
    // a.
    if (glm::length(a) > 1e-6f) t.SetRotation(glm::quatLookAt(-glm::normalize(a), glm::normalize(up)));
    const Engine::Transform& tip = pivot->Child(0)->transform();

    std::vector<glm::vec3> points;
    float theta = AngleDegrees(a, b);
    float step = theta / float(Segments);
    const glm::vec3 centre(0.0f);
    // With theta 60 the step is 3: c runs 60, 57 and so on down to 3, so the curve is read from 1
    // back to 0.05 while the pivot swings from a to b. The turn comes before the sample, so the
    // first point lies one step past a. A theta of 0, as when a slot has no region, skips the loop
    // and its division.
    for (float c = theta; c > 0.0f; c -= step) {
        t.SetLocalScale(glm::vec3(_attackCurve.Evaluate(c / theta)));
        // About the world origin, around the pivot's own up axis.
        glm::quat turn = glm::angleAxis(glm::radians(step), t.Up());
        t.SetPosition(centre + turn * (t.Position() - centre));
        t.SetRotation(turn * t.Rotation());
        points.push_back(tip.Position());
    }
    renderer->SetPositions(std::move(points));
}

void PlanningModeVisual::Reflect(Engine::TypeBuilder<PlanningModeVisual>& t) {
    t.Field("_lineRange", &PlanningModeVisual::_lineRange)
        .Field("_attackCurve", &PlanningModeVisual::_attackCurve)
        .Field("_attackLine", &PlanningModeVisual::_lineTemplate);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlanningModeVisual, "TQ.Gameplay.Controllers.PlanningModeVisual", IEntityComponentInit);
