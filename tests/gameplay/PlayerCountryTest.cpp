/*
 * Runs the choice of the player's country from a first start, through approval, to later starts
 * that read it back from the save. Each test acts through the player object or the country
 * registry and then compares three views: the state of both, the ordered event list, and the calls
 * the presentation recorded. A later start is played by writing the save cache to disk, restarting
 * and building again, in that order.
 */
#include "GameplayFixture.h"

using namespace GameplayTest;
using Game::SaveSystem::Core::SaveManager;

namespace {

class Player : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        Build();
        Watch();
    }
    // Hears only events raised after this call. SetUp therefore calls it after Build for a fresh
    // game, while a test that wants the events of the start itself calls it from beforeInit.
    // Clearing the list first drops entries from an earlier run.
    void Watch() {
        order.clear();
        player->OnPlayerCountrySelected() += [this](auto c) { order.push_back("selected " + c->Key()); };
        player->OnPlayerCountryApproved += [this](auto c) { order.push_back("approved " + c->Key()); };
        // Transition keys are stored without a prefix, so "first_approve" and "load" stand bare
        // beside entries such as "selected BB".
        player->OnTransition() += [this](const std::string& key, const auto&) { order.push_back(key); };
    }
    // Matches the whole recorded text, arguments included, and ignores both the order and the
    // number of calls.
    bool Has(const std::string& call) const {
        return std::find(presentation->calls.begin(), presentation->calls.end(), call) != presentation->calls.end();
    }
    std::vector<std::string> order;
};

}  // namespace

TEST_F(Player, AFirstStartPutsThePlanetIntoCountrySelection) {
    EXPECT_TRUE(player->Selecting());
    EXPECT_EQ(player->PlayerCountry(), nullptr);
    EXPECT_EQ(countryHandler->PlayerCountry(), nullptr);
    EXPECT_EQ(player->PLAYER_START_REGIONS, 0);
    for (const char* call : {"SelectionType 1", "TargetZoomMultiplier 5", "PaintType 1", "SetActiveBalls 2 false", "CameraType 2", "CountryView false"})
        EXPECT_TRUE(Has(call)) << call;
}

TEST_F(Player, SelectingARegionOnThePlanetPicksItsCountryAndZoomsInTwoSteps) {
    std::vector<std::string> picked;
    player->OnCountrySelected += [&](auto c) { picked.push_back(c->Key()); };
    // Drops what the start recorded, so the exact comparison below holds only the calls this
    // selection causes.
    presentation->calls.clear();
    countryHandler->SelectCountryAndRegion("BB", "BB-2");  // as a tap on BB-2 does
    EXPECT_EQ(picked, (std::vector<std::string>{"BB"}));
    EXPECT_EQ(player->CurrentCountry()->Key(), "BB");
    // The whole list is compared, so order counts: the balls are switched off as a group before
    // BB's own is switched on, and the two zoom calls follow.
    EXPECT_EQ(presentation->calls, (std::vector<std::string>{"SetActiveBalls 2 false", "SetActiveBall BB 2 true", "Zoom 1 10", "Zoom 0.27 0"}));
    // The placeholder country cannot be chosen.
    player->SelectCountryByKey("UNDEFINED");
    EXPECT_EQ(player->CurrentCountry()->Key(), "BB");
}

TEST_F(Player, ApprovingMakesTheCountryThePlayersAndRaisesFirstApprove) {
    Approve("BB");
    auto bb = Country("BB");
    EXPECT_EQ(player->PlayerCountry(), bb);
    EXPECT_EQ(countryHandler->PlayerCountry(), bb);
    // The transition comes last, so its listeners run when selection and approval have already
    // been announced.
    EXPECT_EQ(order, (std::vector<std::string>{"selected BB", "approved BB", "first_approve"}));
    EXPECT_EQ(player->PLAYER_START_REGIONS, 3);
    // The three regions the country starts with do not count as new ones.
    EXPECT_EQ(player->PlayerNewRegions(), 0);
    auto capital = bb->Capital();
    // Stops the test here if the capital differs, because the loop below picks its expectations by
    // comparing each region with it.
    ASSERT_EQ(capital->Key(), "BB-3");
    for (const auto& region : bb->Regions()) {
        SCOPED_TRACE(region->Key());
        EXPECT_TRUE(region->Explored());
        for (auto& a : region->Armies()) EXPECT_EQ(a->Level(), 0);
        auto type = region->GetMetaData(RegionMetaData::Type);
        if (region == capital) {
            EXPECT_TRUE(RegionTypes::IsFactory(type));
            EXPECT_EQ(region->GetMetaData(RegionMetaData::Army), nullptr);
            // Relies on the town hall being the last entry in the capital's building list.
            auto& hall = region->Buildings().back();
            EXPECT_EQ(hall->Key(), "TOWN_HALL");
            EXPECT_EQ(hall->Level(), 1);
            EXPECT_EQ(hall->GetTransformData()->Position, capital->MiddlePosition());
        } else {
            EXPECT_TRUE(RegionTypes::IsEconomic(type));
            for (auto& b : region->Buildings()) EXPECT_EQ(b->Level(), 0);
        }
    }
    // These reverse what the first start set for selection, for example TargetZoomMultiplier from
    // 5 to 1 and CountryView from false to true.
    for (const char* call : {"PaintType 0", "SelectionType 0", "TargetZoomMultiplier 1", "CameraType 0", "ResetOffset", "CountryView true"})
        EXPECT_TRUE(Has(call)) << call;
    // Selection is over: a later tap picks nothing.
    player->SelectCountryByKey("CC");
    EXPECT_EQ(player->CurrentCountry()->Key(), "BB");
}

// The registry holds the one player country: every change the approval makes to the
// country's regions already sees it there.
TEST_F(Player, TheApprovalsRegionChangesSeeThePlayersCountryInTheRegistry) {
    std::vector<std::string> seen;
    countryHandler->OnRegionStatusChanged += [&](auto owner, auto region) {
        auto held = countryHandler->PlayerCountry();
        // A region counts as "player" only if the registry holds a country at that moment and it
        // is the owner passed with the event; an empty registry gives "none".
        seen.push_back(region->Key() + (held && held == owner ? " player" : " none"));
    };
    Approve("BB");
    // Without this check the loop would pass on an empty list, that is, if approval raised no
    // region change.
    ASSERT_FALSE(seen.empty());
    for (const auto& s : seen) EXPECT_NE(s.find(" player"), std::string::npos) << s;
}

TEST_F(Player, ALaterStartSetsTheSavedCountryUpAndRaisesLoad) {
    Approve("BB");
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    auto bb = Country("BB");
    EXPECT_EQ(player->PlayerCountry(), bb);
    EXPECT_EQ(countryHandler->PlayerCountry(), bb);
    EXPECT_FALSE(player->Selecting());
    EXPECT_EQ(player->PLAYER_START_REGIONS, 3);
    // This call belongs to the start that opens country selection, so its absence shows that the
    // saved country skipped that step.
    EXPECT_FALSE(Has("CameraType 2"));
    EXPECT_TRUE(Has("ShowPoint " + fmt::format("{:.2f} {:.2f} {:.2f} 0", bb->Capital()->MiddlePosition().x,
                                                 bb->Capital()->MiddlePosition().y, bb->Capital()->MiddlePosition().z)));
}

TEST_F(Player, ALaterStartRaisesSelectedThenLoadAndNeverApproved) {
    Approve("BB");
    Saves().SaveCacheToDisk();
    Restart();
    // The listeners must be in place before initialization, since the saved country is announced
    // during Build. The codes are cleared because the first run's approval would otherwise be
    // counted below.
    beforeInit = [this] {
        codes.clear();
        Watch();
    };
    Build();
    EXPECT_EQ(order, (std::vector<std::string>{"selected BB", "load"}));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "country_approve"), 0);
}

TEST_F(Player, ALaterStartGivesACapitalWithoutTownHallOne) {
    Approve("BB");
    auto capital = Country("BB")->Capital();
    auto& buildings = capital->Buildings();
    // Makes a save whose capital lacks both its hall and its type, so the next start has to supply
    // the two.
    std::erase_if(buildings, [](auto& b) { return b->Key() == "TOWN_HALL"; });
    capital->RemoveMetaData(RegionMetaData::Type);
    capital->TriggerChangeEvent();  // records the region for the save
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    capital = Country("BB")->Capital();
    int halls = 0;
    // Adds one for each hall at level 1, so a second such hall would make the sum 2 and fail the
    // test.
    for (auto& b : capital->Buildings()) halls += b->Key() == "TOWN_HALL" && b->Level() == 1;
    EXPECT_EQ(halls, 1);
    EXPECT_TRUE(RegionTypes::IsFactory(*capital));
}

TEST_F(Player, ASavedKeyThatNamesNoCountryLeadsToSelection) {
    // Writes the player record directly, because approving a real country could not store a key
    // that names none.
    Saves().Save("Player", PlayerSaveSubject::PlayerData{"ZZ"});
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ZZ"));
    EXPECT_TRUE(player->Selecting());
    EXPECT_EQ(player->PlayerCountry(), nullptr);
    // Selection must still work after the failed load, not merely be reported as open.
    Approve("CC");
    EXPECT_EQ(player->PlayerCountry()->Key(), "CC");
}
