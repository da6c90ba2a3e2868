// Attack-route arcs on the test planet (regions on the equator every 30 degrees from -60):
// which arcs a route gets, how they follow the finger, the census that thins them at the
// drag's end and the attack look they take; the arc geometry with the game's own settings.
#include <filesystem>
#include <fstream>

#include "../../gameplay/GameplayFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "framework/InputSystem/InputSystem.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "presentation/Planet/FunnelWorldVisual.h"
#include "presentation/Planet/Water.h"

namespace RouteLinesTest {

using namespace GameplayTest;
using TQ::Gameplay::Base::Funnel;
using TQ::Gameplay::Controllers::LandType;
using Visual = TQ::Gameplay::Planet::FunnelWorldVisual;

std::filesystem::path AssetsRoot() { return std::filesystem::path(ORB_TEST_DATA) / "../../../assets"; }

// The game scene's own settings of the component.
std::unique_ptr<Visual> GameVisual() {
    std::ifstream in(AssetsRoot() / "Scenes/Game.json");
    Engine::Json scene = Engine::Json::parse(in);
    std::function<const Engine::Json*(const Engine::Json&)> find = [&](const Engine::Json& j) -> const Engine::Json* {
        if (j.is_object()) {
            if (j.value("$type", std::string()) == "TQ.Gameplay.Planet.FunnelWorldVisual") return &j;
            for (const auto& [k, v] : j.items())
                if (auto* f = find(v)) return f;
        } else if (j.is_array()) {
            for (const auto& v : j)
                if (auto* f = find(v)) return f;
        }
        return nullptr;
    };
    const Engine::Json* fields = find(scene);
    if (!fields) return nullptr;
    return Engine::TypeRegistry::Instance().CreateAs<Visual>("TQ.Gameplay.Planet.FunnelWorldVisual", *fields);
}

glm::vec3 OnSphere(float lonDegrees, float latDegrees, float radius) {
    float lon = glm::radians(lonDegrees), lat = glm::radians(latDegrees);
    return radius * glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
}

TEST(RouteArcShape, GameArcsStayAboveThePlanetAtTheirLowestPoint) {
    auto visual = GameVisual();
    ASSERT_TRUE(visual);
    constexpr float planetRadius = 5.0f;
    float lowest = 1e9f;
    for (float angle : {1.5f, 5.0f, 20.0f, 45.0f, 90.0f, 135.0f, 179.0f}) {
        auto points = visual->ArcPoints(OnSphere(10, 20, planetRadius), OnSphere(10 + angle, 20, planetRadius));
        ASSERT_FALSE(points.empty()) << angle;
        for (const auto& p : points) lowest = std::min(lowest, glm::length(p));
    }
    // Also the curve between its samples.
    for (int i = 0; i <= 1000; ++i)
        lowest = std::min(lowest, visual->LineRange() * visual->AttackCurve().Evaluate(float(i) / 1000.0f));
    EXPECT_GT(lowest, planetRadius + 0.1f);
}

TEST(RouteArcShape, TwentyPointsAlongTheGreatCircleEndingAtTheTarget) {
    Visual visual;
    visual.SetLine(6.0f, Engine::AnimationCurve::Constant(1.0f));
    const glm::vec3 start = OnSphere(0, 0, 5), target = OnSphere(90, 0, 5);
    auto points = visual.ArcPoints(start, target);
    ASSERT_EQ(points.size(), 20u);
    EXPECT_NEAR(Visual::Angle(start, points.front()), 4.5f, 1e-3f);
    EXPECT_NEAR(Visual::Angle(points.back(), target), 0.0f, 1e-3f);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(glm::length(points[i]), 6.0f, 1e-4f);
        EXPECT_NEAR(points[i].y, 0.0f, 1e-4f);  // on the great circle through both
    }
    // The height curve runs over the remaining fraction: 1 at the start side.
    visual.SetLine(6.0f, Engine::AnimationCurve::Linear(0, 1, 1, 2));
    points = visual.ArcPoints(start, target);
    EXPECT_NEAR(glm::length(points.front()), 6.0f * (1.0f + 1.0f), 1e-3f);
    EXPECT_NEAR(glm::length(points.back()), 6.0f * (1.0f + 0.05f), 1e-3f);
    // An arc of a degree or less has no points.
    EXPECT_TRUE(visual.ArcPoints(start, OnSphere(1, 0, 5)).empty());
    EXPECT_TRUE(visual.ArcPoints(start, glm::vec3(0.0f)).empty());
}

TEST(RouteCensus, KeepsAnArcByItsLandShareInSinglePrecision) {
    struct Case {
        LandType type;
        float tolerance;
        Visual::Census census;
        bool kept;
    };
    const std::vector<Case> cases = {
        {LandType::Water, 0.3f, {{LandType::Water, 10}, {LandType::Ground, 30}}, false},
        {LandType::Water, 0.3f, {{LandType::Water, 12}, {LandType::Ground, 28}}, true},
        {LandType::Ground, 0.75f, {{LandType::Water, 10}, {LandType::Ground, 30}}, true},
        {LandType::Ground, 0.0f, {{LandType::Ground, 1}}, true},
        // A land type the census never met removes the arc even with tolerance 0.
        {LandType::Water, 0.0f, {{LandType::Ground, 40}}, false},
        {LandType::Ground, 0.0f, {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Visual::KeepsArc(c.type, c.tolerance, c.census), c.kept) << c.tolerance;
}

// Water at radius 5 and one land slab on top of it, over the first quarter of a 90-degree way.
TEST(RouteCensus, CountsLandOverWaterAlongTheRoute) {
    Engine::Runtime runtime;
    auto* water = runtime.CreateObject("Water");
    water->AddComponent<::Water>();
    water->AddComponent<Engine::SphereCollider>()->SetRadius(5.0f);
    auto* land = runtime.CreateObject("Land");
    land->AddComponent<TQ::Gameplay::Planet::CountryBorderGroup>();
    // From the start (+z) to 22 degrees towards +x, 0.3 thick above the water.
    land->transform().SetPosition({2.0f, 0.0f, 5.1f});
    land->AddComponent<Engine::BoxCollider>()->SetSize({4.0f, 2.0f, 0.2f});
    runtime.Step(0.02f);

    Visual visual;
    auto census = visual.GetTypes(OnSphere(0, 0, 5), OnSphere(90, 0, 5));
    // 80 samples 1.125 degrees apart, the first above the start; tan(angle) * 5.2 < 4 up to about 37.5 degrees.
    int ground = 0;
    for (int k = 0; k < 80; ++k) {
        float angle = glm::radians(1.125f * float(k));
        glm::vec3 p = 6.0f * glm::vec3(std::sin(angle), 0, std::cos(angle));
        // Where the ray to the centre crosses the slab's top (z = 5.2).
        if (p.z > 5.2f && p.x * 5.2f / p.z <= 4.0f) ++ground;
    }
    EXPECT_EQ(census[LandType::Ground], ground);
    EXPECT_EQ(census[LandType::Ground] + census[LandType::Water], 80);
    EXPECT_GT(census[LandType::Water], 0);
    EXPECT_TRUE(visual.GetTypes(OnSphere(0, 0, 5), OnSphere(0.5f, 0, 5)).empty());
}

class RouteLines : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto fixtures = std::filesystem::path(ORB_TEST_DATA) / ".." / ".." / "gameplay" / "fixtures";
        for (const char* folder : {"Planets", "Balance", "CountrySettings"})
            std::filesystem::create_directory_symlink(std::filesystem::absolute(fixtures / folder), root.Path() / folder);
        std::filesystem::create_directory(root.Path() / "Arcs");
        WriteArc("Plain", false);
        WriteArc("Flag", true);
        Engine::Assets::SetRoot(root.Path());
        Engine::Assets::ClearCache();
        Engine::Template::ClearCache();
        Engine::Input::SetScreenSize({540, 960});
        beforeInit = [this] {
            auto added = std::make_shared<Visual>();
            added->SetLine(1.1f, Engine::AnimationCurve::Constant(1.0f));
            added->SetVisualTypes({{{"Arcs/Plain"}, "", 0.0f, LandType::Ground},
                                   {{"Arcs/Flag"}, "BARRACKS", 0.0f, LandType::Ground},
                                   {{"Arcs/Plain"}, "TANK_FACTORY", 0.3f, LandType::Water},
                                   {{"Arcs/Flag"}, "AIRFIELD", 0.0f, LandType::Water}});
            added->SetArrowTemplate({"Arcs/Flag"});
            visual = planet->Add(added);
        };
        Build();
        Approve("AA");
    }
    void WriteArc(const std::string& name, bool flag) {
        Engine::Json arc = {
            {"name", name},
            {"components",
             {{{"$type", "Engine.LineRenderer"}},
              {{"$type", "TQ.Gameplay.Controllers.AttackLine"},
               {"_line", {{"$ref", name}}},
               {"_attackFX", {{"$ref", name + "/Effect/Particles"}}},
               {"_canSetFlag", flag}}}},
            {"children", {{{"name", "Effect"}, {"children", {{{"name", "Particles"}, {"components", {{{"$type", "Engine.ParticleSystem"}}}}}}}}}}};
        std::ofstream(root.Path() / "Arcs" / (name + ".json")) << arc.dump();
    }
    // The ground for the census: every region's collider counts as land.
    void MarkLand() {
        for (auto* border : planet->CountryBorders)
            if (auto* o = border->Object(); o && !o->GetComponent<TQ::Gameplay::Planet::CountryBorderGroup>())
                o->AddComponent<TQ::Gameplay::Planet::CountryBorderGroup>();
    }
    // A route from a region with troops (the battle engine drops routes from empty ones).
    std::shared_ptr<Funnel> Route(const std::string& from, const std::string& to = "") {
        RegionTroops::Replace(*Region(from), RegionTroops::PlainStrength(300));
        funnels->AddFunell(Region(from), to.empty() ? nullptr : Region(to));
        EXPECT_FALSE(funnels->Funnels().empty());
        return funnels->Funnels().empty() ? nullptr : funnels->Funnels().back();
    }
    std::vector<std::string> Kinds(const Funnel& f) const {
        std::vector<std::string> out;
        for (auto* arc : visual->Arcs(f)) {
            std::string n = arc->gameObject()->Name();
            out.push_back(n + (arc->Type == LandType::Water ? "/water" : "/ground"));
        }
        return out;
    }

    TestSupport::TempDir root{"route-lines"};
    Visual* visual = nullptr;
};

TEST_F(RouteLines, ARouteGetsTheDefaultArcAndTheArrowPlusOnePerBuiltFactory) {
    auto plain = Route("AA-1");
    EXPECT_EQ(Kinds(*plain), (std::vector<std::string>{"Plain/ground", "Flag/ground"}));

    auto b = Region("AA-2");
    b->AddBuildingType("AIRFIELD");
    b->Buildings().back()->SetLevel(1);
    b->AddBuildingType("TANK_FACTORY");  // level 0: not built
    b->AddBuildingType("BARRACKS");
    b->Buildings().back()->SetLevel(2);
    auto built = Route("AA-2");
    EXPECT_EQ(Kinds(*built), (std::vector<std::string>{"Flag/water", "Flag/ground", "Plain/ground", "Flag/ground"}));
    EXPECT_EQ(visual->RouteCount(), 2u);

    // Dropping a route from the list destroys its arcs.
    std::vector<Engine::WeakRef<TQ::Gameplay::Controllers::AttackLine>> arcs;
    for (auto* arc : visual->Arcs(*plain)) arcs.emplace_back(arc);
    funnels->RemoveFunnel(plain);
    runtime->Step(0.02f);
    EXPECT_TRUE(visual->Arcs(*plain).empty());
    EXPECT_EQ(visual->RouteCount(), 1u);
    for (auto& arc : arcs) EXPECT_EQ(arc.Get(), nullptr);
    EXPECT_EQ(visual->Arcs(*built).size(), 4u);
}

TEST_F(RouteLines, DragEndTurnsArcsIntoEffectsTimedByTheirAngle) {
    MarkLand();
    auto flag = Engine::Sprite::FromTexture("AA flag", Engine::SpriteTexture::White());
    Country("AA")->SetFlag(flag);
    auto right = Route("AA-1", "BB-2");  // 90 degrees
    auto shorter = Route("AA-2", "BB-1");  // 30 degrees
    visual->DragStopped();
    for (auto& [route, lifetime] : {std::pair{right, 2.9f}, std::pair{shorter, 0.9666667f}}) {
        auto arcs = visual->Arcs(*route);
        // Plain ground arc and arrow: both ground, both kept.
        ASSERT_EQ(arcs.size(), 2u);
        for (auto* arc : arcs) {
            EXPECT_NEAR(arc->Effect()->StartLifetime(), lifetime, 1e-4f);
            EXPECT_TRUE(arc->Effect()->IsPlaying());
            EXPECT_FALSE(arc->Renderer()->Enabled());
            EXPECT_EQ(arc->Renderer()->PositionCount(), 20u);
        }
        // The effect stands on the start region, facing along the way to the target.
        auto* parent = arcs[0]->Effect()->transform().Parent();
        glm::vec3 origin = route->StartRegion()->MiddlePosition();
        EXPECT_NEAR(glm::distance(parent->Position(), origin), 0.0f, 1e-4f);
        glm::vec3 towards = glm::normalize(route->EndRegion()->MiddlePosition() - origin);
        EXPECT_GT(glm::dot(parent->Forward(), towards), 0.6f);
        EXPECT_NEAR(glm::dot(parent->Up(), glm::normalize(origin)), 1.0f, 1e-3f);
    }
    // The flag-carrying arrow wears the attacker's flag; the plain arc does not.
    auto arcs = visual->Arcs(*right);
    EXPECT_EQ(arcs[0]->Effect()->MainTexture(), nullptr);
    EXPECT_EQ(arcs[1]->Effect()->MainTexture(), flag->SharedTexture());
}

TEST_F(RouteLines, TheCensusRemovesArcsAndThreeKeptArcsDropTheFlagCarriers) {
    // No water object: the census meets only land, so the water arcs go.
    MarkLand();
    auto b = Region("AA-1");
    for (const char* key : {"AIRFIELD", "BARRACKS", "TANK_FACTORY"}) {
        b->AddBuildingType(key);
        b->Buildings().back()->SetLevel(1);
    }
    auto route = Route("AA-1", "BB-2");
    ASSERT_EQ(Kinds(*route),
              (std::vector<std::string>{"Flag/water", "Flag/ground", "Plain/water", "Plain/ground", "Flag/ground"}));
    visual->DragStopped();
    runtime->Step(0.02f);
    // Kept: barracks, plain and arrow (three), so every flag carrier goes too.
    EXPECT_EQ(Kinds(*route), (std::vector<std::string>{"Plain/ground"}));

    // Two kept arcs keep their flag carrier.
    auto other = Route("AA-2", "BB-1");
    visual->DragStopped();
    EXPECT_EQ(Kinds(*other), (std::vector<std::string>{"Plain/ground", "Flag/ground"}));
    // Removed arcs do not come back at the next drag end.
    EXPECT_EQ(Kinds(*route), (std::vector<std::string>{"Plain/ground"}));
}

TEST_F(RouteLines, ClearingATargetRemakesTheArcsAndPausesShowThePlainArcs) {
    MarkLand();
    auto route = Route("AA-1", "BB-2");
    visual->DragStopped();
    auto before = visual->Arcs(*route);

    battles->OnBattlesUpdateActive.Invoke(false);
    for (auto* arc : before) {
        EXPECT_TRUE(arc->Renderer()->Enabled());
        EXPECT_EQ(arc->Effect()->transform().LocalScale(), glm::vec3(0.0f));
    }
    battles->OnBattlesUpdateActive.Invoke(true);
    for (auto* arc : before) {
        EXPECT_FALSE(arc->Renderer()->Enabled());
        EXPECT_EQ(arc->Effect()->transform().LocalScale(), glm::vec3(1.0f));
        EXPECT_EQ(arc->Effect()->PlayCount(), 2);
    }

    route->SetEndRegion(Region("BB-3"));
    EXPECT_EQ(visual->Arcs(*route), before);  // a new target keeps them
    route->SetEndRegion(nullptr);
    auto after = visual->Arcs(*route);
    ASSERT_EQ(after.size(), 2u);
    for (auto* arc : after) EXPECT_TRUE(std::find(before.begin(), before.end(), arc) == before.end());
    runtime->Step(0.02f);
    for (auto* arc : after) {
        EXPECT_EQ(arc->Effect()->PlayCount(), 0);
        EXPECT_EQ(arc->Renderer()->PositionCount(), 0u);
    }
}

// A camera 20 units out on +z looking at the planet, water at the planet's surface.
class RouteDrag : public RouteLines {
protected:
    void SetUp() override {
        RouteLines::SetUp();
        auto* input = runtime->CreateObject("InputSystem")->AddComponent<InputSystem>();
        auto* cameraObject = runtime->CreateObject("Camera");
        cameraObject->transform().SetPosition({0, 0, 20});
        cameraObject->transform().LookAt({0, 0, 0});
        cam = cameraObject->AddComponent<Engine::Camera>();
        raycast = std::make_shared<TQ::Gameplay::CameraSystem::CameraRaycastComponent>();
        raycast->SetCamera(cam);
        visual->SetCameraRaycast(raycast.get());
        auto* water = runtime->CreateObject("Water", planet->gameObject());
        water->AddComponent<::Water>();
        radius = glm::length(Region("BB-1")->MiddlePosition());
        water->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
        runtime->Step(0.02f);
        Engine::PointerEventData e;
        e.position = {270, 480};
        input->PointerDown(e);
    }
    void PointAt(glm::vec2 screen) {
        Engine::Input::InjectPointerMove(screen);
        Engine::Input::NewFrame();
        visual->Update(0.02f, *planet);
    }
    glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(cam->WorldToScreenPoint(world)); }

    Engine::Camera* cam = nullptr;
    std::shared_ptr<TQ::Gameplay::CameraSystem::CameraRaycastComponent> raycast;
    float radius = 0;
};

TEST_F(RouteDrag, OpenRoutesFollowThePointerAndTinyMovesRedrawNothing) {
    auto open = Route("AA-1");
    auto aimed = Route("AA-2", "BB-2");
    // BB-1 stands at longitude 0, straight under the camera.
    const glm::vec3 under = Region("BB-1")->MiddlePosition();
    PointAt(ScreenOf(under));
    auto arcs = visual->Arcs(*open);
    ASSERT_EQ(arcs.size(), 2u);
    for (auto* arc : arcs) {
        ASSERT_EQ(arc->Renderer()->PositionCount(), 20u);
        EXPECT_LT(Visual::Angle(arc->Renderer()->Positions().back(), under), 0.5f);
        EXPECT_TRUE(arc->Renderer()->Enabled());
    }
    for (auto* arc : visual->Arcs(*aimed)) EXPECT_EQ(arc->Renderer()->PositionCount(), 0u);
    const long drawn = visual->Redraws();
    EXPECT_EQ(drawn, 2);

    // A hundredth of a pixel a frame moves the point far less than 0.001.
    glm::vec2 at = ScreenOf(under);
    for (int i = 0; i < 60; ++i) PointAt(at += glm::vec2(0.01f, 0.0f));
    EXPECT_EQ(visual->Redraws(), drawn);
    // A real move redraws both arcs.
    PointAt(at + glm::vec2(40.0f, 0.0f));
    EXPECT_EQ(visual->Redraws(), drawn + 2);
    // Off the planet the point is zero and the open arcs empty.
    PointAt({5.0f, 5.0f});
    for (auto* arc : visual->Arcs(*open)) EXPECT_EQ(arc->Renderer()->PositionCount(), 0u);
}

TEST_F(RouteDrag, AReleasedPointerDrawsNothing) {
    auto open = Route("AA-1");
    runtime->FindObjectOfType<InputSystem>()->PointerUp(Engine::PointerEventData{});
    PointAt(ScreenOf(Region("BB-1")->MiddlePosition()));
    EXPECT_EQ(visual->Redraws(), 0);
    for (auto* arc : visual->Arcs(*open)) EXPECT_EQ(arc->Renderer()->PositionCount(), 0u);
}

}  // namespace RouteLinesTest
