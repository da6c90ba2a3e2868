/*
 * Checks which event codes the gameplay bus publishes, in what order and with what arguments, and
 * how the statistics count them. Countries change hands through the planet's country handler, the
 * bus turns each change into codes, and the fixture gathers those in codes, which the tests
 * compare as a whole list. An unexpected extra code therefore fails a test just as a missing one
 * does. Tests that care only about a later step clear codes first. Two of them build a smaller
 * host by hand, because they need components that must be present, or absent, when the bus is
 * initialised.
 */
#include "GameplayFixture.h"

using namespace GameplayTest;

namespace {

class Bus : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        Build();
    }
    // A conquest as the battle engine announces it.
    void Conquest(const std::string& fromRegion, const std::string& regionKey) {
        // Both owners are looked up before the switch. Afterwards the region belongs to the
        // attacker, and the lookup would no longer give the defender.
        auto from = Region(fromRegion), region = Region(regionKey);
        auto attacker = countryHandler->GetCountryByRegion(from), defender = countryHandler->GetCountryByRegion(region);
        // The request has to come before the switch, since it is what marks the change as a fight.
        // A switch to the player without it is published as protect_player instead.
        countryHandler->RegionChangeRequest(from, region, attacker, defender);
        countryHandler->SwitchRegion(defender, region, attacker, false);
        countryHandler->ApplyRegionChanges(BattleResult(false, {}, {}, from, region, attacker, defender));
    }
};

// Stands in for the planet's battle display.
class BattleDisplay : public Engine::Object, public Services::IBattleVisual, public virtual IEntityComponent {
public:
    Engine::Event<>& OnBattleVisualCompleted() override { return completed; }
    Engine::Event<> completed;
};

// An event source with a single code. It is an entity component as well, so that the host can hold
// it and the bus can find it there.
class Creator : public Engine::Object, public Base::IEventCreator, public virtual IEntityComponent {
public:
    const std::vector<std::string>& EventNames() const override { return names; }
    Base::NamedEvent& OnEvent() override { return event; }
    std::vector<std::string> names{"currency_convert"};
    Base::NamedEvent event;
};

}  // namespace

TEST_F(Bus, ApprovalRaisesCountryApproveWithTheCountry) {
    Base::EventArgs args;
    bus->OnEventTriggered += [&](const std::string& code, const Base::EventArgs& a) {
        if (code == "country_approve") args = a;
    };
    Approve("BB");
    EXPECT_EQ(codes, (std::vector<std::string>{"country_approve"}));
    // Stops here if the code never came, because args would then still be null and the next line
    // reads through it.
    ASSERT_TRUE(args);
    EXPECT_EQ(std::any_cast<std::shared_ptr<ICountry>>(args->at(0))->Key(), "BB");
}

// Each case starts from a fresh planet. CC owns only CC-1, so losing it also destroys the country,
// while AA still has AA-1 after losing AA-2 and gets no country_destroyed.
TEST_F(Bus, ConquestCodesByWhoAttackedWhom) {
    struct Case {
        const char* name;
        const char* from;
        const char* region;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the player takes one of several regions", "AA-1", "BB-1", {"player_fight_start", "conquer_player", "player_fight", "player_fight_win"}},
        {"the player takes a country's last region", "AA-1", "CC-1",
         {"player_fight_start", "conquer_player", "player_fight", "player_fight_win", "country_destroyed"}},
        {"a computer country takes a player region", "BB-1", "AA-2", {"conquer"}},
        {"two computer countries", "BB-2", "CC-1", {"conquer", "country_destroyed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new start the regions taken in the previous case would keep their new owners.
        Restart();
        codes.clear();
        Build();
        Approve("AA");
        // Approval publishes country_approve, which is not part of the expected list.
        codes.clear();
        Conquest(c.from, c.region);
        EXPECT_EQ(codes, c.expected);
    }
}

// The arguments of conquer are ordered: first the country that attacked, then the one that lost
// the region.
TEST_F(Bus, AComputerConquestNamesAttackerAndPlayer) {
    Approve("AA");
    std::vector<std::string> keys;
    bus->OnEventTriggered += [&](const std::string& code, const Base::EventArgs& a) {
        if (code != "conquer") return;
        for (auto& v : *a) keys.push_back(std::any_cast<std::shared_ptr<ICountry>>(v)->Key());
    };
    Conquest("BB-1", "AA-2");
    EXPECT_EQ(keys, (std::vector<std::string>{"BB", "AA"}));
}

TEST_F(Bus, ARegionHandedToThePlayerWithoutARequestIsProtection) {
    Approve("AA");
    codes.clear();
    countryHandler->SwitchRegion(Country("BB"), Region("BB-1"), Country("AA"), true);
    EXPECT_EQ(codes, (std::vector<std::string>{"protect_player"}));
}

// With no country approved there is no player side, so AA taking CC-1 is published like a conquest
// between computer countries, without the player_fight codes.
TEST_F(Bus, BeforeAPlayerCountryNoFightIsPublished) {
    Conquest("AA-1", "CC-1");
    EXPECT_EQ(codes, (std::vector<std::string>{"conquer", "country_destroyed"}));
}

TEST_F(Bus, ABlacklistedCountryIsNeverDestroyed) {
    auto undefined = Country("UNDEFINED");
    // UNDEFINED starts without regions, so CC-1 becomes its only one and the next switch takes its
    // last. For another country that would publish country_destroyed.
    countryHandler->SwitchRegion(Country("CC"), Region("CC-1"), undefined, true);
    codes.clear();
    countryHandler->SwitchRegion(undefined, Region("CC-1"), Country("BB"), true);
    EXPECT_TRUE(codes.empty());
    // A country that gets a region back and loses it again is destroyed again.
    countryHandler->SwitchRegion(Country("BB"), Region("CC-1"), Country("CC"), true);
    countryHandler->SwitchRegion(Country("CC"), Region("CC-1"), Country("BB"), true);
    EXPECT_EQ(codes, (std::vector<std::string>{"country_destroyed"}));
}

TEST_F(Bus, ForwardsCreatorEventsAndTheBattleDisplayUnchanged) {
    Restart();
    Build();
    // A second build with a creator in the host: the bus subscribes at initialisation.
    Restart();
    // A smaller boot than Build: there is no planet, so only the pointers set in this block may be
    // used in the rest of the test.
    runtime = std::make_unique<Engine::Runtime>();
    auto* systemsObject = runtime->CreateObject("Systems");
    systems = systemsObject->AddComponent<SystemHandler>();
    auto* hostObject = runtime->CreateObject("Gameplay");
    host = hostObject->AddComponent<EntitySystem>();
    // The bus refuses to initialise without this handler, even though no country is chosen here.
    player = Add<PlayerCountryHandler>();
    presentation = Add<RecordingPresentation>();
    auto* display = Add<BattleDisplay>();
    auto creator = std::make_shared<Creator>();
    // The creator must be in the host before Initialize. One added later would be missed, as the
    // bus looks for its sources only then.
    host->AddEntityComponent(creator);
    bus = Add<GameplayEventTracker>();
    systems->AddSystem(systemsObject);
    systems->AddSystem(hostObject);
    host->Initialize(*systems);
    std::vector<std::pair<std::string, Base::EventArgs>> seen;
    bus->OnEventTriggered += [&](const std::string& c, const Base::EventArgs& a) { seen.emplace_back(c, a); };
    auto args = Base::MakeEventArgs(0.25f);
    creator->event.Invoke("currency_convert", args);
    display->completed.Invoke();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "currency_convert");
    // Compares the argument object itself, not its content: the bus passes on what it was given
    // and makes no copy.
    EXPECT_EQ(seen[0].second, args);
    EXPECT_EQ(seen[1].first, "player_fight_cutscene_end");
    // The display's event carries no data, so the bus publishes its code with null arguments.
    // Listeners have to allow for that.
    EXPECT_EQ(seen[1].second, nullptr);
}

TEST_F(Bus, WithoutAPlayerCountryHandlerTheBusFailsToStart) {
    Restart();
    runtime = std::make_unique<Engine::Runtime>();
    auto* systemsObject = runtime->CreateObject("Systems");
    systems = systemsObject->AddComponent<SystemHandler>();
    auto* hostObject = runtime->CreateObject("Gameplay");
    host = hostObject->AddComponent<EntitySystem>();
    bus = Add<GameplayEventTracker>();
    systems->AddSystem(systemsObject);
    systems->AddSystem(hostObject);
    // The bus is the only component in this host, and its missing dependency surfaces as an
    // exception from Initialize rather than at the first event.
    EXPECT_THROW(host->Initialize(*systems), std::runtime_error);
}

TEST_F(Bus, StatisticsCountEveryCodeAndSurviveARestart) {
    EXPECT_EQ(statistics->PlayerFightsCount(), 0);
    EXPECT_EQ(statistics->DestroyedCountries(), 0);
    Approve("AA");
    // The player takes CC's only region, so one conquest raises the fight, conquest and
    // destruction counts together, each from 0 to 1.
    Conquest("AA-1", "CC-1");
    EXPECT_EQ(statistics->PlayerFightsCount(), 1);
    EXPECT_EQ(statistics->PlayerLevel(), 1);
    EXPECT_EQ(statistics->Count("player_fight_start"), 1);
    EXPECT_EQ(statistics->Count("conquer_player"), 1);
    EXPECT_EQ(statistics->DestroyedCountries(), 1);
    EXPECT_EQ(statistics->Count("country_approve"), 1);
    // A restart keeps only what is on disk, so the counts have to be written before it.
    Saves().SaveCacheToDisk();

    Restart();
    Build();
    // No country is approved and no fight is fought after the restart, so these values can come
    // only from the save.
    EXPECT_EQ(statistics->PlayerFightsCount(), 1);
    EXPECT_EQ(statistics->PlayerLevel(), 1);
    EXPECT_EQ(statistics->Count("player_fight_start"), 1);
    EXPECT_EQ(statistics->Count("conquer_player"), 1);
    EXPECT_EQ(statistics->DestroyedCountries(), 1);
}

TEST_F(Bus, StoredStatisticsOfAnotherShapeAreIgnored) {
    // Gives the count a value of 1, so that a bad load which resets it to 0 would show.
    statistics->EventTriggered("nuke", nullptr);
    // An array, a text in place of a number and an empty value are each ignored and leave the
    // count at 1.
    statistics->Load(TQ::Gameplay::SaveLoad::SaveData("GlobalEventStatistics", Engine::SaveValue::Record(Engine::Json::array({1, 2}))));
    statistics->Load(TQ::Gameplay::SaveLoad::SaveData("GlobalEventStatistics", Engine::SaveValue::Record(Engine::Json{{"nuke", "x"}})));
    statistics->Load(TQ::Gameplay::SaveLoad::SaveData("GlobalEventStatistics", Engine::SaveValue()));
    EXPECT_EQ(statistics->NukeUses(), 1);
    // A well-formed record replaces the count instead of adding to it: 4, not 1 + 4.
    statistics->Load(TQ::Gameplay::SaveLoad::SaveData("GlobalEventStatistics", Engine::SaveValue::Record(Engine::Json{{"nuke", 4}})));
    EXPECT_EQ(statistics->NukeUses(), 4);
}
