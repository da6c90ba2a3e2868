// Attack-route arcs: a drag frame that redraws the open routes' arcs, and the particle
// steps of the attack effects once the routes fly.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "presentation/Planet/FunnelWorldVisual.h"

namespace {

// Times two parts of the attack routes without drawing them: rebuilding 60 arcs towards a moving
// pointer, and simulating 20 particle effects while gathering their quads. OnSphere supplies the
// positions for both, with longitude 0 and latitude 0 on the +z axis and latitude 90 on +y. The
// effects are run forward before their timed loop, whereas the arcs need no warm-up because every
// iteration computes them afresh.
glm::vec3 OnSphere(float lonDegrees, float latDegrees, float radius) {
    float lon = glm::radians(lonDegrees), lat = glm::radians(latDegrees);
    return radius * glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
}

// 20 routes of three arcs each, redrawn to a pointer that moves every frame.
void BM_DragFrameTwentyRoutes(benchmark::State& state) {
    Engine::Runtime rt;
    TQ::Gameplay::Planet::FunnelWorldVisual visual;
    visual.SetLine(5.3f, Engine::AnimationCurve({{0, 1, 0, 0}, {0.5f, 1.14f, 0, 0}, {1, 1, 0, 0}}));
    std::vector<Engine::LineRenderer*> lines;
    for (int i = 0; i < 60; ++i) lines.push_back(rt.CreateObject("Arc")->AddComponent<Engine::LineRenderer>());
    float t = 0.0f;
    for (auto _ : state) {
        // Moving t swings the pointer's longitude between 10 and 30 degrees, so the arcs differ
        // from one iteration to the next.
        t += 0.5f;
        const glm::vec3 pointer = OnSphere(20.0f + std::sin(t) * 10.0f, 30.0f, 5.0f);
        // Integer division gives three neighbouring arcs one start: arcs 0 to 2 begin at -40
        // degrees, arcs 57 to 59 at 17.
        for (int i = 0; i < 60; ++i) lines[i]->SetPositions(visual.ArcPoints(OnSphere(float(i / 3) * 3.0f - 40.0f, 10.0f, 5.0f), pointer));
        benchmark::DoNotOptimize(lines.back()->Revision());
    }
}
BENCHMARK(BM_DragFrameTwentyRoutes)->Unit(benchmark::kMicrosecond);

// 20 flying attack effects at their steady state, one frame of 1/60 s each.
void BM_TwentyAttackEffects(benchmark::State& state) {
    Engine::Runtime rt;
    std::vector<Engine::ParticleSystem*> effects;
    for (int i = 0; i < 20; ++i) {
        auto* o = rt.CreateObject("Effect");
        o->transform().SetPosition(OnSphere(float(i) * 9.0f, 0.0f, 5.0f));
        // The target lies one degree further round the sphere and up points away from its centre,
        // so the effect faces along the surface.
        o->transform().LookAt(OnSphere(float(i) * 9.0f + 1.0f, 0.0f, 5.0f), glm::normalize(o->transform().Position()));
        auto* ps = o->AddComponent<Engine::ParticleSystem>();
        // 14 particles a second living 2.9 s settle at about 40 per effect, or some 800 for all
        // twenty.
        ps->SetEmissionRate(14.0f);
        ps->SetStartLifetime(2.9f);
        ps->SetStartSpeed(0.0f);
        ps->SetOrbitSpeed(31.03f);
        ps->Play();
        // 240 steps make 4 s, longer than the 2.9 s lifetime, so particles already die as fast as
        // they appear when timing starts.
        for (int f = 0; f < 240; ++f) ps->Simulate(1.0f / 60.0f);
        effects.push_back(ps);
    }
    std::vector<Engine::ParticleQuad> quads;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later iterations can reuse the memory.
        quads.clear();
        for (auto* ps : effects) {
            ps->Simulate(1.0f / 60.0f);
            ps->Quads({1, 0, 0}, {0, 1, 0}, quads);
        }
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_TwentyAttackEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
