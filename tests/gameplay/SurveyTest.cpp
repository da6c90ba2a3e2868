// Inspection on the test planet: BB (three regions, capital BB-3 at longitude 60) is the
// player's; AA-1 stands 120 degrees of arc from the capital. Prices use StartCost 5,
// InspectedMultiplier 1, DistanceMultiplier 5 and the fixture's "costmult", 2.5 at the first day.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "framework/GameStateSystem/GameStateGraph.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/TimeAction/TimeActionHandler.h"
#include "gameplay/Controllers/Survey/SurveySettings.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "gameplay/Controllers/Survey/SurveyVisual.h"
#include "engine/core/TypeReflection.h"

namespace GameplayTest {
namespace {

using Game::SaveSystem::Core::SaveManager;
using TQ::Gameplay::TimeActions::TimeActionHandler;

// Sets up the inspection system with its price settings, a broker that grants each ad, and a
// record of requests. Tests choose whether a state handler exists, which decides between timed and
// immediate inspection.
class Inspection : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Only stored here and run later by the build, so withStates has to be set before Build().
        // It runs again for the build after a Restart(), which points the members at the new
        // components.
        beforeInit = [this] {
            if (withStates) {
                auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
                graph->Read(Engine::Json::parse(R"({"_current": "Idle", "nodes": [{"name": "Idle"}, {"name": "Menu"}]})"));
                states = Add<TQ::GameStates::GameStateHandler>();
                states->SetStateGraph(graph);
            }
            timeActions = Add<TimeActionHandler>();
            inspection = Add<InspectionSystem>();
            inspection->SetSettings(std::make_shared<InspectionSettings>());
            // Inspections take time in the Idle state alone. Without a state handler there is no
            // such state, and the region is explored at once.
            inspection->SetTimeActionStates({"Idle"});
            // Degrees of arc per second: the 120 degrees to AA-1 take 12 seconds.
            inspection->SetInspectionSpeed(10.0f);
            visual = Add<InspectionVisual>();
            visual->SetCutsceneType(TQ::Gameplay::Services::CutsceneType::ANIMATION);
            // Grants the reward inside the request, so the payment is complete when Inspect
            // returns and no frames have to run for it.
            inspection->OnRewardADRequest() += [](const LumeGames::LumeAds::AdRequestPtr& request) { request->OnReward.Invoke(); };
            inspection->OnRegionInspectRequested += [this](const auto&, const auto& region, float speed) {
                // Stores the region and the whole-number speed, for example "AA-1 10" for a timed
                // inspection and "AA-1 0" for an immediate one.
                requests.push_back(region->Key() + " " + std::to_string(int(speed)));
            };
        };
    }

    // Offers the region as a tap on it does, then pays with the (always rewarded) ad.
    void InspectByAd(const std::string& country, const std::string& region) {
        countryHandler->SelectCountryAndRegion(country, region);
        inspection->Inspect(true);
    }

    bool withStates = false;
    TQ::GameStates::GameStateHandler* states = nullptr;
    TimeActionHandler* timeActions = nullptr;
    InspectionSystem* inspection = nullptr;
    InspectionVisual* visual = nullptr;
    std::vector<std::string> requests;
};

TEST_F(Inspection, PriceGrowsWithTheArcAndWithEveryInspection) {
    Build();
    EXPECT_FLOAT_EQ(inspection->CalculateCost(0.0f), 0.0f);  // no player country yet
    Approve("BB");
    // Counted after the approval explored BB's three regions: a = 1.
    EXPECT_EQ(inspection->InspectedRegions(), 3);
    // 5 + distance * 5 * 2.5, distance 0.1 at no arc and 1 at half the globe.
    EXPECT_FLOAT_EQ(inspection->CalculateCost(0.0f), 6.25f);
    EXPECT_FLOAT_EQ(inspection->CalculateCost(180.0f), 17.5f);
    // One inspection: the distance term grows fourfold.
    InspectByAd("AA", "AA-1");
    // StartCost stays outside the growth. At no arc 5 + 1.25 * 4 = 10, and at half the globe 5 +
    // 12.5 * 4 = 55.
    EXPECT_FLOAT_EQ(inspection->CalculateCost(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(inspection->CalculateCost(180.0f), 55.0f);
}

TEST_F(Inspection, APlayerCountryOfASavedGamePricesAsOnTheFirstDay) {
    Build();
    Approve("BB");
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    // Without a country the price would be 0, so this stops the test where the cause is clear,
    // before the price is compared.
    ASSERT_NE(player->PlayerCountry(), nullptr);
    // The regions explored in the saved game do not raise the price: it is 6.25 again, as right
    // after the first approval.
    EXPECT_FLOAT_EQ(inspection->CalculateCost(0.0f), 6.25f);
}

TEST_F(Inspection, SelectingAnUnexploredRegionOffersItAtItsPrice) {
    Build();
    Approve("BB");
    std::vector<float> offers;
    int hidden = 0;
    inspection->OnRegionToInspectSelected += [&](SphereObject*, const TQ::Gameplay::Base::BigNumber& price) { offers.push_back(price.Number()); };
    inspection->OnRegionToInspectDeselected += [&] { ++hidden; };
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    // Guards the access to offers[0]. The price below works out as 14400 / 32400 * 0.9 + 0.1 =
    // 0.5, and 5 + 0.5 * 5 * 2.5 = 11.25.
    ASSERT_EQ(offers.size(), 1u);
    // 120 degrees: 5 + (120^2 / 32400 * 0.9 + 0.1) * 5 * 2.5.
    EXPECT_NEAR(offers[0], 5.0 + (14400.0 / 32400.0 * 0.9 + 0.1) * 5.0 * 2.5, 1e-4);
    // Earlier steps may already have raised the event, so the test counts from here and expects
    // one more.
    const int before = hidden;
    countryHandler->Deselect();
    EXPECT_EQ(hidden, before + 1);
    // The player's own (explored) region offers nothing.
    countryHandler->SelectCountryAndRegion("BB", "BB-1");
    EXPECT_EQ(offers.size(), 1u);
}

TEST_F(Inspection, OutsideTheTimedStatesTheRegionIsExploredAtOnce) {
    Build();  // no state handler: the current state is none of the timed ones
    Approve("BB");
    presentation->calls.clear();
    InspectByAd("AA", "AA-1");
    EXPECT_TRUE(Region("AA-1")->Explored());
    EXPECT_EQ(requests, (std::vector<std::string>{"AA-1 0"}));
    // The bus: explored first, then the request, its speed not passed on.
    std::vector<std::string> inspectionCodes;
    // Matches codes that begin with the prefix and keeps their order. An unexpected
    // "region_inspecting" would be caught as well.
    for (const auto& c : codes)
        if (c.rfind("region_inspect", 0) == 0) inspectionCodes.push_back(c);
    EXPECT_EQ(inspectionCodes, (std::vector<std::string>{"region_inspected", "region_inspect_requested"}));
    EXPECT_EQ(statistics->Count("region_inspected"), 1);
    EXPECT_TRUE(cutscenes->calls.empty());
    EXPECT_TRUE(inspection->Inspections().empty());
}

TEST_F(Inspection, ATimedInspectionLastsArcOverSpeedAndSurvivesARestart) {
    withStates = true;
    Build();
    ASSERT_EQ(states->CurrentState(), "Idle");
    Approve("BB");
    presentation->calls.clear();
    InspectByAd("AA", "AA-1");
    EXPECT_EQ(requests, (std::vector<std::string>{"AA-1 10"}));
    EXPECT_FALSE(Region("AA-1")->Explored());
    ASSERT_EQ(inspection->Inspections().size(), 1u);
    // The line cut-scene runs alongside play, with its six arguments.
    EXPECT_EQ(cutscenes->calls, std::vector<std::string>{"StartCutscene  1 6"});
    ASSERT_NE(timeActions->ActionsOf(InspectionSystem::ActionType), nullptr);
    // The arc divided by the speed: 120 / 10 = 12 seconds. The tolerance allows for rounding in
    // the arc calculation.
    EXPECT_NEAR(timeActions->ActionsOf(InspectionSystem::ActionType)->front()->StartTime(), 12.0f, 1e-3f);

    Frames(24);  // 6 s, then saved and restarted
    Saves().SaveCacheToDisk();
    Restart();
    // Forgets what the first run reported, so the "region_inspected" found at the end must come
    // from the continued inspection.
    codes.clear();
    requests.clear();
    Build();
    ASSERT_EQ(inspection->Inspections().size(), 1u);
    EXPECT_TRUE(inspection->IsInspecting("AA-1"));
    // A frame is a quarter of a second: 22 frames add 5.5 s to the 6 s before the restart. Three
    // more reach 12.25 s and pass the 12 s mark. Had the timer begun anew, the region would still
    // be unexplored then.
    Frames(22);  // 11.5 s in all
    EXPECT_FALSE(Region("AA-1")->Explored());
    Frames(3);
    EXPECT_TRUE(Region("AA-1")->Explored());
    EXPECT_TRUE(inspection->Inspections().empty());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "region_inspected"), codes.end());
}

TEST_F(Inspection, ARegionBeingInspectedAnswersAndIsDeselected) {
    withStates = true;
    Build();
    Approve("BB");
    InspectByAd("AA", "AA-1");
    int offers = 0;
    inspection->OnRegionToInspectSelected += [&](SphereObject*, const TQ::Gameplay::Base::BigNumber&) { ++offers; };
    // Cleared after the inspection has begun, so the exact comparison below covers the second
    // selection alone.
    codes.clear();
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(codes, (std::vector<std::string>{"region_inspecting"}));
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
}

TEST_F(Inspection, AnAdWithoutABrokerAndAPaymentWithoutAnOfferDoNothing) {
    Build();
    Approve("BB");
    // Removes the handler from SetUp that grants the reward. The request is then answered by
    // nobody, so the region stays unexplored and no inspection is requested.
    inspection->OnRewardADRequest().Clear();
    InspectByAd("AA", "AA-1");
    EXPECT_FALSE(Region("AA-1")->Explored());
    EXPECT_TRUE(requests.empty());
}

}  // namespace
}  // namespace GameplayTest

#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "gameplay/Controllers/Survey/SurveyListView.h"
#include "screens/Survey/SurveyListPanel.h"
#include "screens/Survey/SurveyListPanelElement.h"

namespace GameplayTest {
namespace {

using TQ::UI::InspectionListPanel;

class InspectionList : public Inspection {
protected:
    void SetUp() override {
        Inspection::SetUp();
        withScreen = true;
        // Copies the base hook before replacing it. The new hook holds the copy by value; calling
        // beforeInit from inside itself would recurse without end.
        auto inner = beforeInit;
        beforeInit = [this, inner] {
            inner();
            // The game's own panel template, from the game's assets.
            const auto fixtureRoot = Engine::Assets::Root();
            // The asset root is global. It points at the game's assets just while the panel is
            // created, then goes back so that the rest of the build reads the fixture's own.
            Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
            Engine::GameObject* root = runtime->Instantiate("UI/Panels/SurveyListPanel", runtime->Find("UI", true));
            Engine::Assets::SetRoot(fixtureRoot);
            // Stays null when the template could not be created, so a test checks panel before
            // using it.
            panel = root ? root->GetComponent<InspectionListPanel>() : nullptr;
            list = Add<InspectionListView>();
        };
    }
    // Sorted, so the comparisons do not depend on the order in which the panel lists its rows.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& row : panel->CurrentInspectionData()) keys.push_back(row.RegionKey);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // Returns void because ASSERT_NE leaves the function with a plain return. The click handler is
    // invoked directly, without going through pointer input.
    void Press(const std::string& button) {
        auto* object = runtime->Find("UI/InspectionListPanel/Modes/" + button, true);
        ASSERT_NE(object, nullptr);
        object->GetComponent<Engine::Button>()->onClick.Invoke();
    }
    bool Shown() const { return panel->gameObject()->ActiveSelf(); }
    InspectionListPanel* panel = nullptr;
    InspectionListView* list = nullptr;
};

TEST_F(InspectionList, ListsThePlayersRegionsAndTheExploredRegionsOfOthers) {
    Build();
    ASSERT_NE(panel, nullptr);
    countryHandler->Explore("CC-1", "CC");
    Approve("BB");
    Press("Player");
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(panel->IsPlayerMode());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"BB-1", "BB-2", "BB-3"}));
    Press("Inspection");
    EXPECT_FALSE(panel->IsPlayerMode());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"CC-1"}));
    // An inspection adds its region to the inspection list.
    InspectByAd("AA", "AA-1");
    // Pressed again so that the list is read after the inspection. This fixture leaves withStates
    // off, so AA-1 was explored at once and is already due to appear.
    Press("Inspection");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"AA-1", "CC-1"}));
    // A row tap selects its region and closes the list.
    TQ::UI::InspectionListPanelElement* row = nullptr;
    for (auto* element : panel->Elements())
        if (element->gameObject()->ActiveSelf() && panel->CurrentInspectionData()[element->Id()].RegionKey == "CC-1") row = element;
    // The search above tests for an active row before using its Id as an index, so a hidden row
    // cannot index into the current data. If CC-1 has no visible row, the test stops here.
    ASSERT_NE(row, nullptr);
    row->Click();
    ASSERT_NE(countryHandler->SelectedRegion(), nullptr);
    EXPECT_EQ(countryHandler->SelectedRegion()->Key(), "CC-1");
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace GameplayTest
