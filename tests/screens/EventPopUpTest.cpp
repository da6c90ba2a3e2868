// Gameplay event pop-ups on the gameplay tests' planet with the shipped label template: the
// kinds answer their codes, a label follows its orbling's pivot and ends with its time or
// with its orbling.
#include "../gameplay/GameplayFixture.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Services/CollectableRewardServices.h"
#include "screens/EventPopUps/EventPopUpPanel.h"
#include "screens/EventPopUps/GameplayEventPopUpSystem.h"
#include "screens/EventPopUps/GameplayEventPopUps.h"
#include "world/Countries/Unit.h"

using namespace GameplayTest;

namespace {

using TQ::UI::EventPopUpPanel;
using TQ::UI::GameplayEventPopUpSystem;

// A pickup as the pop-up reads it.
class TestPickup : public Engine::Object, public TQ::Gameplay::Services::ICollectableResources {
public:
    std::vector<std::string> texts;
    std::vector<std::string> ResourceTexts() const override { return texts; }
};

// Builds the planet from the gameplay fixtures but the labels from the shipped assets, so the
// asset root changes halfway through SetUp. Tests raise events on the bus, advance time with
// Frames or Step, and read the resulting entries from the system's list.
class EventPopUps : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        Engine::Assets::SetRoot(planetRoot);
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        // The callback fills popUps and view, so neither may be used before Build has run.
        beforeInit = [this] {
            popUps = Add<GameplayEventPopUpSystem>();
            Add<TQ::UI::ArmyUpgradePopUp>();
            Add<TQ::UI::BuildingUpgradePopUp>();
            Add<TQ::UI::ChooseFactoryRegionPopUp>();
            Add<TQ::UI::CollectableInteractEvent>();
            Add<TQ::UI::RegionInBattlePopUp>();
            Add<TQ::UI::RegionInspectingPopUp>();
            Add<TQ::UI::ThisIsYourRegionPopUp>();
            auto* canvas = runtime->CreateObject("Canvas");
            canvas->AddComponent<Engine::RectTransform>();
            canvas->AddComponent<Engine::Canvas>();
            auto* parent = runtime->CreateObject("PopUps", canvas)->AddComponent<Engine::RectTransform>();
            // Anchors from 0 to 1 with no size delta stretch the parent over the whole canvas.
            parent->SetAnchorMin(glm::vec2(0));
            parent->SetAnchorMax(glm::vec2(1));
            parent->SetSizeDelta(glm::vec2(0));
            // The curve runs from 1 at age 0 to 2 at age 1; the scale test below reads its
            // expected value from it.
            popUps->SetParts(Engine::TemplateRef{"UI/Panels/EventPopUpPanel"}, parent, Engine::AnimationCurve::Linear(0, 1, 1, 2));
            auto* eye = runtime->CreateObject("Eye");
            eye->transform().SetPosition(glm::vec3(0, 0, -30));
            view = eye->AddComponent<Engine::Camera>();
            popUps->SetCamera(view);
        };
        Build();
        // The canvas as a running game has laid it out.
        Engine::Canvas::LayoutAll();
        // The label template and the texts are the game's own.
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        // Just these two regions get a ball. AA-2 is left out on purpose, as one test needs a
        // region without an orbling.
        for (const char* key : {"AA-1", "BB-1"}) {
            auto* ball = runtime->CreateObject(std::string("Ball ") + key);
            // The first letter of the key picks the place, so the two balls never share a position
            // and a label on the wrong ball would show.
            ball->transform().SetPosition(key[0] == 'A' ? glm::vec3(1, 2, -10) : glm::vec3(-3, 0, -10));
            orblings->balls[key] = ball->AddComponent<SphereObject>();
        }
    }
    void Raise(const std::string& code, TQ::Gameplay::Base::EventArgs args) { bus->OnEventTriggered.Invoke(code, args); }
    static std::shared_ptr<IUnit> MakeUnit(const std::string& key) { return std::make_shared<::Unit>(key); }
    // An index past the end throws from at() and fails the test instead of reading stray memory.
    std::string Text(size_t i) const { return popUps->PopUps().at(i).Panel.Get()->Text()->Text(); }
    // Frames of the game's runtime (the look-ups) and of the host.
    void Step(int count, float dt) {
        // Both loops get the same dt. Pop-ups age in Frames alone, so a test that skips Step sees
        // the life time pass while the label still holds its unresolved key.
        for (int i = 0; i < count; ++i) {
            runtime->Step(dt);
            Frames(1, dt);
        }
    }

    GameplayEventPopUpSystem* popUps = nullptr;
    Engine::Camera* view = nullptr;
};

}  // namespace

TEST_F(EventPopUps, AnUpgradeShowsPlusAndTheBuildingsGlyphForHalfASecond) {
    // The glyph is read before the event from the same dictionary, so the expected text follows
    // the fixture data instead of a fixed number.
    const auto glyph = countryHandler->Units().BuildingsDictionary().at("TOWN_HALL")->GlyphSprite();
    Raise("building_upgrade", TQ::Gameplay::Base::MakeEventArgs(std::string("TOWN_HALL"), MakeUnit("TOWN_HALL"), Region("AA-1")));
    ASSERT_EQ(popUps->PopUps().size(), 1u);
    EXPECT_EQ(Text(0), "+" + glyph);
    auto* pivot = popUps->PopUps()[0].Pivot.Get();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->Name(), "Pivot");
    EXPECT_EQ(pivot->Parent(), orblings->balls["AA-1"]->gameObject());
    EXPECT_EQ(pivot->transform().LocalPosition(), glm::vec3(0, 0, -3));
    // The weak reference is taken while the entry exists; once the list is empty there is no entry
    // left to reach the label through.
    Engine::WeakRef<Engine::GameObject> label(popUps->PopUps()[0].Panel.Get()->gameObject());
    // 0.5 s: 0.25 and 0.25 leave exactly 0, which is not below it.
    Frames(2, 0.25f);
    EXPECT_EQ(popUps->PopUps().size(), 1u);
    EXPECT_TRUE(label.Get());
    Frames(1, 0.01f);
    EXPECT_TRUE(popUps->PopUps().empty());
    EXPECT_FALSE(label.Get());
    // The pivot was a child of the ball, so a count of zero shows that it went together with the
    // label.
    EXPECT_EQ(orblings->balls["AA-1"]->gameObject()->ChildCount(), 0u);
}

TEST_F(EventPopUps, CodesAndArgumentsThatNoKindCanShowGiveNone) {
    Raise("building_upgrade", TQ::Gameplay::Base::MakeEventArgs(std::string("NOPE"), MakeUnit("NOPE"), Region("AA-1")));
    Raise("army_upgrade", TQ::Gameplay::Base::MakeEventArgs(std::string("NOPE"), MakeUnit("NOPE"), Region("AA-1")));
    Raise("unknown_code", TQ::Gameplay::Base::MakeEventArgs(Region("AA-1")));
    Raise("choose_factory", nullptr);
    // AA-2 has no orbling.
    Raise("choose_factory", TQ::Gameplay::Base::MakeEventArgs(Region("AA-2")));
    EXPECT_TRUE(popUps->PopUps().empty());
    // An event that cannot be shown must not leave a label object behind either, even though the
    // list is empty.
    EXPECT_EQ(runtime->Find("Canvas/PopUps", true)->ChildCount(), 0u);
}

TEST_F(EventPopUps, HintsAreLocalizedOrShownAsTheyAreAndLiveOneSecond) {
    struct Case {
        const char* code;
        std::string text;
        float forward;
    };
    // Three expected texts come from the shipped tables through the same look-up, while the battle
    // hint is a literal that has no key.
    const std::vector<Case> cases{
        {"choose_factory", Engine::Localization::GetLocalizedString("Text Localization", "[FactoryRegion]"), -1},
        {"this_your_region", Engine::Localization::GetLocalizedString("Text Localization", "[YourRegion]"), -1},
        {"region_inspecting", Engine::Localization::GetLocalizedString("Text Localization", "[RegionInspecting]"), -3},
        {"region_in_battle", "Region is in battle!", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A text still starting with a bracket would be the bare key, and comparing key with key
        // would then prove nothing.
        ASSERT_NE(c.text.front(), '[');
        Raise(c.code, TQ::Gameplay::Base::MakeEventArgs(Region("BB-1")));
        ASSERT_EQ(popUps->PopUps().size(), 1u);
        // Step is needed here for the look-up to land. It also uses 0.2 s of the life, so the 0.81
        // s below brings the age to 1.01 s, just past the end.
        Step(2, 0.1f);
        EXPECT_EQ(Text(0), c.text);
        // This stays the full span after 0.2 s have passed; it does not count down.
        EXPECT_EQ(popUps->PopUps()[0].StartLifeTime, 1.0f);
        EXPECT_EQ(popUps->PopUps()[0].Pivot.Get()->transform().LocalPosition(), glm::vec3(0, 0, c.forward));
        Frames(1, 0.81f);
        EXPECT_TRUE(popUps->PopUps().empty());
    }
}

TEST_F(EventPopUps, AMissingTextShowsItsKey) {
    // Raised before the root changes, because the label template is found in the shipped assets
    // alone; the text look-up is still pending at this point.
    Raise("this_your_region", TQ::Gameplay::Base::MakeEventArgs(Region("BB-1")));
    // The look-up lands in tables that lack the key.
    Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
    Engine::Localization::Reset();
    Step(2, 0.1f);
    EXPECT_EQ(Text(0), "[YourRegion]");
}

TEST_F(EventPopUps, TwoEventsInOneFrameGiveTwoPopUps) {
    Raise("choose_factory", TQ::Gameplay::Base::MakeEventArgs(Region("BB-1")));
    Raise("region_in_battle", TQ::Gameplay::Base::MakeEventArgs(Region("AA-1")));
    ASSERT_EQ(popUps->PopUps().size(), 2u);
    EXPECT_NE(popUps->PopUps()[0].Panel.Get(), popUps->PopUps()[1].Panel.Get());
    EXPECT_EQ(runtime->Find("Canvas/PopUps", true)->ChildCount(), 2u);
}

TEST_F(EventPopUps, APickupShowsOneLinePerResourceAtTheTap) {
    TestPickup pickup;
    pickup.texts = {"100<sprite=0>", "5<sprite=1>"};
    // The event carries the pickup as a plain Engine::Object pointer, so the pop-up has to find
    // the resource interface itself. The pickup is a local and outlives every use of that pointer.
    Engine::Object* object = &pickup;
    Raise("collectable_interact", TQ::Gameplay::Base::MakeEventArgs(object, std::string("Pickup"), glm::vec3(0.5f, 1, -9)));
    ASSERT_EQ(popUps->PopUps().size(), 1u);
    // Each resource gets its own plus sign and line break, the last one included.
    EXPECT_EQ(Text(0), "+100<sprite=0>\n+5<sprite=1>\n");
    auto* pivot = popUps->PopUps()[0].Pivot.Get();
    // A pickup has no orbling, so its pivot hangs on the planet at the tapped point.
    EXPECT_EQ(pivot->Parent(), planet->gameObject());
    EXPECT_EQ(pivot->transform().LocalPosition(), glm::vec3(0.5f, 1, -9));
}

TEST_F(EventPopUps, TheLabelSitsOnItsPivotsScreenPointWhileTheCameraTurnsAndScalesWithItsAge) {
    Raise("region_in_battle", TQ::Gameplay::Base::MakeEventArgs(Region("AA-1")));
    auto* label = popUps->PopUps()[0].Panel.Get();
    auto* pivot = popUps->PopUps()[0].Pivot.Get();
    // Compares the label's centre with the pivot projected through the camera, allowing two pixels
    // on each axis.
    auto onPivot = [&] {
        // The canvas lays out after the frame's updates.
        Engine::Canvas::LayoutAll();
        glm::vec3 p = view->WorldToScreenPoint(pivot->transform().Position());
        glm::vec2 centre = Engine::RectTransform::Of(label->gameObject())->ScreenCenter();
        EXPECT_NEAR(centre.x, p.x, 2.0f);
        EXPECT_NEAR(centre.y, p.y, 2.0f);
    };
    Frames(1, 0.25f);
    onPivot();
    // Linear 1..2 over the age: a quarter of the life gives 1.25.
    EXPECT_NEAR(label->transform().LocalScale().x, 1.25f, 1e-4f);
    // Moving the camera leaves the pivot where it is, so the label matches again only if its place
    // is computed anew each frame. The age is then 0.5 s, so label and pivot are still alive.
    view->transform().SetPosition(glm::vec3(4, -2, -28));
    view->transform().LookAt(glm::vec3(0, 0, -10));
    Frames(1, 0.25f);
    onPivot();
}

TEST_F(EventPopUps, AnOrblingDestroyedFirstTakesItsPopUpWithIt) {
    Raise("this_your_region", TQ::Gameplay::Base::MakeEventArgs(Region("AA-1")));
    Raise("choose_factory", TQ::Gameplay::Base::MakeEventArgs(Region("BB-1")));
    Engine::WeakRef<Engine::GameObject> label(popUps->PopUps()[0].Panel.Get()->gameObject());
    runtime->DestroyImmediate(orblings->balls["AA-1"]->gameObject());
    // The map holds plain pointers, so the entry must go along with the destroyed ball.
    orblings->balls.erase("AA-1");
    Frames(1, 0.1f);
    // Only 0.1 s of the one second has passed, so the first pop-up ended through its lost pivot
    // and not through its age.
    ASSERT_EQ(popUps->PopUps().size(), 1u);
    EXPECT_FALSE(label.Get());
    // The second pop-up has moved up to index 0. Its text is still the key because only Frames
    // ran, without Step.
    EXPECT_EQ(Text(0), "[FactoryRegion]");
}
