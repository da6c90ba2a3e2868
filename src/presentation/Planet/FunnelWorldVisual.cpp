/*
 * Keeps one entry in _funnelVisuals per funnel, each holding weak references to the arc objects
 * instantiated for it. FunnelsChanged adds and drops entries, Update bends the arcs of open routes
 * to the pointer, DragStopped settles the finished ones, and BattlesUpdateActive only switches the
 * mode of whatever arcs remain. Angles and great circles are worked out in planet space around the
 * origin, and points pass through ToWorld just before they reach a renderer or a raycast. Init has
 * to run first, because no arc can be instantiated without the runtime it stores.
 */
#include "presentation/Planet/FunnelWorldVisual.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/TypeReflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/InputSystem/InputSystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "presentation/Planet/Water.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(FunnelWorldVisual, "TQ.Gameplay.Planet.FunnelWorldVisual", IPlanetComponentInit, IPlanetComponentUpdate);

namespace {

// The arc's sampling frame: the unit start direction and the axis that turns it towards the
// target along the great circle (start x target).
struct GreatCircle {
    // The defaults are unit vectors at a right angle, so a null start still yields a usable frame.
    glm::vec3 from{0.0f, 0.0f, 1.0f};
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
};

// The cross product's direction makes a positive turn lead from start to target: (0,0,5) and
// (5,0,0) give (0,25,0), so the axis is +Y, and turning +Z about it moves towards +X.
GreatCircle CircleThrough(const glm::vec3& start, const glm::vec3& target) {
    GreatCircle c;
    if (glm::dot(start, start) > 1e-12f) c.from = glm::normalize(start);
    glm::vec3 up = glm::cross(start, target);
    if (glm::dot(up, up) > 1e-12f) {
        c.axis = glm::normalize(up);
    } else {
        // Start and target in line: any axis at a right angle to the start.
        glm::vec3 other = std::abs(c.from.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        // The 0.9 test keeps the helper vector well away from the start direction, so this cross
        // product cannot vanish. A start along +Y takes the X helper and gets the axis (0,0,-1).
        c.axis = glm::normalize(glm::cross(c.from, other));
    }
    return c;
}

// The arc's own top object (the instantiated template).
Engine::GameObject* RootOf(Engine::GameObject* object) {
    while (object && object->Parent()) object = object->Parent();
    // The climb ends at the object without a parent, so an arc placed under some other object
    // would take that object along when its root is destroyed. Destroying only the arc's own
    // object could leave the rest of its instance behind, since CreateLine also accepts an
    // AttackLine on a child.
    return object;
}

// Rotates first and scales afterwards. As c.from has unit length, distance is the distance from
// the centre: +Z turned 90 degrees about +Y at 5.3 gives (5.3,0,0).
glm::vec3 Turned(const GreatCircle& c, float degrees, float distance) {
    return glm::angleAxis(glm::radians(degrees), c.axis) * c.from * distance;
}

}  // namespace

// Lowering the flag stops the host callbacks guarded by it in Init.
FunnelWorldVisual::~FunnelWorldVisual() {
    *_alive = false;
    // The funnel listeners capture a bare this without that guard, and a funnel is shared and can
    // live on, so each one has to be removed here.
    for (auto& route : _funnelVisuals)
        if (route.Funnel) route.Funnel->OnEndRegionChanged.Remove(route.Subscription);
}

float FunnelWorldVisual::Angle(const glm::vec3& a, const glm::vec3& b) {
    const float lengths = glm::dot(a, a) * glm::dot(b, b);
    if (lengths < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / std::sqrt(lengths), -1.0f, 1.0f)) * 57.29578f;
}

// With 60 ground and 20 water samples, a water arc has a share of 20/80 = 0.25: it stays at
// tolerance 0.25 and goes at 0.3. A type missing from the census fails even at tolerance 0.
bool FunnelWorldVisual::KeepsArc(LandType type, float tolerance, const Census& census) {
    auto it = census.find(type);
    if (it == census.end()) return false;
    if (tolerance == 0.0f) return true;
    int total = 0;
    for (const auto& [kind, count] : census) total += count;
    // An entry may exist with a count of zero, so the total is checked before the division.
    return total > 0 && tolerance <= float(it->second) / float(total);
}

// The runtime and parent are stored before the early return, so without a system handler arcs can
// still be built by calling the reactions directly; only the events are missing.
void FunnelWorldVisual::Init(PlanetSystem& planet) {
    _funnelVisuals.clear();
    _runtime = &planet.runtime();
    _parent = planet.gameObject();
    planet.TryGetEntityComponent(_countryHandler);
    SystemHandler* systems = planet.Systems();
    if (!systems) return;
    // The gameplay host may outlive the planet: its calls check that this is still here.
    std::weak_ptr<bool> alive = _alive;
    // Two stages are covered: during the destructor the flag still exists but is false, and
    // afterwards the weak pointer no longer locks.
    auto here = [alive] {
        auto a = alive.lock();
        return a && *a;
    };
    // Only the first handler of each type is used, and a type without one simply leaves its
    // reaction unsubscribed.
    auto funnels = SystemHandlerExtension::GetEntitiesOfType<Controllers::FunnelHandler>(*systems);
    if (!funnels.empty())
        funnels.front()->SubscribeOnFunnelsChanged([this, here](const auto& list) {
            if (here()) FunnelsChanged(list);
        });
    auto drags = SystemHandlerExtension::GetEntitiesOfType<Controllers::OrblingDragCollector>(*systems);
    if (!drags.empty())
        drags.front()->SubscribeOnDragStopped([this, here](const auto&) {
            if (here()) DragStopped();
        });
    auto battles = SystemHandlerExtension::GetEntitiesOfType<Controllers::BattleHandler>(*systems);
    if (!battles.empty())
        battles.front()->OnBattlesUpdateActive += [this, here](bool active) {
            if (here()) BattlesUpdateActive(active);
        };
    _systems = systems;
}

// Returns null as long as no camera rig is found, and Update then skips the frame and asks again
// on the next one. A component set through SetCameraRaycast is never replaced.
CameraSystem::CameraRaycastComponent* FunnelWorldVisual::Raycast() {
    // The camera rig may start after the planet: looked up on first use.
    if (!_cameraRaycast && _systems)
        if (auto* rig = _systems->GetSystemOfType<CameraSystem::CameraController>()) rig->TryGetEntityComponent(_cameraRaycast);
    return _cameraRaycast;
}

// Without a live parent the point passes unchanged, as if the planet sat untransformed at the
// world origin; ToPlanet and Centre fall back the same way.
glm::vec3 FunnelWorldVisual::ToWorld(const glm::vec3& p) const {
    auto* parent = _parent.Get();
    return parent ? parent->transform().TransformPoint(p) : p;
}

glm::vec3 FunnelWorldVisual::ToPlanet(const glm::vec3& p) const {
    auto* parent = _parent.Get();
    return parent ? parent->transform().InverseTransformPoint(p) : p;
}

glm::vec3 FunnelWorldVisual::Centre() const {
    auto* parent = _parent.Get();
    return parent ? parent->transform().Position() : glm::vec3(0.0f);
}

// The loop stops once one degree or less remains, so short routes get fewer points: a = 10 steps
// by 0.5 and yields 18 points, the last at 9 degrees.
std::vector<glm::vec3> FunnelWorldVisual::ArcPoints(const glm::vec3& start, const glm::vec3& target) const {
    std::vector<glm::vec3> points;
    const float a = Angle(start, target);
    if (a <= 1.0f) return points;
    const GreatCircle circle = CircleThrough(start, target);
    const float step = a / 20.0f;
    float turned = 0.0f;
    points.reserve(20);
    // The curve is read at the fraction left before the step. With a = 60 the first point lies at
    // 3 degrees with curve(1), the last at 60 degrees with curve(0.05).
    for (float remaining = a; remaining > 1.0f; remaining -= step) {
        turned += step;
        points.push_back(ToWorld(Turned(circle, turned, _lineRange * _attackCurve.Evaluate(remaining / a))));
    }
    return points;
}

// The tiny turn, 0.06 degrees for a = 60, makes the difference to the start practically a tangent,
// which DragStopped uses as the take-off direction.
glm::vec3 FunnelWorldVisual::SecondPosition(const glm::vec3& start, const glm::vec3& target) const {
    const float a = Angle(start, target);
    return ToWorld(Turned(CircleThrough(start, target), a / 1000.0f, glm::length(start)));
}

// The first probe stands over the start itself, and the last degree before the target is not
// sampled: a = 40 steps by 0.5 and casts 78 rays, from 0 to 38.5 degrees. A route of one degree or
// less returns an empty census, with which KeepsArc refuses every arc.
FunnelWorldVisual::Census FunnelWorldVisual::GetTypes(const glm::vec3& start, const glm::vec3& target) const {
    Census census;
    float a = Angle(start, target);
    if (a <= 1.0f) return census;
    const GreatCircle circle = CircleThrough(start, target);
    const float distance = glm::length(start) + 1.0f;
    const float step = a / 80.0f;
    const glm::vec3 centre = Centre();
    float turned = 0.0f;
    while (a > 1.0f) {
        const glm::vec3 probe = ToWorld(Turned(circle, turned, distance));
        // The ray runs from the probe straight to the centre. Hits on anything else and misses are
        // not counted, so shares refer to ground and water samples alone.
        if (auto hit = Engine::Physics::Raycast({probe, glm::normalize(centre - probe)})) {
            if (hit->GetComponent<CountryBorderGroup>())
                ++census[LandType::Ground];
            else if (hit->GetComponent<Water>())
                ++census[LandType::Water];
        }
        turned += step;
        a -= step;
    }
    return census;
}

// Compares funnels by identity. The pointer leads into the vector and is valid only until
// FunnelsChanged adds or erases a route.
FunnelWorldVisual::Route* FunnelWorldVisual::Find(const Base::Funnel& funnel) {
    for (auto& route : _funnelVisuals)
        if (route.Funnel.get() == &funnel) return &route;
    return nullptr;
}

// Arcs whose objects are gone are skipped, so the result can be shorter than the stored list.
std::vector<Controllers::AttackLine*> FunnelWorldVisual::Arcs(const Base::Funnel& funnel) const {
    std::vector<AttackLine*> out;
    for (const auto& route : _funnelVisuals)
        if (route.Funnel.get() == &funnel)
            for (const auto& line : route.Data.AttackLines)
                if (auto* l = line.Get()) out.push_back(l);
    return out;
}

// Type and tolerance are stamped on the arc because DragStopped judges arcs without going back to
// their VisualType. Null comes back before Init, for a template that doesn't resolve, or for one
// without an AttackLine; in that last case the useless instance is destroyed so that it doesn't
// stay in the scene.
Controllers::AttackLine* FunnelWorldVisual::CreateLine(const Engine::TemplateRef& line, LandType type, float tolerance) {
    auto source = line.Get();
    if (!source || !_runtime) return nullptr;
    auto* object = _runtime->Instantiate(*source);
    auto* arc = object ? object->GetComponentInChildren<AttackLine>(true) : nullptr;
    if (!arc) {
        if (object) _runtime->Destroy(object);
        return nullptr;
    }
    arc->Type = type;
    arc->LandTolerance = tolerance;
    return arc;
}

// Two matching buildings above level 0 give four arcs: one each, the default and the arrow.
// Buildings sharing a key each add their own arc. The kinds point into _visualTypes, so that
// vector must not change during the call.
FunnelWorldVisual::FunnelVisualData FunnelWorldVisual::CreateLines(IRegion* startRegion) {
    std::vector<const VisualType*> kinds;
    if (startRegion) {
        for (const auto& building : startRegion->Buildings()) {
            if (!building || building->Level() == 0) continue;
            auto it = std::find_if(_visualTypes.begin(), _visualTypes.end(),
                                   [&](const VisualType& v) { return v.ArmyKey == building->Key(); });
            if (it != _visualTypes.end()) kinds.push_back(&*it);
        }
    }
    if (!_visualTypes.empty()) kinds.push_back(&_visualTypes.front());
    FunnelVisualData data;
    for (const VisualType* kind : kinds)
        if (auto* arc = CreateLine(kind->LineTemplate, kind->Type, kind->LandTolerance)) data.AttackLines.emplace_back(arc);
    // Ground with tolerance 0 means the arrow survives DragStopped as soon as a single sample hits
    // ground.
    if (auto* arrow = CreateLine(_arrowTemplate, LandType::Ground, 0.0f)) data.AttackLines.emplace_back(arrow);
    return data;
}

// The list is emptied even where an arc had already gone, so calling this again does nothing.
void FunnelWorldVisual::DestroyLines(FunnelVisualData& data) {
    for (auto& line : data.AttackLines)
        if (auto* arc = line.Get(); arc && _runtime) _runtime->Destroy(RootOf(arc->gameObject()));
    data.AttackLines.clear();
}

// Compares the new list with the stored routes, so funnels present in both keep their arcs and
// subscriptions. Null entries are skipped, and a repeated funnel is caught by Find because its
// route is already stored.
void FunnelWorldVisual::FunnelsChanged(const std::vector<Base::FunnelPtr>& funnels) {
    for (auto it = _funnelVisuals.begin(); it != _funnelVisuals.end();) {
        if (std::find(funnels.begin(), funnels.end(), it->Funnel) != funnels.end()) {
            ++it;
            continue;
        }
        DestroyLines(it->Data);
        // Must come before the erase, which drops this route's reference and may release the
        // funnel.
        it->Funnel->OnEndRegionChanged.Remove(it->Subscription);
        it = _funnelVisuals.erase(it);
    }
    for (const auto& funnel : funnels) {
        if (!funnel || Find(*funnel)) continue;
        Route route;
        route.Funnel = funnel;
        route.Subscription = funnel->OnEndRegionChanged.Add([this](Base::Funnel& f) { FunnelChanged(f); });
        route.Data = CreateLines(funnel->StartRegion().get());
        _funnelVisuals.push_back(std::move(route));
    }
}

// Acts only when the funnel has lost its end region. DragStopped may have thinned the arcs for the
// old target, so the full set is built again for the next drag.
void FunnelWorldVisual::FunnelChanged(Base::Funnel& funnel) {
    Route* route = Find(funnel);
    if (!route || funnel.EndRegion()) return;
    DestroyLines(route->Data);
    route->Data = CreateLines(funnel.StartRegion().get());
}

// The revision is compared around the call so that _redraws grows only when the renderer registers
// a change.
void FunnelWorldVisual::UpdateLine(const glm::vec3& start, const glm::vec3& target, AttackLine& line) {
    Engine::LineRenderer* renderer = line.Renderer();
    if (!renderer) return;
    auto revision = renderer->Revision();
    renderer->SetPositions(ArcPoints(start, target));
    if (renderer->Revision() != revision) ++_redraws;
}

void FunnelWorldVisual::Update(float, PlanetSystem&) {
    InputSystem* input = InputSystem::Instance();
    if (!input || !input->IsPointerDown() || !Raycast()) return;
    const glm::vec3 point = ToPlanet(_cameraRaycast->GetPointByRay<Water>(glm::vec3(0.0f)));
    if (glm::distance(point, _lastPoint) > 0.001f) {
        for (auto& route : _funnelVisuals) {
            // Routes that already have a target keep their shape until DragStopped, and without a
            // start region there is nothing to draw from.
            if (route.Funnel->EndRegion() || !route.Funnel->StartRegion()) continue;
            const glm::vec3 start = route.Funnel->StartRegion()->MiddlePosition();
            for (auto& line : route.Data.AttackLines) {
                if (auto* arc = line.Get()) {
                    UpdateLine(start, point, *arc);
                    arc->SetNormalMode();
                }
            }
        }
    }
    // Stored on every frame that gets this far, so the 0.001 threshold measures movement between
    // consecutive such frames.
    _lastPoint = point;
}

// Handles each complete route in a fixed order: refit the points, work out the take-off pose, take
// the census, then keep or remove arcs. Routes lacking either region are left as they are.
void FunnelWorldVisual::DragStopped() {
    for (auto& route : _funnelVisuals) {
        const auto& startRegion = route.Funnel->StartRegion();
        const auto& endRegion = route.Funnel->EndRegion();
        if (!startRegion || !endRegion) continue;
        Engine::SpritePtr flag;
        if (_countryHandler)
            if (auto owner = _countryHandler->GetCountryByRegion(startRegion)) flag = owner->LoadFlag();
        const glm::vec3 start = startRegion->MiddlePosition();
        const glm::vec3 target = endRegion->MiddlePosition();
        for (auto& line : route.Data.AttackLines)
            if (auto* arc = line.Get()) UpdateLine(start, target, *arc);

        const glm::vec3 origin = ToWorld(start);
        const glm::vec3 second = SecondPosition(start, target);
        // The identity rotation stays when the start and second point coincide or the start lies
        // on the centre, where normalising would divide by zero.
        glm::quat rotation(1, 0, 0, 0);
        // quatLookAt in GLM's default right-handed form turns -Z onto its direction, so passing
        // the negated forward leaves local +Z pointing along the route.
        const glm::vec3 forward = second - origin, up = origin - Centre();
        if (glm::dot(forward, forward) > 1e-12f && glm::dot(up, up) > 1e-12f)
            rotation = glm::quatLookAt(-glm::normalize(forward), glm::normalize(up));
        const float a = Angle(start, target);
        const Census census = GetTypes(start, target);
        // Grows in proportion to the angle: 45 degrees give 1.45 and 90 degrees give 2.9.
        const float lifetime = std::abs(a) * 2.9f / 90.0f;

        int kept = 0;
        // Removal is only noted here, because the loops below still walk the list and the crowding
        // check must not add an arc twice.
        std::vector<AttackLine*> removed;
        for (auto& line : route.Data.AttackLines) {
            AttackLine* arc = line.Get();
            if (!arc) continue;
            if (KeepsArc(arc->Type, arc->LandTolerance, census)) {
                arc->SetAttackMode(origin, rotation, lifetime, flag);
                ++kept;
            } else {
                removed.push_back(arc);
            }
        }
        // A crowded route keeps its plain arcs and drops the flag carriers.
        if (kept > 2)
            for (auto& line : route.Data.AttackLines)
                if (auto* arc = line.Get(); arc && arc->CanSetFlag() && std::find(removed.begin(), removed.end(), arc) == removed.end())
                    removed.push_back(arc);
        auto& lines = route.Data.AttackLines;
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const Engine::WeakRef<AttackLine>& l) {
                                       // The weak references must still resolve for this
                                       // comparison, which is why the arcs are destroyed only
                                       // after the list has been trimmed.
                                       return std::find(removed.begin(), removed.end(), l.Get()) != removed.end();
                                   }),
                    lines.end());
        for (AttackLine* arc : removed)
            if (_runtime) _runtime->Destroy(RootOf(arc->gameObject()));
    }
}

// Runs over all routes, including ones without a target, and leaves their points alone.
void FunnelWorldVisual::BattlesUpdateActive(bool active) {
    for (auto& route : _funnelVisuals)
        for (auto& line : route.Data.AttackLines)
            if (auto* arc = line.Get()) active ? arc->SetAttackMode() : arc->SetNormalMode();
}

// The visual types need a custom reader because they are an array of structs. Their order matters,
// as CreateLines takes entry 0 as the default arc.
void FunnelWorldVisual::Reflect(Engine::TypeBuilder<FunnelWorldVisual>& t) {
    t.Field("_lineRange", &FunnelWorldVisual::_lineRange)
        .Field("_attackCurve", &FunnelWorldVisual::_attackCurve)
        .Field("_arrowTemplate", &FunnelWorldVisual::_arrowTemplate)
        .Custom([](FunnelWorldVisual& v, const Engine::Json& j) {
            auto it = j.find("_visualTypes");
            if (it == j.end() || !it->is_array()) return;
            // A given array replaces the whole list, even when it is empty, while a missing or
            // malformed one leaves the current types in place.
            v._visualTypes.clear();
            for (const auto& e : *it) {
                VisualType type;
                if (auto line = e.find("LineTemplate"); line != e.end()) type.LineTemplate = line->get<Engine::TemplateRef>();
                type.ArmyKey = e.value("ArmyKey", std::string());
                type.LandTolerance = e.value("LandTolerance", 0.0f);
                type.Type = LandType(e.value("LandType", int(LandType::Ground)));
                v._visualTypes.push_back(std::move(type));
            }
        });
}

}  // namespace TQ::Gameplay::Planet
