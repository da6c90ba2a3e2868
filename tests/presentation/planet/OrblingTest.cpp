// The orblings of the unit-test planet: the two tables, their conditions, the repaints and
// moves on conquests, the view's sizes and bands, and the touch shells.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"
#include "presentation/Planet/CountryView.h"
#include "presentation/Planet/Orbling.h"
#include "presentation/Planet/OrblingAttributeHandler.h"
#include "presentation/Planet/OrblingHandler.h"
#include "presentation/Planet/OrblingSoundInvoker.h"
#include "presentation/Planet/OrblingView.h"
#include "support/TempDir.h"
#include "world/Planet/PlanetChunkSystem.h"

#include "BordersFixture.h"

using namespace BordersTest;
using TQ::Gameplay::Services::BallActiveCondition;

namespace {

// Makes an opaque 4 by 4 sprite. All 64 bytes start at 255 and the first byte of each four-byte
// pixel is then set to red, so FlagOf(10) is one flat colour. The number also goes into the name,
// as in "flag30", which the face test compares.
std::shared_ptr<Engine::Sprite> FlagOf(unsigned char red) {
    std::vector<unsigned char> px(4 * 4 * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = red;
    return Engine::Sprite::FromTexture("flag" + std::to_string(red), std::make_shared<Engine::SpriteTexture>(4, 4, px));
}

// The enum value is the index into ActiveConditions. The orbling is not checked for null, so the
// key behind it must exist in the table it was looked up in.
bool Condition(SphereObject* o, BallActiveCondition c) { return o->ActiveConditions[size_t(c)]; }

}  // namespace

// Fixture for the orbling tests. The component pointers below stay null until BuildOrblings runs,
// so a test must build before it calls Small, Capital or the view.
class Orblings : public BordersFixture {
protected:
    void SetUp() override {
        BordersFixture::SetUp();
        // The test planet beside the game's own orbling templates.
        std::filesystem::create_directory_symlink(std::filesystem::absolute(FixtureRoot() / "Planets"), root.Path() / "Planets");
        // The link targets are made absolute because a relative one would be resolved from the
        // temporary folder the link sits in.
        std::filesystem::create_directory_symlink(
            std::filesystem::absolute(std::filesystem::path(ORB_TEST_DATA) / "../../../assets/Orblings"), root.Path() / "Orblings");
        // The root moves first and the caches are emptied after it, so that an asset or template
        // loaded by the same path under an earlier root is not handed out again.
        Engine::Assets::SetRoot(root.Path());
        Engine::Assets::ClearCache();
        Engine::Template::ClearCache();
    }

    // Adds the chunk system, the orbling handler, the view and the shells, in that order.
    // beforeInit runs last, when all four pointers are set, so a test can still configure the view
    // or the shells or add a further component in the same build step.
    void BuildOrblings(bool enabled = true, std::function<void()> beforeInit = nullptr) {
        BuildWith([&] {
            chunks = planet->Add(std::make_shared<PlanetChunkSystem>());
            auto h = std::make_shared<OrblingHandler>();
            // The switch, the templates and the scale are set before the handler is added, so they
            // are in place by the time the planet takes it over.
            h->SetEnabled(enabled);
            h->SetTemplates({"Orblings/CapitalOrbling"}, {"Orblings/SmallOrbling"});
            h->SetScaleMultiplier(0.5f);
            orblings = planet->Add(h);
            auto v = std::make_shared<OrblingView>();
            // The first list holds the bands that show small orblings, the second those that show
            // capitals. "Regions" is in both, "Close" shows just the small ones and "Countries"
            // just the capitals. The band tests depend on this split.
            v->SetLodLevels({"Regions", "Close"}, {"Countries", "Regions"});
            view = planet->Add(v);
            shells = planet->Add(std::make_shared<OrblingShellHandler>());
            if (beforeInit) beforeInit();
        });
    }

    void BuildWith(const std::function<void()>& extra) { Build(nullptr, extra); }

    // Sets the flag on the region objects themselves. An orbling needs its explored condition to
    // become active, so tests that check ActiveSelf for true call this first.
    void ExploreAll() {
        for (const auto& r : planet->Regions) r->SetExplored(true);
    }
    // Switches on the border object of every region. The shells take their positions from the
    // chunks that are active, so without this call they would have nothing to follow.
    void ShowAll() {
        for (auto* b : planet->CountryBorders) Border(b->Key())->SetActive(true);
    }
    // Small orblings are looked up by region key and capitals by country key. An unknown key, or a
    // disabled handler, gives null.
    SphereObject* Small(const std::string& key) { return orblings->GetRegionBallTransform(key); }
    SphereObject* Capital(const std::string& key) { return orblings->GetCapitalBallTransform(key); }
    // BallRenderer takes a region key for a small orbling and the country key with "_CAPITAL" for
    // a capital. Small orblings draw with a sprite; a capital has a mesh renderer, for which this
    // cast would give null.
    Engine::SpriteRenderer* SmallFlag(const std::string& key) {
        return dynamic_cast<Engine::SpriteRenderer*>(orblings->BallRenderer(key));
    }

    TestSupport::TempDir root{"orblings"};
    // These four are plain pointers to components handed to the planet, and the fixture does not
    // delete them.
    PlanetChunkSystem* chunks = nullptr;
    OrblingHandler* orblings = nullptr;
    OrblingView* view = nullptr;
    OrblingShellHandler* shells = nullptr;
};

TEST_F(Orblings, EveryRegionGetsASmallOrblingAndEveryCountryACapitalThatHidesItsRegionsOne) {
    BuildOrblings();
    // One small orbling per region (two in AA, three in BB, one in CC) and one capital per
    // country.
    EXPECT_EQ(orblings->SmallOrblings().size(), 6u);
    ASSERT_EQ(orblings->CapitalOrblings().size(), 3u);
    for (const char* key : {"BB-1", "BB-2", "BB-3"}) ASSERT_NE(Small(key), nullptr) << key;
    ASSERT_NE(Capital("BB"), nullptr);
    EXPECT_EQ(Capital("BB")->gameObject()->Name(), "BB_CAPITAL");
    EXPECT_EQ(Small("BB-2")->gameObject()->Name(), "BB-2");
    // A condition that is true lets the orbling show. BB-3 is BB's capital region, so its small
    // orbling gets false here and makes room for the capital standing on the same spot.
    EXPECT_FALSE(Condition(Small("BB-3"), BallActiveCondition::DUPLICATE_VIEW));
    EXPECT_TRUE(Condition(Small("BB-2"), BallActiveCondition::DUPLICATE_VIEW));
    // Both stand on the capital's middle, as children of the planet, scaled as authored.
    auto bb3 = handler->GetRegionByKey("BB-3");
    EXPECT_EQ(Capital("BB")->transform().LocalPosition(), bb3->MiddlePosition());
    EXPECT_EQ(Small("BB-3")->gameObject()->Parent(), planetObject);
    // The 0.5 is the scale multiplier given in BuildOrblings.
    EXPECT_EQ(Small("BB-3")->transform().LocalScale(), glm::vec3(0.5f));
    // The capital region's chunk holds the visible parts of both orblings.
    auto* chunk = chunks->Chunk("BB-3");
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->ChunkObjects.size(), 2u);
    EXPECT_EQ(orblings->GetCapitalBallTransform("UNDEFINED"), nullptr);
}

TEST_F(Orblings, ConqueringRepaintsTheFlagAndMovesTheLosersCapitalToItsFirstRemainingRegion) {
    BuildOrblings();
    auto aa = handler->GetCountry("AA"), bb = handler->GetCountry("BB"), cc = handler->GetCountry("CC");
    handler->ChangeCountryFlag("AA", FlagOf(10));
    std::vector<std::string> replaced;
    // Records each replacement as "last>next". The expected entries below begin with ">" because
    // the first argument arrives empty.
    orblings->OnRegionObjectReplaced() += [&](const std::string& last, const std::string& next, Engine::GameObject*) {
        replaced.push_back(last + ">" + next);
    };
    // Kept by value, so that it can be compared after the first conquest.
    glm::vec3 capitalAt = Capital("BB")->transform().LocalPosition();

    // BB loses a region that is not its capital. The flag on BB-1 changes and the capital stays
    // put, yet the replacement event still fires and names BB-3, the region it already stood on.
    handler->SwitchRegion(bb, handler->GetRegionByKey("BB-1"), aa, true);
    EXPECT_EQ(SmallFlag("BB-1")->GetSprite(), aa->Flag());
    EXPECT_EQ(Capital("BB")->transform().LocalPosition(), capitalAt);
    EXPECT_EQ(replaced, (std::vector<std::string>{">BB-3"}));

    // Now the capital region itself falls. BB-2 is all that BB has left, so the capital moves
    // there and hides that small orbling, while the one on BB-3 comes back under AA's flag.
    handler->SwitchRegion(bb, handler->GetRegionByKey("BB-3"), aa, true);
    EXPECT_TRUE(Condition(Small("BB-3"), BallActiveCondition::DUPLICATE_VIEW));
    EXPECT_EQ(SmallFlag("BB-3")->GetSprite(), aa->Flag());
    EXPECT_EQ(Capital("BB")->transform().LocalPosition(), handler->GetRegionByKey("BB-2")->MiddlePosition());
    EXPECT_FALSE(Condition(Small("BB-2"), BallActiveCondition::DUPLICATE_VIEW));
    EXPECT_EQ(replaced.back(), ">BB-2");

    replaced.clear();
    // CC loses its one region and has nowhere to put its capital. The orbling goes to the planet's
    // origin and no replacement is reported, which is why the list was cleared just before.
    handler->SwitchRegion(cc, handler->GetRegionByKey("CC-1"), aa, true);
    EXPECT_EQ(Capital("CC")->transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(replaced.empty());
}

TEST_F(Orblings, AnUnexploredRegionsOrblingsAppearWhenExplored) {
    BuildOrblings();
    ExploreAll();
    auto bb3 = handler->GetRegionByKey("BB-3");
    // Both orblings on BB-3 depend on this one flag: the small one by its region and the capital
    // because it stands there. A single false condition is enough to deactivate the capital's
    // object.
    bb3->SetExplored(false);
    EXPECT_FALSE(Condition(Small("BB-3"), BallActiveCondition::EXPLORED_VIEW));
    EXPECT_FALSE(Condition(Capital("BB"), BallActiveCondition::EXPLORED_VIEW));
    EXPECT_FALSE(Capital("BB")->gameObject()->ActiveSelf());
    // The way back goes through the handler, with the region key and the country key, and must
    // restore both conditions.
    handler->Explore("BB-3", "BB");
    EXPECT_TRUE(Condition(Small("BB-3"), BallActiveCondition::EXPLORED_VIEW));
    EXPECT_TRUE(Condition(Capital("BB"), BallActiveCondition::EXPLORED_VIEW));
}

TEST_F(Orblings, ConditionsReachOnlyTheirKeysAndAllFourDecide) {
    BuildOrblings();
    ExploreAll();
    // "Regions" shows both kinds. Together with ExploreAll it makes AA-2 active to begin with, so
    // the later changes can be put down to NOT_BATTLE alone.
    view->CameraStateChanged("Regions");
    EXPECT_TRUE(Small("AA-2")->gameObject()->ActiveSelf());
    orblings->SetActiveBall("AA-2", BallActiveCondition::NOT_BATTLE, false);
    EXPECT_FALSE(Small("AA-2")->gameObject()->ActiveSelf());
    EXPECT_TRUE(Small("BB-1")->gameObject()->ActiveSelf());
    // "AA" is a country key, so it reaches the capital and leaves the small orbling on AA-1 as it
    // was, although that key starts with the same letters.
    orblings->SetActiveBall("AA", BallActiveCondition::NOT_BATTLE, false);
    EXPECT_FALSE(Condition(Capital("AA"), BallActiveCondition::NOT_BATTLE));
    EXPECT_TRUE(Condition(Small("AA-1"), BallActiveCondition::NOT_BATTLE));
    // The form without a key sets the condition on the whole table and so undoes the single change
    // to AA-2.
    orblings->SetActiveBalls(BallActiveCondition::NOT_BATTLE, true);
    EXPECT_TRUE(Small("AA-2")->gameObject()->ActiveSelf());
    orblings->SetActiveBall("nowhere", BallActiveCondition::NOT_BATTLE, false);  // ignored
}

// A disabled handler leaves both tables empty, and lookups with otherwise valid keys answer null,
// so callers have to cope with a missing orbling.
TEST_F(Orblings, DisabledMakesNoOrblings) {
    BuildOrblings(false);
    EXPECT_TRUE(orblings->SmallOrblings().empty());
    EXPECT_TRUE(orblings->CapitalOrblings().empty());
    EXPECT_EQ(orblings->GetRegionBallTransform("AA-1"), nullptr);
    EXPECT_EQ(orblings->GetCapitalBallTransform("AA"), nullptr);
}

TEST_F(Orblings, ACapitalsRendererGetsTheFlagOnItsOwnMaterial) {
    BuildOrblings();
    auto* mesh = dynamic_cast<Engine::MeshRenderer*>(orblings->BallRenderer("AA_CAPITAL"));
    ASSERT_NE(mesh, nullptr);
    auto before = mesh->SharedMaterial();
    auto bbMaterial = dynamic_cast<Engine::MeshRenderer*>(orblings->BallRenderer("BB_CAPITAL"))->SharedMaterial();
    EXPECT_NE(before, bbMaterial);  // one copy per country
    // The flag is changed on the country first and the repaint then reads it from there. The width
    // of 4 checked below is that of the texture FlagOf makes.
    handler->ChangeCountryFlag("AA", FlagOf(200));
    orblings->RepaintOrblings(*handler->GetCountry("AA"));
    // The repaint has to give the renderer another material and not write into the one it had: the
    // new one carries _MainTex, while the material kept in before still has none.
    ASSERT_NE(mesh->SharedMaterial()->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(mesh->SharedMaterial()->GetTexture("_MainTex")->Width(), 4);
    EXPECT_EQ(before->GetTexture("_MainTex"), nullptr);  // the country's copy keeps its flag
    EXPECT_EQ(SmallFlag("AA-2")->GetSprite(), handler->GetCountry("AA")->Flag());
}

// A camera field of view with the local scales expected for a small orbling and a capital.
struct ScaleCase {
    float fov, small, capital;
};
class OrblingScales : public Orblings, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(OrblingScales, FollowTheFieldOfView) {
    Engine::Camera* cam = nullptr;
    // The camera is created inside the build step and given to the view there, so that it is known
    // before the first Update.
    BuildOrblings(true, [&] {
        cam = systemsObject->AddComponent<Engine::Camera>();
        cam->SetFieldOfView(GetParam().fov);
        view->SetCamera(cam);
    });
    ShowAll();
    // No time passes in this step, so the sizes must come from the field of view alone and not
    // from an animation over time.
    view->Update(0.0f, *planet);
    EXPECT_NEAR(Small("AA-2")->transform().LocalScale().x, GetParam().small, 1e-5f);
    EXPECT_NEAR(Capital("AA")->transform().LocalScale().x, GetParam().capital, 1e-5f);
}
// Both small sizes are 0.002 times the field of view: 60 gives 0.12 and 5 gives 0.01. The capital
// does not shrink in proportion, since 0.1 at 60 would come to about 0.0083 at 5, where 0.02 is
// expected.
INSTANTIATE_TEST_SUITE_P(Fov, OrblingScales, ::testing::Values(ScaleCase{60, 0.12f, 0.1f}, ScaleCase{5, 0.01f, 0.02f}));

TEST_F(Orblings, TheFirstBandShowsItsKindsAndSwitchingOffHidesAll) {
    BuildOrblings();
    // Until a band has been reported no small orbling passes the zoom condition.
    for (auto& [k, b] : orblings->SmallOrblings()) EXPECT_FALSE(Condition(b, BallActiveCondition::ZOOM_VIEW)) << k;
    view->CameraStateChanged("Countries");  // the first band counts
    EXPECT_TRUE(Condition(Capital("AA"), BallActiveCondition::ZOOM_VIEW));
    EXPECT_FALSE(Condition(Small("AA-2"), BallActiveCondition::ZOOM_VIEW));
    view->CameraStateChanged("Close");
    EXPECT_FALSE(Condition(Capital("AA"), BallActiveCondition::ZOOM_VIEW));
    EXPECT_TRUE(Condition(Small("AA-2"), BallActiveCondition::ZOOM_VIEW));
    // Exploring comes first so that the checks on ActiveSelf tell something about the view. With
    // unexplored regions the orblings would be inactive whatever the view did.
    ExploreAll();
    view->SetEnabled(false);
    for (auto& [k, b] : orblings->SmallOrblings()) EXPECT_FALSE(b->gameObject()->ActiveSelf()) << k;
    // Switching on again brings back the last band, "Close", without a new CameraStateChanged:
    // small orblings show and capitals stay hidden.
    view->SetEnabled(true);
    EXPECT_TRUE(Small("AA-2")->gameObject()->ActiveSelf());
    EXPECT_FALSE(Capital("AA")->gameObject()->ActiveSelf());
}

TEST_F(Orblings, EmotesPickOneToFiveAndNeverThePlayersCapital) {
    BuildOrblings();
    // The player's country is set before the first Update, because one emote on AA before that
    // would already break the count of zero.
    handler->SetPlayerCountry(handler->GetCountry("AA"));
    ShowAll();
    // The fixed seed makes the run repeatable. 200 steps of 4 seconds give 800 seconds, long
    // enough for the two other capitals to go through all five numbers.
    view->SetRandomSeed(7);
    for (int i = 0; i < 200; ++i) view->Update(4.0f, *planet);
    // The true also finds an animator on an inactive child, so the test does not depend on the
    // capital being visible.
    auto* mine = Capital("AA")->gameObject()->GetComponentInChildren<Engine::Animator>(true);
    EXPECT_EQ(mine->CountOf(Engine::AnimatorCall::Kind::SetTrigger, "Emote"), 0);
    std::set<int> seen;
    int emotes = 0;
    for (const char* key : {"BB", "CC"}) {
        auto* animator = Capital(key)->gameObject()->GetComponentInChildren<Engine::Animator>(true);
        emotes += animator->CountOf(Engine::AnimatorCall::Kind::SetTrigger, "Emote");
        for (const auto& call : animator->Calls())
            if (call.kind == Engine::AnimatorCall::Kind::SetInteger) seen.insert(int(call.value));
    }
    EXPECT_GT(emotes, 0);
    // Comparing whole sets checks both directions: each number from 1 to 5 was picked, and no 0 or
    // 6 ever was.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(Orblings, ShellsFollowTheFirstVisibleOrblingsAndTheRestWaitFarAway) {
    // The pool is made smaller than the six regions, so there are more visible orblings than
    // shells to give out.
    BuildOrblings(true, [&] { shells->SetBallsCount(4); });
    ShowAll();
    shells->Update(0.0f, *planet);
    const auto& pool = shells->Shells();
    ASSERT_EQ(pool.size(), 4u);
    // The keys are copied because switching borders off below changes the list of active chunks.
    std::vector<std::string> keys;
    for (auto* chunk : chunks->ActiveChunks()) keys.push_back(chunk->Border->Key());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pool[i]->REGION_KEY, keys[i]);
        EXPECT_EQ(pool[i]->transform().LocalPosition(), Small(keys[i])->transform().LocalPosition());
    }
    // Leaves the first two chunks active. Shells 0 and 1 keep their regions, and shells 2 and 3
    // have nothing to follow and must be parked.
    for (size_t i = 2; i < keys.size(); ++i) Border(keys[i])->SetActive(false);
    shells->Update(0.0f, *planet);
    EXPECT_EQ(pool[1]->REGION_KEY, keys[1]);
    for (size_t i = 2; i < 4; ++i) EXPECT_EQ(pool[i]->transform().LocalPosition(), glm::vec3(0, 100, 0)) << i;
}

TEST_F(Orblings, ACastAtARegionMiddleHitsItsBorderNotAShell) {
    // A shell of radius 0.5 is ten times as wide as the cast, so the ray can hardly miss it if the
    // shell layer is among those asked for.
    BuildOrblings(true, [&] { shells->SetShellRadius(0.5f); });
    ShowAll();
    shells->Update(0.0f, *planet);
    auto hit = Engine::Physics::SphereCast(RayOnto(3), 0.05f, 40.0f, TQ::Gameplay::CameraSystem::CameraRaycastComponent::DefaultRaycastLayers);
    ASSERT_TRUE(hit.has_value());
    // The default layers must leave the shells out. Otherwise a cast meant to pick a region would
    // stop at the shell in front of it.
    EXPECT_EQ(hit->collider->gameObject()->GetComponent<OrblingShell>(), nullptr);
    EXPECT_NE(hit->collider->gameObject()->GetComponentInParent<CountryBorderGroup>(), nullptr);
    // The shells are there for a cast that asks for their layer.
    auto shellHit = Engine::Physics::SphereCast(RayOnto(3), 0.05f, 40.0f, 1u << OrblingShellHandler::ShellLayer);
    ASSERT_TRUE(shellHit.has_value());
    EXPECT_EQ(shellHit->collider->gameObject()->GetComponent<OrblingShell>()->REGION_KEY, "BB-2");
}

TEST_F(Orblings, ANewHatReplacesEveryEarlierOneAndAFaceReportsTheChange) {
    std::filesystem::create_directory(root.Path() / "Hats");
    // A template with a name and no components is enough here, as the test just counts the hat
    // objects.
    std::ofstream(root.Path() / "Hats/Cap.json") << R"({ "name": "Cap", "components": [] })";
    OrblingAttributeHandler* dresser = nullptr;
    BuildOrblings(true, [&] { dresser = planet->Add(std::make_shared<OrblingAttributeHandler>()); });
    std::vector<std::string> changed;
    // Notes the object's name and the key of each change, so the order and number of reports can
    // be compared in one go.
    dresser->OnOrblingAttributeChanged() += [&](SphereObject* o, const std::string& key) { changed.push_back(o->gameObject()->Name() + " " + key); };
    Engine::GameObject* anchor = dresser->HatParent("BB");
    ASSERT_NE(anchor, nullptr);
    // A stray second hat, as two quick changes could leave.
    runtime.CreateObject("HAT", anchor);
    dresser->SetHatToCapitalBall({"Hats/Cap"}, "BB");
    int hats = 0;
    // Destroyed children are left out of the count, since a removed hat may still be listed under
    // the anchor for a while.
    for (auto* child : anchor->Children()) hats += child->Name() == "HAT" && !child->IsDestroyed();
    EXPECT_EQ(hats, 1);
    dresser->SetHatToCapitalBall({}, "BB");  // no hat: only taken off
    hats = 0;
    for (auto* child : anchor->Children()) hats += child->Name() == "HAT" && !child->IsDestroyed();
    EXPECT_EQ(hats, 0);
    dresser->SetFaceToCapitalBall(FlagOf(30), "BB");
    // The face is a child named "Face" under the same anchor as the hat.
    auto* face = anchor->FindChild("Face")->GetComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(face->GetSprite()->Name(), "flag30");
    // Three reports: hat put on, hat taken off and face changed. Taking a hat off counts as a
    // change too.
    EXPECT_EQ(changed, (std::vector<std::string>{"BB_CAPITAL BB", "BB_CAPITAL BB", "BB_CAPITAL BB"}));
    // A capital without a face child changes nothing and says nothing.
    runtime.DestroyImmediate(dresser->HatParent("CC")->FindChild("Face"));
    dresser->SetFaceToCapitalBall(FlagOf(30), "CC");
    EXPECT_EQ(changed.size(), 3u);
}

namespace {

// Keeps the last values given to the panel, so a test can tell a shown panel from one that has
// merely been filled in.
struct RecordingPanel : TQ::Gameplay::Services::ICountryPanel {
    bool shown = false;
    std::string title, owner;
    void SetShown(bool on) override { shown = on; }
    void SetCountryInfo(const std::string& t, const std::string& o) override {
        title = t;
        owner = o;
    }
};
// Stores the two handlers it receives, which lets a test call closed() as if the user had
// dismissed the pop-up.
struct RecordingPopUp : TQ::Gameplay::Services::ILastCountryPopUP {
    bool visible = false;
    std::string name;
    std::function<void()> clicked, closed;
    void SetName(const std::string& n) override { name = n; }
    void SetVisible(bool on) override { visible = on; }
    void SetScreenPosition(const glm::vec2&) override {}
    void SetHandlers(std::function<void()> c, std::function<void()> x) override {
        clicked = std::move(c);
        closed = std::move(x);
    }
};

}  // namespace

// Adds a CountryView with recording views to the orbling planet. The view receives the addresses
// of panel and popUp, so these are members and outlive the test body.
class CountryViews : public Orblings {
protected:
    void BuildView() {
        BuildOrblings(true, [&] {
            auto v = std::make_shared<CountryView>();
            v->SetViews(&panel, &popUp);
            v->SetPanelBand("Regions");
            v->SetCapitalSymbol("<sprite=5>");
            countryView = planet->Add(v);
        });
        // Selecting an unexplored region opens nothing, so all regions are explored up front and a
        // test takes the flag back where it needs to.
        ExploreAll();
    }
    // Hands over the region with its present owner, looked up at the time of the call, so it stays
    // right after a conquest.
    void Select(const std::string& key) {
        auto r = handler->GetRegionByKey(key);
        countryView->RegionSelected(handler->GetCountryByRegion(r), r);
    }
    RecordingPanel panel;
    RecordingPopUp popUp;
    CountryView* countryView = nullptr;
};

TEST_F(CountryViews, ThePanelShowsInItsBandAndThePopUpElsewhereWhileTheOrblingIsInView) {
    BuildView();
    countryView->StateChanged("Regions");
    Select("BB-2");
    EXPECT_TRUE(panel.shown);
    EXPECT_EQ(panel.owner, handler->GetCountry("BB")->Name());
    // BB-2's chunk is in view, so the band alone is what keeps the pop-up hidden in the next
    // check.
    Border("BB-2")->SetActive(true);
    countryView->Update(0.0f, *planet);
    EXPECT_FALSE(popUp.visible);
    countryView->StateChanged("Countries");
    EXPECT_FALSE(panel.shown);
    // A change of band closes the panel at once, but the pop-up appears with the next Update,
    // which is where its visibility is worked out.
    countryView->Update(0.0f, *planet);
    EXPECT_TRUE(popUp.visible);
    EXPECT_EQ(popUp.name, handler->GetCountry("BB")->Name());
    Border("BB-2")->SetActive(false);  // the orbling's chunk leaves the view
    countryView->Update(0.0f, *planet);
    EXPECT_FALSE(popUp.visible);
    // Closing drops the selection itself. The chunk then returns to view, and the pop-up must
    // still stay away.
    popUp.closed();
    Border("BB-2")->SetActive(true);
    countryView->Update(0.0f, *planet);
    EXPECT_FALSE(popUp.visible);  // forgotten
}

TEST_F(CountryViews, AnUnexploredRegionOpensNothingAndThePlayersCapitalCarriesTheMark) {
    BuildView();
    countryView->StateChanged("Regions");
    handler->GetRegionByKey("BB-1")->SetExplored(false);
    Select("BB-1");
    EXPECT_FALSE(panel.shown);
    EXPECT_TRUE(panel.title.empty());
    // The mark needs both the player's country and its capital region: BB-3 gets the symbol and a
    // space before its name, while BB-2, also the player's, gets the bare name.
    countryView->SetPlayerCountry(handler->GetCountry("BB"));
    Select("BB-3");
    EXPECT_EQ(panel.title, "<sprite=5> " + handler->GetRegionByKey("BB-3")->Name());
    Select("BB-2");
    EXPECT_EQ(panel.title, handler->GetRegionByKey("BB-2")->Name());
    countryView->SetEnabled(false);
    // Cleared first, because the title left by BB-2 would otherwise hide whether the disabled view
    // had written anything.
    panel.title.clear();
    Select("BB-3");
    EXPECT_TRUE(panel.title.empty());
}

TEST_F(Orblings, TheCapitalsAnimatorPlaysEveryEmoteAndTheHitClip) {
    BuildOrblings();
    ShowAll();
    auto* animator = Capital("BB")->gameObject()->GetComponentInChildren<Engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    for (int emotion = 1; emotion <= 5; ++emotion) {
        animator->SetInteger("Emotion", emotion);
        animator->SetTrigger("Emote");
        // One short step lets the animator take the trigger and enter the clip that belongs to the
        // number.
        animator->Advance(0.05f);
        EXPECT_EQ(animator->CurrentClip(), "Emote" + std::to_string(emotion));
        // Gives the clip at most 40 steps of 0.05, that is 2 seconds, to return to Idle by itself.
        // The bound keeps a clip that does not end from hanging the test.
        for (int i = 0; i < 40 && animator->CurrentClip() != "Idle"; ++i) animator->Advance(0.05f);
        EXPECT_EQ(animator->CurrentClip(), "Idle") << emotion;
    }
    // The hit clip's events reach the sound invoker on the same body.
    ASSERT_NE(animator->gameObject()->GetComponent<OrblingSoundInvoker>(), nullptr);
    animator->SetBool("Hit", true);
    animator->Advance(0.05f);
    EXPECT_EQ(animator->CurrentClip(), "Hit");
    animator->SetBool("Hit", false);
    // Hit is a switch and not a trigger, so it is released first. The clip then has up to 1 second
    // to end in Idle.
    for (int i = 0; i < 20 && animator->CurrentClip() == "Hit"; ++i) animator->Advance(0.05f);
    EXPECT_EQ(animator->CurrentClip(), "Idle");
}
