// The game scene's Earth through the orbit camera: picking against the real planet, and
// (with an OpenGL context) what the screen shows. The drawn views are written as PNG files
// into ORB_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdlib>
#include <string>

#include "support/GLTestContext.h"
#include "engine/assets/Assets.h"
#include "engine/io/DataDirectory.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshOutline.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/CanvasAdapterPoint.h"
#include "framework/InputSystem/InputSystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "presentation/CameraSystem/CameraParameters.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"
#include "presentation/CameraSystem/CameraViewComponent.h"
#include "presentation/Planet/BorderMaterialController.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "presentation/Planet/CountryBorderPainter.h"
#include "presentation/Planet/OrblingHandler.h"
#include "presentation/Planet/PlanetCameraController.h"
#include "presentation/Planet/PlanetUnexploredBorderVisual.h"
#include "presentation/Planet/SelectionBorderMaterialController.h"
#include "presentation/Planet/Water.h"
#include "presentation/Subload/ObjectSubloadSystem.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::CameraSystem;

namespace {

constexpr int W = 540, H = 960;

class EarthView : public ::testing::Test {
protected:
    void SetUp() override {
        // Its own data folder: a save or settings left by a test running alongside change the start.
        Engine::DataDirectory::Set(data.Path());
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS"));
        Engine::Assets::ClearCache();
        ASSERT_TRUE(runtime.LoadBuildScenes());
        TestSupport::CreateOrchestrator(runtime);
        ASSERT_TRUE(runtime.LoadSceneNow(1));
        Frames(3);
        planet = runtime.FindObjectOfType<Planet::PlanetSystem>();
        controller = runtime.FindObjectOfType<CameraController>();
        ASSERT_TRUE(planet && planet->Initialized);
        ASSERT_TRUE(controller && controller->Camera());
        camera = controller->Camera();
        camera->SetPixelSize({W, H});
        Engine::Input::SetScreenSize({W, H});
        planet->TryGetEntityComponent(handler);
        controller->TryGetEntityComponent(movement);
        controller->TryGetEntityComponent(animation);
        controller->TryGetEntityComponent(view);
        ASSERT_TRUE(handler && movement && animation && view);
        // The first start chooses a country, seen from an angle; these views look straight down.
        animation->SetOffset(glm::vec2(0.0f));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(0.02);
    }
    // Flies to the planet point and waits for the flight and the zoom to settle.
    void LookAt(const glm::vec3& planetPoint, float zoom) {
        bool done = false;
        animation->ShowPoint(planetPoint, zoom, [&] { done = true; });
        for (int i = 0; i < 1500 && !done; ++i) Frames(1);
        Frames(150);
        ASSERT_TRUE(done);
    }
    // The region whose middle lies on its own surface and that is largest on the sphere.
    std::shared_ptr<IRegion> BigRegion() const {
        std::shared_ptr<IRegion> best;
        float size = 0;
        for (auto* b : planet->CountryBorders) {
            auto& mesh = b->Meshes()[0];
            float s = glm::length(mesh->GetBounds().Extents());
            auto region = handler->GetRegionByKey(b->Key());
            if (!region || s <= size || s > 1.0f) continue;
            glm::vec3 m = region->MiddlePosition();
            auto hit = Engine::Physics::Raycast({glm::normalize(m) * 20.0f, -glm::normalize(m)}, 40.0f);
            auto* group = hit ? hit->GetComponent<Planet::CountryBorderGroup>() : nullptr;
            if (group != Planet::CountryBorderGroup::Of(b)) continue;
            best = region;
            size = s;
        }
        return best;
    }
    Planet::CountryBorderGroup* BorderOf(const std::string& regionKey) const {
        for (auto* b : planet->CountryBorders)
            if (b->Key() == regionKey) return Planet::CountryBorderGroup::Of(b);
        return nullptr;
    }
    int OwnerIndex(const std::string& countryKey) const {
        for (size_t i = 0; i < planet->Countries.size(); ++i)
            if (planet->Countries[i]->Key() == countryKey) return int(i);
        return -1;
    }

    TestSupport::TempDir data{"orb-earth-view"};
    Engine::Runtime runtime;
    Planet::PlanetSystem* planet = nullptr;
    Planet::CountryHandler* handler = nullptr;
    CameraController* controller = nullptr;
    Engine::Camera* camera = nullptr;
    CameraMovementComponent* movement = nullptr;
    CameraAnimationComponent* animation = nullptr;
    CameraViewComponent* view = nullptr;
};

class EarthScreen : public EarthView {
protected:
    void SetUp() override {
        if (!gl.Ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
        EarthView::SetUp();
        ASSERT_TRUE(renderer.Initialize());
    }
    void Draw() {
        renderer.Render(*camera, W, H, &target);
        ASSERT_LE(renderer.Stats().drawCalls, 64);
    }
    glm::u8vec4 PixelAt(const glm::vec3& world) {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return renderer.ReadPixel(int(s.x), int(s.y), H);
    }
    // Half size (2x2 box filter), opaque, top row first.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("ORB_SHOT_DIR");
        if (!dir) return;
        std::vector<unsigned char> pixels(size_t(W) * H * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const int w = W / 2, h = H / 2;
        std::vector<unsigned char> half(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) sum += pixels[(size_t(H - 1 - (2 * y + dy)) * W + size_t(2 * x + dx)) * 4 + c];
                    half[(size_t(y) * w + x) * 4 + c] = c == 3 ? 255 : (unsigned char)(sum / 4);
                }
        stbi_write_png((std::string(dir) + "/" + name + ".png").c_str(), w, h, 4, half.data(), w * 4);
    }

    RenderTest::GLTestContext gl{W, H};
    Engine::GLRenderer renderer;
    Engine::RenderTarget target{W, H};
};

std::string Show(glm::u8vec4 p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

bool Near(glm::u8vec4 pixel, glm::vec4 color, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - int(std::lround(color[c] * 255.0f))) > tolerance) return false;
    return true;
}

}  // namespace

TEST_F(EarthView, ARayThroughARegionsMiddleHitsThatRegionAndNotTheWater) {
    auto* raycast = controller->Raycaster();
    ASSERT_NE(raycast, nullptr);
    auto region = BigRegion();
    ASSERT_TRUE(region);
    glm::vec3 middle = planet->transform().TransformPoint(region->MiddlePosition());
    auto [hit, group] = raycast->GetObjectByWorldToScreenPoint<Planet::CountryBorderGroup>(middle);
    // Behind the planet nothing of that region can be seen: fly there first.
    LookAt(region->MiddlePosition(), 0.5f);
    std::tie(hit, group) = raycast->GetObjectByWorldToScreenPoint<Planet::CountryBorderGroup>(middle);
    ASSERT_TRUE(hit);
    EXPECT_EQ(group->REGION_KEY, region->Key());
    auto [water, marker] = raycast->GetObjectByScreenPoint<Water>(glm::vec2(camera->WorldToScreenPoint(middle)), false);
    EXPECT_FALSE(water);
    // The sea is under the land, and open sea is water.
    EXPECT_TRUE(raycast->GetObjectByScreenPoint<Water>(glm::vec2(camera->WorldToScreenPoint(middle)), true).first);
    glm::vec3 pacific = glm::vec3(std::sin(glm::radians(-150.0f)), 0.0f, std::cos(glm::radians(-150.0f))) * 5.0f;
    LookAt(pacific, 0.5f);
    glm::vec2 sea(camera->WorldToScreenPoint(pacific));
    EXPECT_TRUE(raycast->GetObjectByScreenPoint<Water>(sea, false).first);
    // The first hit is the sea; only looking past it finds land on the far side.
    EXPECT_FALSE(raycast->GetObjectByScreenPoint<Planet::CountryBorderGroup>(sea, false).first);
}

// The pixel probe: a region's middle shows its owner's palette colour, before and after
// the region changes hands.
TEST_F(EarthScreen, RegionMiddleShowsItsOwnersColourBeforeAndAfterAConquest) {
    auto region = BigRegion();
    ASSERT_TRUE(region);
    LookAt(region->MiddlePosition(), 0.4f);
    glm::vec3 middle = planet->transform().TransformPoint(region->MiddlePosition());
    auto owner = handler->GetCountryByRegion(region);
    Draw();
    glm::vec4 ownerColor = planet->CountryPalette->GetPixel(OwnerIndex(owner->Key()), 0);
    EXPECT_TRUE(Near(PixelAt(middle), ownerColor, 10)) << Show(PixelAt(middle));
    // A new owner of a clearly different colour.
    std::shared_ptr<ICountry> conqueror;
    for (const auto& c : handler->Countries()) {
        glm::vec4 col = planet->CountryPalette->GetPixel(OwnerIndex(c->Key()), 0);
        if (c != owner && !c->Regions().empty() && glm::distance(glm::vec3(col), glm::vec3(ownerColor)) > 0.3f) {
            conqueror = c;
            break;
        }
    }
    ASSERT_TRUE(conqueror);
    handler->SwitchRegion(owner, region, conqueror, true);
    Frames(1);
    Draw();
    glm::vec4 newColor = planet->CountryPalette->GetPixel(OwnerIndex(conqueror->Key()), 0);
    EXPECT_TRUE(Near(PixelAt(middle), newColor, 10)) << Show(PixelAt(middle));
}

TEST_F(EarthScreen, ViewsOfTheEarth) {
    Frames(60);
    Draw();
    EXPECT_LE(renderer.Stats().drawCalls, 64);
    Shot("earth_whole");
    // Europe, close.
    auto europe = glm::vec3(std::sin(glm::radians(12.0f)) * std::cos(glm::radians(50.0f)), std::sin(glm::radians(50.0f)),
                            std::cos(glm::radians(12.0f)) * std::cos(glm::radians(50.0f))) * 5.0f;
    LookAt(europe, 0.3f);
    Draw();
    Shot("earth_europe");
    // Orthographic, at the start zoom: the planet's rim now sits where the size curve says.
    LookAt(europe, 1.0f);
    view->SetOrthographic(true);
    Frames(2);
    Draw();
    Shot("earth_orthographic");
    glm::vec3 rim = glm::vec3(0.0f) + camera->transform().Up() * 4.9f;
    EXPECT_NE(PixelAt(rim), glm::u8vec4(5, 8, 20, 255));
    view->SetOrthographic(false);
}

TEST_F(EarthScreen, OneCountryModeAndTheSelectedRegionsOutline) {
    auto region = BigRegion();
    ASSERT_TRUE(region);
    auto owner = handler->GetCountryByRegion(region);
    // As in play after the country choice: the region alone is outlined, every country coloured.
    Planet::BorderMaterialController* borders = nullptr;
    Planet::CountryBorderPainter* painter = nullptr;
    ASSERT_TRUE(planet->TryGetEntityComponent(borders) && borders);
    ASSERT_TRUE(planet->TryGetEntityComponent(painter) && painter);
    borders->SetSelectionType(Planet::CountrySelectionType::ONLY_REGION);
    painter->SetPaintType(Planet::CountrySelectionType::ONLY_REGION);
    Planet::PlanetCameraController* flights = nullptr;
    ASSERT_TRUE(planet->TryGetEntityComponent(flights) && flights);
    flights->SetSelectionType(Planet::CountrySelectionType::ONLY_REGION);
    flights->SetSkipOffset(true);  // straight over the region, without the band's tilt
    region->SetExplored(true);
    movement->SetTargetZoom(0.3f);
    handler->SelectCountryAndRegion(owner->Key(), region->Key());
    Frames(400);  // the selection view flies there
    glm::vec3 middle = planet->transform().TransformPoint(region->MiddlePosition());
    EXPECT_GT(glm::dot(glm::normalize(controller->transform().Position()), glm::normalize(middle)), 0.999f);
    Draw();
    Shot("earth_selected");
    auto* outline = BorderOf(region->Key())->GetComponent<Engine::MeshOutline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(glm::vec3(outline->Color()), glm::vec3(owner->Color()));
    // One country coloured, every other neutral.
    int i = OwnerIndex(owner->Key());
    borders->SetSelectionType(Planet::CountrySelectionType::COUNTRY);
    handler->SelectCountryAndRegion(owner->Key(), region->Key());  // a second tap deselects
    handler->SelectCountryAndRegion(owner->Key(), region->Key());
    ASSERT_TRUE(borders->OneCountryPalette());
    EXPECT_EQ(planet->BorderMaterial->GetFloat("_FullLine"), 1.0f);
    LookAt(region->MiddlePosition(), 0.8f);
    Draw();
    Shot("earth_one_country");
    EXPECT_TRUE(Near(PixelAt(middle), planet->CountryPalette->GetPixel(i, 0), 10));
}

namespace {
class ListFilter : public Planet::BaseFilter {
public:
    ListFilter(std::vector<std::string> keys, std::shared_ptr<Engine::Material> m) : _keys(std::move(keys)), _material(std::move(m)) {}
    bool Check(const std::string&, const std::string&, SystemHandler*) override { return true; }
    std::optional<std::vector<std::string>> GetRegions(SystemHandler*) override { return _keys; }
    std::shared_ptr<Engine::Material> GetBorderMaterial() override { return _material; }

private:
    std::vector<std::string> _keys;
    std::shared_ptr<Engine::Material> _material;
};
}  // namespace

// Sub-loading on the game scene: a border wholly inside the box ahead of the camera is shown,
// one wholly outside it is hidden, and the region chunks follow; zooming in narrows the box.
TEST_F(EarthView, OnlyTheBordersInTheBoxAheadOfTheCameraAreShown) {
    auto* trigger = runtime.Find("CameraRig/Pivot/Main Camera/SubloadTrigger");
    ASSERT_NE(trigger, nullptr);
    Planet::PlanetChunkSystem* chunks = nullptr;
    ASSERT_TRUE(planet->TryGetEntityComponent(chunks) && chunks);
    auto check = [&](const char* when) {
        int inside = 0, outside = 0, shown = 0;
        const auto& box = trigger->transform();
        for (auto* b : planet->CountryBorders) {
            const auto& bounds = b->Meshes()[0]->GetBounds();
            // The bounds' corners in the box's own space, where the box spans -0.5..0.5.
            bool allIn = true;
            glm::bvec3 allBelow(true), allAbove(true);
            for (int i = 0; i < 8; ++i) {
                glm::vec3 corner((i & 1) ? bounds.Max.x : bounds.Min.x, (i & 2) ? bounds.Max.y : bounds.Min.y,
                                 (i & 4) ? bounds.Max.z : bounds.Min.z);
                glm::vec3 local = box.InverseTransformPoint(planet->transform().TransformPoint(corner));
                allIn = allIn && glm::all(glm::lessThanEqual(glm::abs(local), glm::vec3(0.49f)));
                allBelow = allBelow && glm::lessThan(local, glm::vec3(-0.51f));
                allAbove = allAbove && glm::greaterThan(local, glm::vec3(0.51f));
            }
            bool allOut = glm::any(allBelow) || glm::any(allAbove);
            shown += b->Shown();
            // A border reaching into the box with any of its corners is shown too.
            if (!allIn && !allOut && !b->Shown()) {
                for (const auto& v : b->Meshes()[0]->Vertices()) {
                    glm::vec3 local = box.InverseTransformPoint(planet->transform().TransformPoint(v));
                    if (glm::all(glm::lessThanEqual(glm::abs(local), glm::vec3(0.49f)))) {
                        ADD_FAILURE() << when << ": " << b->Key() << " reaches into the box but is hidden";
                        break;
                    }
                }
            }
            if (allIn) {
                ++inside;
                EXPECT_TRUE(b->Shown()) << when << ": " << b->Key();
            }
            if (allOut) {
                ++outside;
                EXPECT_FALSE(b->Shown()) << when << ": " << b->Key();
            }
        }
        EXPECT_GT(outside, 0) << when;
        EXPECT_EQ(chunks->ActiveChunks().size(), size_t(shown)) << when;
        return std::pair{inside, shown};
    };
    // The whole Earth at the start: about the near half.
    auto start = check("start");
    EXPECT_GT(start.first, int(planet->CountryBorders.size()) / 4);
    EXPECT_LT(start.second, int(planet->CountryBorders.size()) * 3 / 4);
    EXPECT_LT(start.second, int(SubloadSystem::ObjectSubloadSystem::BufferSize)) << "the buffer must not fill up";
    movement->SetTargetZoom(0.0f);
    Frames(80);
    EXPECT_LT(camera->FieldOfView(), 7.0f);
    auto close = check("close");
    EXPECT_LT(close.second, start.second / 4);
}

TEST_F(EarthView, EachFiltersRegionsGetACopyOfItsMaterialAndTheRestTheDefault) {
    Planet::SelectionBorderMaterialController* controller = nullptr;
    ASSERT_TRUE(planet->TryGetEntityComponent(controller) && controller);
    auto* a = Planet::CountryBorderGroup::Of(planet->CountryBorders[0]);
    auto* b = Planet::CountryBorderGroup::Of(planet->CountryBorders[1]);
    auto* c = Planet::CountryBorderGroup::Of(planet->CountryBorders[2]);
    auto* other = Planet::CountryBorderGroup::Of(planet->CountryBorders[3]);
    auto marked = std::make_shared<Engine::Material>("Marked", "Planet/Border");
    Planet::SelectionFilter::Of(*planet)->AddFilter(std::make_shared<ListFilter>(std::vector<std::string>{a->REGION_KEY, b->REGION_KEY, "NO-SUCH"}, marked));
    Planet::SelectionFilter::Of(*planet)->AddFilter(std::make_shared<ListFilter>(std::vector<std::string>{c->REGION_KEY}, nullptr));
    c->Renderers[0]->SetSharedMaterial(marked);
    Planet::SelectionFilter::Of(*planet)->TriggerChangeEvent();
    const auto& ma = a->Renderers[0]->SharedMaterial();
    EXPECT_EQ(ma->Name(), "Marked");
    EXPECT_NE(ma, marked);                                // a copy
    EXPECT_EQ(ma, b->Renderers[0]->SharedMaterial());     // one copy for the filter, so one batch
    EXPECT_EQ(c->Renderers[0]->SharedMaterial(), marked); // no material: left as it was, not reset
    EXPECT_EQ(other->Renderers[0]->SharedMaterial(), controller->DefaultMaterial());
    controller->SetFar(false);  // a near band: the planet's own border materials
    controller->SettingsChanged(false);
    EXPECT_EQ(other->Renderers[0]->SharedMaterial(), planet->SecondBorderMaterial);
    Planet::SelectionFilter::Of(*planet)->RemoveFilter<ListFilter>();
    EXPECT_EQ(a->Renderers[0]->SharedMaterial(), planet->SecondBorderMaterial);
}

namespace {
constexpr CameraParameterType AllTypes[] = {CameraParameterType::CLASSIC, CameraParameterType::SHOP, CameraParameterType::COUNTRY_SELECT,
                                            CameraParameterType::CUTSCENE, CameraParameterType::PLANNING};
}  // namespace

// Each camera type has its own camera height and tilt by zoom; the types that do not lift
// the view toward the anchor keep the point they look at in the middle of the screen.
TEST_F(EarthView, EachCameraTypeHasItsOwnHeightAndTiltAndASwitchChangesTheView) {
    CameraParameters* parameters = nullptr;
    ASSERT_TRUE(controller->TryGetEntityComponent(parameters) && parameters);
    const float zooms[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    auto differ = [&](CameraParameterType a, CameraParameterType b) {
        parameters->SetParameters(a);
        const auto& first = parameters->CameraCurve();
        parameters->SetParameters(b);
        const auto& second = parameters->CameraCurve();
        for (float z : zooms)
            if (std::abs(first.YPositionCurve.Evaluate(z) - second.YPositionCurve.Evaluate(z)) > 0.05f ||
                std::abs(first.XRotationCurve.Evaluate(z) - second.XRotationCurve.Evaluate(z)) > 0.2f)
                return true;
        return false;
    };
    for (auto a : AllTypes)
        for (auto b : AllTypes)
            if (a < b) EXPECT_TRUE(differ(a, b)) << int(a) << " and " << int(b) << " place the camera alike";

    // The point flown to, at the same angles and zoom under every type.
    glm::vec3 point = glm::normalize(glm::vec3(0.3f, 0.6f, 0.7f)) * 5.0f;
    struct View { glm::vec3 eye, forward; glm::vec2 point, centre; };
    auto viewUnder = [&](CameraParameterType type, float zoom) {
        parameters->SetParameters(type);
        LookAt(point, zoom);
        glm::vec3 c = camera->WorldToScreenPoint(glm::vec3(0.0f));
        return View{camera->transform().Position(), camera->transform().Forward(), glm::vec2(camera->WorldToScreenPoint(point)),
                    glm::vec2(c)};
    };
    const glm::vec2 middle(W / 2.0f, H / 2.0f);
    for (float zoom : {0.27f, 0.5f}) {
        std::vector<View> views;
        for (auto type : AllTypes) views.push_back(viewUnder(type, zoom));
        for (size_t i = 0; i < views.size(); ++i)
            for (size_t j = i + 1; j < views.size(); ++j)
                EXPECT_GT(glm::distance(views[i].eye, views[j].eye) + glm::distance(views[i].forward, views[j].forward), 1e-3f)
                    << "types " << i << " and " << j << " at zoom " << zoom;
        for (auto type : {CameraParameterType::CLASSIC, CameraParameterType::CUTSCENE, CameraParameterType::PLANNING})
            EXPECT_LT(glm::distance(views[size_t(type)].point, middle), 3.0f) << int(type) << " at zoom " << zoom;
        EXPECT_LT(views[size_t(CameraParameterType::SHOP)].point.y, middle.y - 100.0f) << "at zoom " << zoom;
    }
    // The whole planet: the country choice lifts it above its bar, play keeps it about centred.
    View play = viewUnder(CameraParameterType::CLASSIC, 1.0f);
    View choice = viewUnder(CameraParameterType::COUNTRY_SELECT, 1.0f);
    EXPECT_LT(choice.centre.y, play.centre.y - 40.0f);
    EXPECT_LT(std::abs(play.centre.y - middle.y), 40.0f);
}

// In the shop the anchor lifts the view: wherever the rig has turned to, the point flown to
// lands under the scene's on-screen anchor.
TEST_F(EarthView, TheShopLinesTheViewUpWithTheAnchorWhereverTheRigTurns) {
    CameraParameters* parameters = nullptr;
    ASSERT_TRUE(controller->TryGetEntityComponent(parameters) && parameters);
    CanvasAdapterPoint* anchor = CanvasAdapterPoint::Instance();
    ASSERT_NE(anchor, nullptr) << "the scene has no on-screen anchor";
    Engine::Canvas::LayoutAll();
    glm::vec2 at = anchor->ScreenPosition();
    ASSERT_LT(at.y, H / 2.0f - 100.0f);
    parameters->SetParameters(CameraParameterType::SHOP);
    auto onSphere = [](float lat, float lon) {
        float la = glm::radians(lat), lo = glm::radians(lon);
        return glm::vec3(std::cos(la) * std::sin(lo), std::sin(la), std::cos(la) * std::cos(lo)) * 5.0f;
    };
    for (float zoom : {0.15f, 0.35f})
        for (glm::vec3 point : {onSphere(50, 12), onSphere(-30, 150), onSphere(3, -100)}) {
            LookAt(point, zoom);
            glm::vec2 drawn(camera->WorldToScreenPoint(point));
            EXPECT_LT(glm::distance(drawn, at), 25.0f) << "zoom " << zoom << ", drawn at " << drawn.x << "," << drawn.y;
        }
}

// A controller that goes leaves the planet's filter event.
TEST_F(EarthView, ADestroyedBorderMaterialControllerNoLongerHearsFilterChanges) {
    size_t before = Planet::SelectionFilter::Of(*planet)->OnFiltersChanged.Count();
    {
        Planet::SelectionBorderMaterialController extra;
        extra.Init(*planet);
        EXPECT_EQ(Planet::SelectionFilter::Of(*planet)->OnFiltersChanged.Count(), before + 1);
    }
    EXPECT_EQ(Planet::SelectionFilter::Of(*planet)->OnFiltersChanged.Count(), before);
    Planet::SelectionFilter::Of(*planet)->TriggerChangeEvent();
}

// The window's input path: presses on the full-screen touch area drag the planet, and a tap
// on land selects the region under it and flies the camera there.
TEST_F(EarthView, DragTurnsThePlanetAndATapSelectsTheRegionUnderIt) {
    glm::vec2 centre(W / 2.0f, H / 2.0f);
    float yaw = movement->CurrentAngle().y;
    Engine::Input::InjectPointerMove(centre);
    Engine::Input::InjectPointerDown(0, centre);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        Engine::Input::InjectPointerMove(centre + glm::vec2(6.0f * float(i), 0));
        if (i == 10) Engine::Input::InjectPointerUp(0, centre + glm::vec2(60, 0));  // let go while moving
        Frames(1);
    }
    float afterDrag = movement->CurrentAngle().y;
    EXPECT_GT(std::abs(afterDrag - yaw), 1.0f);
    Frames(5);
    EXPECT_NE(movement->CurrentAngle().y, afterDrag);  // inertia
    Frames(300);

    std::shared_ptr<IRegion> selected;
    handler->OnRegionSelected += [&](const auto&, const auto& region, float) { selected = region; };
    // Some land on screen near the centre.
    glm::vec2 tap = centre;
    std::pair<bool, Planet::CountryBorderGroup*> land{false, nullptr};
    for (int r = 0; r < 300 && !land.first; r += 20)
        for (int a = 0; a < 360 && !land.first; a += 30) {
            tap = centre + float(r) * glm::vec2(std::cos(glm::radians(float(a))), std::sin(glm::radians(float(a))));
            land = controller->Raycaster()->GetObjectByScreenPoint<Planet::CountryBorderGroup>(tap, false);
        }
    auto [onLand, group] = land;
    ASSERT_TRUE(onLand);
    std::vector<InputType> ups;
    InputSystem::Instance()->OnPointerUp += [&](InputType t) { ups.push_back(t); };
    Engine::Input::InjectPointerMove(tap);
    Engine::Input::InjectPointerDown(0, tap);
    Frames(1);
    Engine::Input::InjectPointerUp(0, tap);
    Frames(1);
    ASSERT_EQ(ups, std::vector<InputType>{InputType::Direct});
    ASSERT_TRUE(controller->PointerRay());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Key(), group->REGION_KEY);
    Frames(400);
    // While the player chooses a country, a tap flies to the owner's capital.
    auto capital = handler->GetCountryByRegion(selected)->Capital();
    ASSERT_TRUE(capital);
    glm::vec3 middle = planet->transform().TransformPoint(capital->MiddlePosition());
    EXPECT_GT(glm::dot(glm::normalize(controller->transform().Position()), glm::normalize(middle)), 0.999f);
}

namespace {
// Stands in for the player-country and inspection controllers.
class FakeGameFlow : public Engine::Object, public IEntityComponent, public Planet::IPlayerCountrySelection, public Planet::IRegionInspection {
public:
    Engine::Event<std::shared_ptr<ICountry>>& OnPlayerCountrySelected() override { return selected; }
    Engine::Event<std::shared_ptr<ICountry>, std::shared_ptr<IRegion>>& OnRegionInspected() override { return inspected; }
    Engine::Event<std::shared_ptr<ICountry>> selected;
    Engine::Event<std::shared_ptr<ICountry>, std::shared_ptr<IRegion>> inspected;
};
}  // namespace

TEST_F(EarthView, UnexploredRegionsGetTheirMaterialOnceThePlayerHasACountryAndLoseItWhenInspected) {
    auto flow = std::make_shared<FakeGameFlow>();
    auto* controllers = runtime.Find("Controllers")->GetComponent<EntitySystem>();
    ASSERT_NE(controllers, nullptr);
    controllers->AddEntityComponent(flow);
    auto unexplored = std::make_shared<Engine::Material>("Unexplored", "Planet/Border");
    Planet::PlanetUnexploredBorderVisual visual;
    visual.SetUnexploredMaterial(unexplored);
    visual.Init(*planet);
    auto region = planet->Regions[0];
    region->SetExplored(false);
    auto border = [&](const std::string& key) {
        for (auto* b : planet->CountryBorders)
            if (b->Key() == key) return Planet::CountryBorderGroup::Of(b);
        return static_cast<Planet::CountryBorderGroup*>(nullptr);
    };
    EXPECT_NE(border(region->Key())->Renderers[0]->SharedMaterial()->Name(), "Unexplored");
    // The game's own controllers come first when the scene has them.
    auto* selection = SystemHandlerExtension::GetEntitiesOfType<Planet::IPlayerCountrySelection>(*planet->Systems()).front();
    auto* inspection = SystemHandlerExtension::GetEntitiesOfType<Planet::IRegionInspection>(*planet->Systems()).front();
    selection->OnPlayerCountrySelected().Invoke(planet->Countries[0]);
    EXPECT_EQ(border(region->Key())->Renderers[0]->SharedMaterial()->Name(), "Unexplored");
    region->SetExplored(true);
    inspection->OnRegionInspected().Invoke(planet->Countries[0], region);
    EXPECT_NE(border(region->Key())->Renderers[0]->SharedMaterial()->Name(), "Unexplored");
    Planet::SelectionFilter::Of(*planet)->RemoveFilter<Planet::VisualUnexploredRegionFilter>();
}

// Every orbling of the Earth shown at once (flags of all regions, dressed capitals): the
// small flags, the capital bodies, the faces and each hat kind are a draw each.
TEST_F(EarthScreen, EveryOrblingShownTakesAtMostEightDraws) {
    Planet::OrblingHandler* orblings = nullptr;
    ASSERT_TRUE(planet->TryGetEntityComponent(orblings) && orblings);
    ASSERT_GT(orblings->SmallOrblings().size(), 1000u);
    orblings->SetActiveBalls(Services::BallActiveCondition::ZOOM_VIEW, false);
    Frames(1);
    renderer.Render(*camera, W, H, &target);
    const int without = renderer.Stats().drawCalls;
    EXPECT_EQ(renderer.Stats().instances, 0);
    orblings->SetActiveBalls(Services::BallActiveCondition::ZOOM_VIEW, true);
    orblings->SetActiveBalls(Services::BallActiveCondition::EXPLORED_VIEW, true);
    Frames(1);
    renderer.Render(*camera, W, H, &target);
    const int with = renderer.Stats().drawCalls;
    Shot("orblings_instanced");
    // At least one flag per small orbling that is not a capital's duplicate, plus the bodies.
    EXPECT_GE(renderer.Stats().instances, long(orblings->SmallOrblings().size()));
    EXPECT_GE(renderer.Stats().instancedDraws, 4);  // flags, bodies, faces, hats
    EXPECT_LE(with - without, 8) << with << " against " << without << ", instanced " << renderer.Stats().instancedDraws << " of " << renderer.Stats().instances;
}
