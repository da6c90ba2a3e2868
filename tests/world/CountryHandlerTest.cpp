/*
 * Tests CountryHandler's lookups, selection, region transfers, random and nearest queries, and the
 * filters that gate selection. A recorder turns the handler's events into short strings, so that
 * most tests can compare both what was announced and in which order. Each test starts from a
 * freshly built planet, then acts through the handler or directly on a region. The filter tests
 * also ask the filter stack itself, without going through a selection.
 */
#include "PlanetFixture.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"

using namespace WorldTest;

namespace {

// Writes each event as its kind, country key and region key, with "-" for a null country, or for a
// null region in a territory event. The listeners capture this, so the recorder must stay in place
// while the handler can raise events.
struct Recorder {
    std::vector<std::string> events;
    void Attach(CountryHandler& h) {
        h.OnRegionSelected += [this](auto c, auto r, float angle) {
            events.push_back("selected " + c->Key() + " " + r->Key());
            lastAngle = angle;
        };
        h.OnRegionDeselected += [this](auto c, auto r) { events.push_back("deselected " + (c ? c->Key() : "-") + " " + r->Key()); };
        h.OnRegionTerritoryChanged += [this](auto c, auto r) {
            events.push_back("territory " + (c ? c->Key() : "-") + " " + (r ? r->Key() : "-"));
        };
        h.OnRegionStatusChanged += [this](auto c, auto r) { events.push_back("status " + (c ? c->Key() : "-") + " " + r->Key()); };
    }
    // Stays -1 until a selection is announced.
    float lastAngle = -1;
};

}  // namespace

class Handler : public PlanetFixture {
protected:
    void SetUp() override {
        PlanetFixture::SetUp();
        Build();
        // Attached after Build, so nothing raised while building shows up in the expected lists.
        rec.Attach(*handler);
    }
    Recorder rec;
};

TEST_F(Handler, IndexesLiveAndStartRegionsByKey) {
    auto r = handler->GetRegionByKey("BB-2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r, planet->Regions[3]);
    // An unknown region key gives null, while an unknown country key throws.
    EXPECT_EQ(handler->GetRegionByKey("nope"), nullptr);
    auto start = handler->GetStartRegionData("BB-2");
    ASSERT_TRUE(start);
    EXPECT_NE(start, r);
    EXPECT_EQ(start->ArmyPower(), 40);
    EXPECT_EQ(handler->GetCountryByRegion(r)->Key(), "BB");
    EXPECT_THROW(handler->GetCountry("nope"), std::out_of_range);
    // The start data is a separate copy: the live region drops to 1 and the start region keeps its
    // 40.
    r->SetArmyPower(1);
    EXPECT_EQ(handler->GetStartRegionData("BB-2")->ArmyPower(), 40);
}

TEST_F(Handler, SelectionRules) {
    handler->SelectCountryAndRegion("CC", "");
    EXPECT_EQ(handler->SelectedRegion()->Key(), "CC-1");  // first region
    handler->SelectCountryAndRegion("UNDEFINED", "");     // no regions: refused
    handler->SelectCountryAndRegion("", "AA-1");
    EXPECT_EQ(handler->SelectedRegion()->Key(), "CC-1");
    filters->AddFilter(std::make_shared<WhiteListFilter>("AA-2"));
    handler->SelectCountryAndRegion("AA", "AA-1");
    EXPECT_EQ(handler->SelectedRegion()->Key(), "CC-1");  // refused: previous stays
    handler->SelectCountryAndRegion("AA", "AA-2");
    // The refused calls left no trace, not even a deselection, so a refusal is decided before the
    // old selection is given up.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"selected CC CC-1", "deselected CC CC-1", "selected AA AA-2"}));
    handler->Deselect();
    EXPECT_EQ(handler->SelectedRegion(), nullptr);
    EXPECT_EQ(rec.events.back(), "deselected AA AA-2");
}

// A listener that deselects the region being announced (a tutorial step ending on the tap):
// every listener hears of the selection first, then of the deselection, and nothing stays selected.
TEST_F(Handler, ADeselectionDuringTheSelectionsAnnouncementIsAnnouncedAfterIt) {
    // Registered between two attachments of the same recorder, so one recording listener runs
    // before it and one after. Each event is therefore written twice.
    handler->OnRegionSelected += [this](auto, auto r, float) {
        if (r->Key() == "AA-2") handler->Deselect();
    };
    rec.Attach(*handler);  // a second recorder's worth of listeners after the deselecting one
    handler->SelectCountryAndRegion("AA", "AA-2");
    EXPECT_EQ(handler->SelectedRegion(), nullptr);
    // Were the deselection announced at once, the second recorder would hear it ahead of the
    // selection, and the list would end with "selected". It is held back until the selection has
    // reached all listeners.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"selected AA AA-2", "selected AA AA-2", "deselected AA AA-2", "deselected AA AA-2"}));
    rec.events.clear();
    // Shows that no held-back deselection is left over: this selection stands until the explicit
    // Deselect.
    handler->SelectCountryAndRegion("AA", "AA-1");  // a plain selection after it
    handler->Deselect();
    EXPECT_EQ(handler->SelectedRegion(), nullptr);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"selected AA AA-1", "selected AA AA-1", "deselected AA AA-1", "deselected AA AA-1"}));
}

// A listener that selects another region while one is announced: the first is deselected
// before the second is announced, and the second stays selected.
TEST_F(Handler, ASelectionDuringAnotherSelectionsAnnouncementEndsTheFirst) {
    // Runs after the recorder from SetUp, so the first selection is already written down when the
    // nested one begins.
    handler->OnRegionSelected += [this](auto, auto r, float) {
        if (r->Key() == "AA-2") handler->SelectCountryAndRegion("CC", "CC-1");
    };
    handler->SelectCountryAndRegion("AA", "AA-2");
    // The outer call finishes after the nested one and must not put AA-2 back.
    EXPECT_EQ(handler->SelectedRegion()->Key(), "CC-1");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"selected AA AA-2", "deselected AA AA-2", "selected CC CC-1"}));
    rec.events.clear();
    handler->Deselect();
    // A single event: AA-2's deselection was announced during the nested selection and does not
    // come again.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"deselected CC CC-1"}));
}

TEST_F(Handler, VoidListedCountriesCannotBeSelected) {
    auto voids = std::make_shared<CountryVoidList>();
    voids->SetIdentifiers({"CC"});
    auto black = std::make_shared<CountryBlacklist>();
    black->SetIdentifiers({"UNDEFINED"});
    // CC is on the void list and not on the blacklist, so the refusal comes from the void list.
    planet->Exceptor().SetLists(black, voids);
    handler->SelectCountryAndRegion("CC", "CC-1");
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(Handler, AngleIsMeasuredFromThePlayersCapital) {
    handler->SetPlayerCountry(handler->GetCountry("BB"));  // capital BB-3 at longitude 60
    handler->SelectCountryAndRegion("CC", "CC-1");              // longitude 90
    // The angle is in degrees: 90 - 60 = 30.
    EXPECT_NEAR(rec.lastAngle, 30.0f, 0.01f);
}

TEST_F(Handler, SwitchRegionMovesAndAnnounces) {
    auto aa = handler->GetCountry("AA"), bb = handler->GetCountry("BB");
    auto r = handler->GetRegionByKey("AA-2");
    handler->SwitchRegion(aa, r, aa, true);  // same country
    handler->SwitchRegion(bb, r, aa, true);  // not held by the source
    EXPECT_TRUE(rec.events.empty());
    // The last argument decides on the announcement: with false the region changes hands without
    // an event.
    handler->SwitchRegion(aa, r, bb, false);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(handler->GetCountryByRegion(r), bb);
    handler->SwitchRegion(bb, r, aa, true);
    // An announced move raises two territory events, first the new holder with the region, then
    // the old holder without one.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"territory AA AA-2", "territory BB -"}));
    // A gained region goes to the end of the country's list, so moving it away and back can change
    // the order.
    EXPECT_EQ(aa->Regions().back(), r);
}

TEST_F(Handler, ConquestProtocol) {
    auto aa = handler->GetCountry("AA"), bb = handler->GetCountry("BB");
    auto target = handler->GetRegionByKey("BB-1");
    std::vector<std::string> transitions;
    handler->OnTransition() += [&](const std::string& key, const auto&) { transitions.push_back(key); };
    // Plays the steps of a battle in order: the request, the removal of the troops, a silent
    // switch, then the result that announces the change.
    handler->RegionChangeRequest(handler->GetRegionByKey("AA-2"), target, aa, bb);
    RegionTroops::Remove(*target);
    handler->SwitchRegion(bb, target, aa, false);
    BattleResult result(false, {}, {}, handler->GetRegionByKey("AA-2"), target, aa, bb);
    handler->ApplyRegionChanges(result);
    EXPECT_EQ(transitions, (std::vector<std::string>{"battle_applying"}));
    // The status event still names BB, the holder before the switch. The two territory events are
    // the ones the silent switch left out.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"status BB BB-1", "territory AA BB-1", "territory BB -"}));
    EXPECT_EQ(handler->TransitionKeys(), (std::vector<std::string>{"battle_applying"}));
}

TEST_F(Handler, RegionChangesAreReRaisedWithTheCurrentOwner) {
    auto r = handler->GetRegionByKey("CC-1");
    r->SetExplored(true);
    handler->SwitchRegion(handler->GetCountry("CC"), r, handler->GetCountry("AA"), false);
    RegionTypes::SetFactory(*r);
    // The holder is looked up when the event is raised, so the same region reports under CC before
    // the move and under AA after it.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"status CC CC-1", "status AA CC-1"}));
}

TEST_F(Handler, ExploreAndRenames) {
    handler->Explore("AA-1", "AA");
    handler->Explore("BB-1", "");
    EXPECT_TRUE(handler->GetRegionByKey("AA-1")->Explored());
    EXPECT_TRUE(handler->GetRegionByKey("BB-1")->Explored());
    // Cleared so that the list below holds nothing but the rename's events.
    rec.events.clear();
    handler->ChangeCountryName("BB", "Mine");
    EXPECT_EQ(handler->GetCountry("BB")->Name(), "Mine");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"status BB BB-3"}));  // the capital's record carries the name
}

TEST_F(Handler, ClosestRegionsAndRandomQueries) {
    auto bb = handler->GetCountry("BB");
    auto closest = handler->GetClosestRegionsTo(bb, 1);  // from BB-3 at 60 degrees; UNDEFINED is blacklisted
    std::vector<std::string> keys;
    for (auto& r : closest) keys.push_back(r->Key());
    // The 1 is no limit on the result, as three regions come back, nearest first. CC-1 leads at 30
    // degrees from BB-3.
    EXPECT_EQ(keys, (std::vector<std::string>{"CC-1", "AA-2", "AA-1"}));
    // With 2, CC drops out for holding a single region, which leaves the two of AA.
    EXPECT_EQ(handler->GetClosestRegionsTo(bb, 2).size(), 2u);  // CC holds one region
    // CC's one region is its capital, and capitals are left out, so there is no result at all.
    EXPECT_FALSE(handler->GetClosestRegionsTo(handler->GetRegionByKey("AA-1"), handler->GetCountry("CC")));
    auto fromAA = handler->GetClosestRegionsTo(handler->GetRegionByKey("CC-1"), handler->GetCountry("AA"));
    ASSERT_TRUE(fromAA);
    ASSERT_EQ(fromAA->size(), 1u);  // the capital AA-1 is left out
    EXPECT_EQ((*fromAA)[0]->Key(), "AA-2");
    // Two of AA, one of CC and three of BB make 6.
    EXPECT_EQ(handler->GetClosestStartRegionsTo(bb, 1).size(), 6u);  // start copies are other objects, BB's included

    handler->SetPlayerCountry(bb);
    // Repeated because the picks are random. With the player BB and the passed AA out of the draw,
    // CC is the one country expected each time.
    for (int i = 0; i < 50; ++i) {
        auto c = handler->GetRandomCountry(handler->GetCountry("AA"));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Key(), "CC");
        auto weak = handler->GetRandomWeakRegion();
        ASSERT_TRUE(weak);
        EXPECT_NE(handler->GetCountryByRegion(weak), bb);
    }
    EXPECT_EQ(handler->GetRandomCountry(3), nullptr);
}

TEST_F(Handler, RandomWeakRegionPicksAmongTheFourWeakestUnexplored) {
    // Plain strengths: AA-1 1, AA-2 2, CC-1 3, BB-1 4, BB-2 5, BB-3 6; AA-2 is explored.
    int power = 1;
    for (const char* key : {"AA-1", "AA-2", "CC-1", "BB-1", "BB-2", "BB-3"}) {
        auto army = std::make_shared<RegionArmyData>();
        // The counter grows with each key, so the strengths follow the order of the list above.
        army->Data = {{"ENEMY", float(power++), 0}};
        RegionTroops::Replace(*handler->GetRegionByKey(key), army);
    }
    handler->GetRegionByKey("AA-2")->SetExplored(true);
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) seen.insert(handler->GetRandomWeakRegion()->Key());
    // AA-2 is explored and drops out, so the four weakest left have strengths 1, 3, 4 and 5, and
    // BB-3 with 6 is never drawn. Over 400 even draws, missing one of the four is practically
    // impossible.
    EXPECT_EQ(seen, (std::set<std::string>{"AA-1", "CC-1", "BB-1", "BB-2"}));
}

TEST_F(Handler, FiltersGateSelection) {
    int changes = 0;
    filters->OnFiltersChanged += [&](const auto&) { ++changes; };
    filters->RemoveFilter<WhiteListFilter>();  // nothing to remove, still announced
    EXPECT_EQ(changes, 1);
    auto white = std::dynamic_pointer_cast<WhiteListFilter>(filters->AddFilter(std::make_shared<WhiteListFilter>("AA-1")));
    EXPECT_FALSE(filters->Check("BB", "BB-1", systems));
    EXPECT_TRUE(filters->Check("AA", "AA-1", systems));
    // An emptied white list lets regions through although the filter itself stays in the stack.
    white->Clear();
    EXPECT_TRUE(filters->Check("BB", "BB-1", systems));
    filters->AddFilter(std::make_shared<UnexploredRegionFilter>());
    handler->GetRegionByKey("BB-1")->SetExplored(true);
    // The white list passes BB-1 now, yet one refusing filter is enough to fail the check.
    EXPECT_FALSE(filters->Check("BB", "BB-1", systems));
    EXPECT_TRUE(filters->Check("BB", "BB-2", systems));
    EXPECT_FALSE(filters->Check("BB", "NOPE", systems));
    EXPECT_EQ(filters->GetFilter<WhiteListFilter>(), white);
    filters->RemoveFilter<BaseFilter>();  // a base type removes every derived filter
    EXPECT_TRUE(filters->Filters().empty());
    // The two additions and the two removals count once each. Clear adds nothing, and the last
    // removal is one change although it takes out two filters.
    EXPECT_EQ(changes, 4);
}

TEST_F(Handler, FactoryAndEnemyFilters) {
    auto bb = handler->GetCountry("BB");
    handler->SetPlayerCountry(bb);
    auto armed = handler->GetRegionByKey("BB-1");
    RegionTypes::SetFactory(*armed);
    auto troops = std::make_shared<RegionArmyData>();
    troops->Data = {{"INFANTRY", 2, 1}};
    RegionTroops::Replace(*armed, troops);
    RegionTypes::SetFactory(*handler->GetRegionByKey("BB-2"));

    // The flag decides on regions the player does not hold: true lets them pass, false refuses
    // them. The player's own regions need a factory and troops either way.
    FactoryRegionFilter ignoring(true, nullptr), strict(false, nullptr);
    EXPECT_TRUE(ignoring.Check("AA", "AA-1", systems));   // any non-player region passes
    EXPECT_TRUE(ignoring.Check("BB", "BB-1", systems));   // player factory with troops
    EXPECT_FALSE(ignoring.Check("BB", "BB-2", systems));  // factory without troops
    EXPECT_FALSE(strict.Check("AA", "AA-1", systems));
    // BB-2 has a factory but no troops, so BB-1 is left alone in the list.
    EXPECT_EQ(*strict.GetRegions(systems), (std::vector<std::string>{"BB-1"}));

    handler->GetRegionByKey("CC-1")->SetExplored(true);
    handler->GetRegionByKey("BB-3")->SetExplored(true);
    auto material = std::make_shared<Engine::Material>("Enemy", "x");
    EnemyRegionFilter enemy("BB", material);
    // The filter wants explored regions outside BB: CC-1 qualifies, BB-3 is explored but belongs
    // to BB, and AA's regions are unexplored.
    EXPECT_EQ(*enemy.GetRegions(systems), (std::vector<std::string>{"CC-1"}));
    EXPECT_EQ(enemy.GetBorderMaterial(), material);
    VisualUnexploredRegionFilter visual(material);
    // Six regions less the explored CC-1 and BB-3 leave 4.
    EXPECT_EQ(visual.GetRegions(systems)->size(), 4u);
    // The plain filter offers no region list, unlike the visual one above.
    EXPECT_FALSE(UnexploredRegionFilter().GetRegions(systems));
}

TEST_F(Handler, PlanetStartEmptiesTheStackAndDisableDropsListeners) {
    filters->AddFilter(std::make_shared<WhiteListFilter>("X"));
    int changes = 0;
    // Added before Init, so the final 0 also shows that emptying the stack did not reach this
    // listener.
    filters->OnFiltersChanged += [&](const auto&) { ++changes; };
    filters->Init(*planet);
    EXPECT_TRUE(filters->Filters().empty());
    planetObject->SetActive(false);  // the planet's disable step
    // Raised by hand after the disable, when the listener should already be gone.
    filters->TriggerChangeEvent();
    EXPECT_EQ(changes, 0);
}

class HandlerInput : public PlanetFixture {};

