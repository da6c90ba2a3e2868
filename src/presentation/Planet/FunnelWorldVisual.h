#pragma once
// The attack routes on the planet. While the finger drags, every route without a target is
// drawn as arcs from its start region to the point under the finger; when the drag ends
// each complete route is refitted to its target, its arcs are thinned by how much of the
// way runs over land and water, and the kept arcs turn into flying attack effects that
// carry the attacker's flag. Battle pauses show the plain arcs again.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "gameplay/Base/Funnel.h"
#include "gameplay/Controllers/AttackLine.h"
#include "world/Planet/IPlanetComponent.h"

class IRegion;
class SystemHandler;

namespace Engine {
class GameObject;
class Runtime;
class Transform;
}  // namespace Engine

namespace TQ::Gameplay::CameraSystem {
class CameraRaycastComponent;
}

namespace TQ::Gameplay::Planet {

class CountryHandler;

class FunnelWorldVisual : public Engine::Object, public IPlanetComponentInit, public IPlanetComponentUpdate {
public:
    using LandType = Controllers::LandType;
    using AttackLine = Controllers::AttackLine;
    using Census = std::map<LandType, int>;

    // One kind of arc: the arcs of a route are the default kind (entry 0), one per built
    // factory whose building key matches, and the arrow.
    struct VisualType {
        Engine::TemplateRef LineTemplate;
        std::string ArmyKey;
        // Smallest share of census samples of LandType the route needs to keep the arc; 0
        // keeps it whenever that land type occurs at all.
        float LandTolerance = 0.0f;
        LandType Type = LandType::Ground;
    };

    struct FunnelVisualData {
        std::vector<Engine::WeakRef<AttackLine>> AttackLines;
    };

    ~FunnelWorldVisual() override;

    void Init(PlanetSystem& planet) override;
    void Update(float delta, PlanetSystem& planet) override;

    // Angle in degrees between two positions seen from the centre; 0 for a null vector.
    static float Angle(const glm::vec3& a, const glm::vec3& b);
    // Whether an arc of this land type and tolerance survives a census. The share is taken
    // in single precision, as the tolerances are.
    static bool KeepsArc(LandType type, float tolerance, const Census& census);

    // Arc points in world space from start to target (planet space): up to 20 points a/20
    // apart, each _lineRange x curve(remaining fraction) from the centre; none for a <= 1.
    std::vector<glm::vec3> ArcPoints(const glm::vec3& start, const glm::vec3& target) const;
    // The point a thousandth of the way from start towards target, at the start's height.
    glm::vec3 SecondPosition(const glm::vec3& start, const glm::vec3& target) const;
    // Ground and water samples under 80 steps of the great circle, one unit above the start.
    Census GetTypes(const glm::vec3& start, const glm::vec3& target) const;

    // The arcs of a route being drawn; empty for an unknown route.
    std::vector<AttackLine*> Arcs(const Base::Funnel& funnel) const;
    size_t RouteCount() const { return _funnelVisuals.size(); }
    // Times an arc's points were rewritten.
    long Redraws() const { return _redraws; }

    // Authoring and tests.
    void SetLine(float lineRange, Engine::AnimationCurve curve) {
        _lineRange = lineRange;
        _attackCurve = std::move(curve);
    }
    float LineRange() const { return _lineRange; }
    const Engine::AnimationCurve& AttackCurve() const { return _attackCurve; }
    void SetVisualTypes(std::vector<VisualType> types) { _visualTypes = std::move(types); }
    void SetArrowTemplate(Engine::TemplateRef arrow) { _arrowTemplate = std::move(arrow); }
    void SetCameraRaycast(CameraSystem::CameraRaycastComponent* raycast) { _cameraRaycast = raycast; }

    // The reactions, public for the drivers that call them.
    void FunnelsChanged(const std::vector<Base::FunnelPtr>& funnels);
    void FunnelChanged(Base::Funnel& funnel);
    void DragStopped();
    void BattlesUpdateActive(bool active);

    static void Reflect(Engine::TypeBuilder<FunnelWorldVisual>& t);

private:
    struct Route {
        Base::FunnelPtr Funnel;
        Engine::ListenerId Subscription = 0;
        FunnelVisualData Data;
    };

    Route* Find(const Base::Funnel& funnel);
    FunnelVisualData CreateLines(IRegion* startRegion);
    AttackLine* CreateLine(const Engine::TemplateRef& line, LandType type, float tolerance);
    void DestroyLines(FunnelVisualData& data);
    void UpdateLine(const glm::vec3& start, const glm::vec3& target, AttackLine& line);
    // Planet space to world space and back.
    glm::vec3 ToWorld(const glm::vec3& p) const;
    glm::vec3 ToPlanet(const glm::vec3& p) const;
    glm::vec3 Centre() const;
    CameraSystem::CameraRaycastComponent* Raycast();

    float _lineRange = 5.3f;
    Engine::AnimationCurve _attackCurve;
    std::vector<VisualType> _visualTypes;
    Engine::TemplateRef _arrowTemplate;

    std::vector<Route> _funnelVisuals;
    CameraSystem::CameraRaycastComponent* _cameraRaycast = nullptr;
    CountryHandler* _countryHandler = nullptr;
    SystemHandler* _systems = nullptr;
    Engine::Runtime* _runtime = nullptr;
    Engine::WeakRef<Engine::GameObject> _parent;
    glm::vec3 _lastPoint{0.0f};
    long _redraws = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::Gameplay::Planet
