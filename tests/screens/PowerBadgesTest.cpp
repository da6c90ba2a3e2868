// Plan mode's power badges on the gameplay tests' planet with the shipped planning panel,
// badge template, attack description and power database: which regions get one, what a
// badge shows, how the pool hands badges out, and the description under a drag.
#include <glm/gtc/quaternion.hpp>

#include "../gameplay/GameplayFixture.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "screens/Attack/AttackDescriptionPanel.h"
#include "screens/Planning/PlanningPanel.h"
#include "screens/Planning/PowerSpriteDatabase.h"
#include "screens/Planning/RegionInformationPopUp.h"
#include "screens/Planning/RegionPowerInfoView.h"
#include "world/Planet/PlanetChunkSystem.h"

using namespace GameplayTest;

namespace {

using TQ::UI::AttackDescriptionPanel;
using TQ::UI::PlanningPanel;
using TQ::UI::PowerSpriteDatabase;
using TQ::UI::RegionInformationPopUp;
using TQ::UI::RegionPowerInfoView;

// Runs the view, the panel and the planet's chunk system together and checks the badges that come
// out. Assets come from two roots in turn: the planet from the gameplay fixtures, the screens from
// ORB_ASSETS or "assets". SetUp creates the screen objects in a hook during Build, then switches
// all regions off, gives out armies and exploration, and enters plan mode. A test marks regions
// active, runs a frame and reads the badges from the panel's siblings. The drag tests instead move
// the camera ray and update the view alone.
std::string ShippedAssets() { return std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets"; }

// The hook and the code after Build share these members: the hook fills the panel, the view, the
// camera and the database, and SetUp then relies on them. Every test begins in plan mode, in the
// band "Regions", with no region active.
class PowerBadges : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        Engine::Assets::SetRoot(planetRoot);
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        withScreen = true;
        // The hook runs within Build. It points the asset root at the shipped files just while it
        // loads the two panels and the database, then puts the planet's root back for whatever
        // Build does next.
        beforeInit = [this, planetRoot] {
            Engine::Assets::SetRoot(ShippedAssets());
            auto* ui = runtime->Find("UI", true);
            ui->AddComponent<Engine::RectTransform>();
            ui->AddComponent<Engine::Canvas>();
            auto* planning = runtime->Instantiate("UI/Panels/PlanningPanel", ui);
            auto* description = runtime->Instantiate("UI/Panels/AttackDescriptionPanel", ui);
            database = Engine::Assets::Load<PowerSpriteDatabase>("UI/PowerSpriteDatabase");
            Engine::Assets::SetRoot(planetRoot);
            // These checks stand after the root is restored, so a failure that leaves the hook
            // early still leaves the planet's root in place. A fatal failure here returns from the
            // hook, not from SetUp.
            ASSERT_NE(planning, nullptr);
            ASSERT_NE(description, nullptr);
            panel = planning->GetComponent<PlanningPanel>();
            attackDescription = description->GetComponent<AttackDescriptionPanel>();
            view = Add<RegionPowerInfoView>();
            view->SetDatabase(database);
            // The view draws in these two game states; in one that is not listed, such as "Menu",
            // it hides its badges.
            view->SetGameStates({"Idle", "PlanMode"});
            view->SetBand("Regions");
            auto* eye = runtime->CreateObject("Eye");
            eye->transform().SetPosition(glm::vec3(0, 0, 30));
            // The half turn about Y reverses the direction in which the camera faces along z.
            eye->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
            lens = eye->AddComponent<Engine::Camera>();
        };
        Build();
        // A null database means that the hook did not run or that the asset did not load; either
        // way the tests below could not compare icons or tints.
        ASSERT_NE(database, nullptr);
        view->SetCamera(lens);
        Approve("AA");
        battles->GameStateChanged("Idle");
        ASSERT_TRUE(planet->TryGetEntityComponent(chunks));
        // All six regions start inactive, so the Show calls of a test alone decide which of them
        // can have a badge.
        for (const char* key : {"AA-1", "AA-2", "BB-1", "BB-2", "BB-3", "CC-1"}) chunks->BorderActiveChanged(key, false);
        // AA-1 is the player's capital factory; CC-1 and BB-1 explored enemies, BB-2 not explored.
        Region("AA-1")->AddMetaData(RegionMetaData::Army, Troops({{"inf", 30, 1}}), false);
        for (const char* key : {"CC-1", "BB-1"}) Region(key)->SetExplored(true);
        // An "ENEMY" count is read one to one, so 6000 shows as "6000", while the 30 "inf" of AA-1
        // show as "90". Tests use these texts to tell the badges apart.
        Region("CC-1")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 6000, 0}}), false);
        Region("BB-1")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 35, 0}}), false);
        // BB-2 has troops but is left out of the explored loop above, so when it gets no badge the
        // cause is exploration and not an empty army.
        Region("BB-2")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 50, 0}}), false);
        view->GameStateChanged("Idle");
        view->ZoomBandChanged("Regions");
        idle->SetPlanMode();
        // The root stays on the shipped assets from here on, so anything loaded during a test body
        // comes from there.
        Engine::Assets::SetRoot(ShippedAssets());
    }
    // Reports the regions to the chunk system directly, without moving a camera. Tests run a Frame
    // afterwards before they read the badges.
    void Show(std::initializer_list<const char*> keys) {
        for (const char* key : keys) chunks->BorderActiveChanged(key, true);
    }
    void Hide(std::initializer_list<const char*> keys) {
        for (const char* key : keys) chunks->BorderActiveChanged(key, false);
    }
    void Frame() { Frames(1, 0.0f); }
    // A drag out of the capital; the collector is set to take drags in the plan sub-mode.
    void DragFromCapital() {
        Engine::TypeRegistry::Instance().ReadFields(*drag, Engine::Json::parse(R"({"_state": 1})"));
        // The ray has to be on region 0, the capital, before the press, because the drag starts
        // from the region under it.
        camera->ray = RayOnto(0);
        drag->PointerDown(1);
    }
    // Updates the view alone, found among the host's components by its pointer. The other
    // components do not run, so a ray moved in the middle of a drag is seen by the view and not by
    // them.
    void UpdateView() {
        for (auto* u : host->UpdateComponents())
            if (u == view) u->Update(0.0f, *host);
    }
    // Keeps the order of Pool, so two results can be compared element by element.
    std::vector<RegionInformationPopUp*> Active() const {
        std::vector<RegionInformationPopUp*> out;
        for (auto* badge : Pool())
            if (badge->gameObject()->ActiveSelf()) out.push_back(badge);
        return out;
    }
    // Badges are placed beside the planning panel, under the same parent, and are recognised by
    // their component. Switched-off ones are included, which is how a test sees that the pool has
    // neither grown nor shrunk.
    std::vector<RegionInformationPopUp*> Pool() const {
        std::vector<RegionInformationPopUp*> out;
        auto* area = panel->gameObject()->Parent();
        for (auto* child : area->Children())
            if (auto* badge = child->GetComponent<RegionInformationPopUp>()) out.push_back(badge);
        return out;
    }
    // The badge whose text reads `text`, among the active ones.
    RegionInformationPopUp* BadgeReading(const std::string& text) const {
        for (auto* badge : Active())
            if (badge->PowerText()->Text() == text) return badge;
        // Null when no active badge has the text; callers assert on it before use. With equal
        // texts the first in pool order wins.
        return nullptr;
    }

    // The raw pointers refer to objects that live in the runtime and are not owned here.
    PlanningPanel* panel = nullptr;
    AttackDescriptionPanel* attackDescription = nullptr;
    RegionPowerInfoView* view = nullptr;
    Engine::Camera* lens = nullptr;
    std::shared_ptr<PowerSpriteDatabase> database;
    TQ::Gameplay::Planet::PlanetChunkSystem* chunks = nullptr;
};

}  // namespace

TEST(PowerSpriteDatabaseAsset, FourThresholdsPickTheFirstBoundAboveThePower) {
    Engine::Assets::SetRoot(ShippedAssets());
    auto database = Engine::Assets::Load<PowerSpriteDatabase>("UI/PowerSpriteDatabase");
    ASSERT_NE(database, nullptr);
    ASSERT_EQ(database->Data().size(), 4u);
    struct Case {
        float power;
        int entry;  // -1: no image
    };
    // A bound is exclusive: 99.9 still takes entry 0, while 100 is no longer below the first bound
    // and moves on to entry 1. From 100000 upwards no bound is left above the power, so there is
    // no image.
    for (const Case c : {Case{0.4f, 0}, Case{99.9f, 0}, Case{100, 1}, Case{999, 1}, Case{1000, 2}, Case{6000, 2},
                         Case{10000, 3}, Case{99999, 3}, Case{100000, -1}, Case{1e9f, -1}}) {
        SCOPED_TRACE(c.power);
        auto image = database->GetImage(c.power);
        if (c.entry < 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image, database->Data()[size_t(c.entry)].Image);
    }
    // Four different pictures, and two different tints.
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = i + 1; k < 4; ++k) EXPECT_NE(database->Data()[i].Image->PixelRect(), database->Data()[k].Image->PixelRect());
    EXPECT_NE(database->GetColor(true), database->GetColor(false));
    // A database built in code with nothing loaded has no thresholds, so it gives no image instead
    // of failing.
    EXPECT_EQ(PowerSpriteDatabase().GetImage(1), nullptr);
}

TEST_F(PowerBadges, NoneInTheIdleSubModeAndASwitchHidesAllAtOnce) {
    Show({"AA-1", "CC-1", "BB-1"});
    Frame();
    ASSERT_EQ(Active().size(), 3u);
    // No frame runs between this call and the check, so the badges must go within the switch
    // itself.
    idle->SetIdleMode();
    EXPECT_TRUE(Active().empty());
    // Even a listed game state must not bring badges back while the sub-mode is idle.
    for (const char* state : {"Idle", "PlanMode"}) {
        view->GameStateChanged(state);
        Frame();
        EXPECT_TRUE(Active().empty()) << state;
    }
    // Show is not called again: the view still knows which regions are active, and one frame is
    // enough to bring the three badges back.
    idle->SetPlanMode();
    Frame();
    EXPECT_EQ(Active().size(), 3u);
    // A game state that is not listed hides them and draws none.
    view->GameStateChanged("Menu");
    EXPECT_TRUE(Active().empty());
    Frame();
    EXPECT_TRUE(Active().empty());
}

TEST_F(PowerBadges, QuietRegionsOnlyInTheBandRegionsInBattleInAny) {
    Show({"AA-1", "CC-1"});
    struct Case {
        const char* band;
        bool battle;
        std::vector<std::string> texts;
    };
    // AA-1 is the region that goes into battle. Outside "Regions" its "90" is the only badge left,
    // and CC-1 with "6000" shows in that band alone.
    for (const Case& c : {Case{"Regions", false, {"90", "6000"}}, Case{"Countries", false, {}}, Case{"Countries", true, {"90"}},
                          Case{"Close", true, {"90"}}, Case{"Regions", true, {"90", "6000"}}}) {
        SCOPED_TRACE(std::string(c.band) + (c.battle ? " in battle" : ""));
        // A route out of the capital puts it in battle.
        funnels->RegionsChanged(c.battle ? std::vector<std::shared_ptr<IRegion>>{Region("AA-1")} : std::vector<std::shared_ptr<IRegion>>{});
        // Checks the precondition first: if the route did not change the battle state, the badge
        // check below would say nothing about battles.
        ASSERT_EQ(battles->InBattle(Region("AA-1")), c.battle);
        view->ZoomBandChanged(c.band);
        Frame();
        std::vector<std::string> texts;
        for (auto* badge : Active()) texts.push_back(badge->PowerText()->Text());
        // The order of badges is not under test, so both lists are sorted. They sort as text,
        // which puts "6000" before "90".
        std::sort(texts.begin(), texts.end());
        auto want = c.texts;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(texts, want);
    }
}

TEST_F(PowerBadges, UnexploredInactiveAndEmptyRegionsGetNone) {
    // Three reasons for no badge: AA-2 is the player's own but has no power, BB-2 has troops but
    // is not explored, and BB-3 was given neither an army nor exploration.
    Region("AA-2")->AddMetaData(RegionMetaData::Army, Troops({{"inf", 0, 1}}), false);
    Show({"AA-2", "BB-2", "BB-3"});
    Frame();
    EXPECT_TRUE(Active().empty());
    // The view holds no badges at all, which is stronger than having some that are switched off.
    EXPECT_TRUE(view->Badges().empty());
}

TEST_F(PowerBadges, TextIconTintAndScaleFollowThePower) {
    struct Case {
        float power;
        const char* text;
        int icon;  // -1: none
        float scale;
    };
    Show({"CC-1"});
    // The scale is 0.8 + power / 12000 * 0.2: 6000 gives 0.8 + 0.1 = 0.9 and 24000 gives 0.8 + 0.4
    // = 1.2. It has no upper limit, so 150000 reaches 3.3. The text is rounded but the icon goes
    // by the exact power: 99.6 reads "100" and still takes entry 0, whose bound is 100.
    for (const Case c : {Case{6000, "6000", 2, 0.9f}, Case{0.4f, "0", 0, 0.8f + 0.4f / 12000 * 0.2f}, Case{24000, "24000", 3, 1.2f},
                         Case{150000, "150000", -1, 0.8f + 150000.0f / 12000 * 0.2f}, Case{99.6f, "100", 0, 0.8f + 99.6f / 12000 * 0.2f}}) {
        SCOPED_TRACE(c.power);
        // Each case replaces the region's army and does not add to it, since the text shows the
        // new power alone.
        Region("CC-1")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", c.power, 0}}), true);
        Frame();
        auto active = Active();
        ASSERT_EQ(active.size(), 1u);
        RegionInformationPopUp* badge = active[0];
        EXPECT_EQ(badge->PowerText()->Text(), c.text);
        EXPECT_NEAR(badge->transform().LocalScale().x, c.scale, 1e-5f);
        // The scale must be the same on all three axes.
        EXPECT_EQ(badge->transform().LocalScale(), glm::vec3(badge->transform().LocalScale().x));
        Engine::Image* icon = badge->Picture();
        // Above the last threshold the badge itself stays, with its text, and just the picture is
        // switched off. The tint is still set on it, as the check after the branches shows.
        if (c.icon < 0) {
            EXPECT_FALSE(icon->gameObject()->ActiveSelf());
        } else {
            EXPECT_TRUE(icon->gameObject()->ActiveSelf());
            EXPECT_EQ(icon->GetSprite(), database->Data()[size_t(c.icon)].Image);
        }
        EXPECT_EQ(icon->Color(), database->GetColor(false));
    }
}

TEST_F(PowerBadges, OwnRegionsTakeThePlayerTintAndBadgesSitOnTheRegionsScreenPoint) {
    Show({"AA-1", "CC-1"});
    // Laid out before the frame, so the canvas has its size when the view places the badges, and
    // again after it, so ScreenCenter reads the positions the frame has set.
    Engine::Canvas::LayoutAll();
    Frame();
    Engine::Canvas::LayoutAll();
    RegionInformationPopUp* own = BadgeReading("90");
    RegionInformationPopUp* enemy = BadgeReading("6000");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(own->Picture()->Color(), database->GetColor(true));
    EXPECT_EQ(enemy->Picture()->Color(), database->GetColor(false));
    for (auto [badge, key] : {std::pair{own, "AA-1"}, std::pair{enemy, "CC-1"}}) {
        SCOPED_TRACE(key);
        // MiddlePosition is in the planet's own space. It goes through the planet's transform into
        // the world and then through the same camera the view uses, and the result may differ from
        // the badge by two pixels.
        const glm::vec3 world = planet->gameObject()->transform().TransformPoint(Region(key)->MiddlePosition());
        const glm::vec3 expected = lens->WorldToScreenPoint(world);
        const glm::vec2 centre = Engine::RectTransform::Of(badge->gameObject())->ScreenCenter();
        EXPECT_NEAR(centre.x, expected.x, 2.0f);
        EXPECT_NEAR(centre.y, expected.y, 2.0f);
    }
}

TEST_F(PowerBadges, ThePoolHandsTheSameBadgesOutAndHidesAllWhenNoneAreWanted) {
    Show({"AA-1", "CC-1", "BB-1"});
    Frame();
    auto first = Active();
    ASSERT_EQ(first.size(), 3u);
    Frame();
    // The same pointers in the same order: a second frame reuses the badges and does not make new
    // ones.
    EXPECT_EQ(Active(), first);
    EXPECT_EQ(Pool().size(), 3u);
    Hide({"AA-1", "CC-1", "BB-1"});
    Frame();
    EXPECT_TRUE(Active().empty());
    // Hidden badges stay in the pool, switched off, ready for the next request.
    EXPECT_EQ(Pool().size(), 3u);
    // Two after none: the first two of the pool, nothing new made.
    Show({"CC-1", "BB-1"});
    Frame();
    auto two = Active();
    EXPECT_EQ(two, std::vector<RegionInformationPopUp*>(first.begin(), first.begin() + 2));
    EXPECT_EQ(Pool().size(), 3u);
    // Asking the panel for none returns an empty list, and the two badges on show stay as they
    // are.
    EXPECT_TRUE(panel->GetRegionPopUps(0).empty());
    EXPECT_EQ(Active().size(), 2u);
}

TEST_F(PowerBadges, ADragShowsTheDescriptionOnlyOverAnExploredEnemy) {
    struct Case {
        const char* name;
        int region;
        bool shown;
        const char* owner;
    };
    DragFromCapital();
    ASSERT_TRUE(drag->InDrag());
    Engine::Input::InjectPointerMove(glm::vec2(300, 700));
    Engine::Input::NewFrame();
    // Region numbers follow the order of the keys: 1 is AA-2, 2 is BB-1, 3 is BB-2 and 5 is CC-1.
    // The drag stays on throughout, so the unexplored case, coming after a shown one, also proves
    // that the description hides again.
    for (const Case c : {Case{"own region", 1, false, nullptr}, Case{"explored enemy", 5, true, "CC"},
                         Case{"unexplored enemy", 3, false, nullptr}, Case{"explored enemy of another", 2, true, "BB"}}) {
        SCOPED_TRACE(c.name);
        camera->ray = RayOnto(c.region);
        UpdateView();
        EXPECT_EQ(attackDescription->IsShown(), c.shown);
        if (!c.shown) continue;
        auto* flag = runtime->Find("UI/AttackDescriptionPanel/Flag", true)->GetComponent<Engine::Image>();
        EXPECT_EQ(flag->GetSprite(), Country(c.owner)->Flag());
        auto* power = runtime->Find("UI/AttackDescriptionPanel/Power", true)->GetComponent<Engine::Label>();
        // The power is searched for within the text, so whatever surrounds the number is not
        // checked.
        EXPECT_NE(power->Text().find(c.region == 5 ? "6000" : "35"), std::string::npos) << power->Text();
    }
    // Outside the band the description is left alone; back in it, without a drag, it hides.
    drag->PointerUp(InputType::Drag);
    // The ray is on CC-1, where a drag would show the description, so only the ended drag can be
    // what hides it.
    camera->ray = RayOnto(5);
    Frame();
    EXPECT_FALSE(attackDescription->IsShown());
}

TEST_F(PowerBadges, TheDescriptionRayIsOneHundredLong) {
    DragFromCapital();
    ASSERT_TRUE(drag->InDrag());
    for (float distance : {60.0f, 130.0f}) {
        SCOPED_TRACE(distance);
        Engine::Ray ray = RayOnto(5);
        // Moves the start of the ray along its own line from the world's origin to the given
        // distance and leaves its direction alone. From 60 the region is within reach of the 100
        // units; from 130 the ray ends before it gets there.
        ray.origin = ray.origin / glm::length(ray.origin) * distance;
        camera->ray = ray;
        UpdateView();
        EXPECT_EQ(attackDescription->IsShown(), distance < 100.0f);
    }
}
