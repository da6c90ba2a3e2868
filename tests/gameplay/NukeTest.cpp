// The nuclear strike with the test clock at 10:00:00 (UTC) on 2030-01-01; the player is BB.
#include "ActionsFixture.h"
#include "engine/core/Format.h"
#include "framework/EventSystem/EventManager.h"

using namespace GameplayTest;
using TQ::Gameplay::EventSystem::EventData;
using TQ::Gameplay::EventSystem::EventManager;
using TQ::Gameplay::EventSystem::EventType;

namespace {

// The main panel's timer text of a time span: hours, minutes and seconds.
std::string Timer(Engine::TimeSpan span) {
    // Fractions of a second are cut off. For 5399 s this gives 5399 / 3600 = 1, 89 % 60 = 29 and
    // 59, so "01:29:59".
    long long s = (long long)span.seconds;
    return Engine::Format::Apply("{0:00}:{1:00}:{2:00}", s / 3600, s / 60 % 60, s % 60);
}

// Plays the strike as BB and records what it sends out: transition keys, ad requests, and who
// owned AA-1 at the moment the "nuke" code was raised.
class Nuke : public ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        InstallTables();
        BuildActions();
        Approve("BB");
        nuke->OnTransition() += [this](const std::string& key, auto&) { keys.push_back(key); };
        nuke->OnRewardADRequest() += [this](const LumeGames::LumeAds::AdRequestPtr& r) { requests.push_back(r); };
        // The handler runs inside the strike, so the owner it reads shows whether the code comes
        // before or after the region changes hands; checking after the strike could not tell.
        bus->OnEventTriggered += [this](const std::string& code, const TQ::Gameplay::Base::EventArgs&) {
            if (code == "nuke") ownerAtNuke = countryHandler->GetCountryByRegion(Region("AA-1"));
        };
        // Drops the codes raised during setup, so that counts cover the test alone.
        codes.clear();
    }

    // Raises the fight code directly on the bus, without running a battle; the third one unlocks
    // the strike.
    void Fights(int count) {
        for (int i = 0; i < count; ++i)
            bus->OnEventTriggered.Invoke("player_fight", TQ::Gameplay::Base::MakeEventArgs(Country("BB"), Country("AA"), true));
    }
    bool ButtonShown() const { return mainPanel->nuke->gameObject()->ActiveSelf(); }
    // Unlocked, paid for and in the target selection.
    void EnterSelection() {
        // The steps depend on each other: the fights make the button ready, the button asks for an
        // ad, and only the ad's reward turns the selection on. Exactly one request is expected, so
        // this can be used once per test. A failed ASSERT here leaves only this helper, not the
        // calling test.
        Fights(3);
        nuke->SelectButton();
        ASSERT_EQ(requests.size(), 1u);
        requests.back()->OnReward.Invoke();
        ASSERT_TRUE(nuke->NukeSelection());
    }
    void Target(const std::string& country, const std::string& region) {
        // Selecting a region that is already selected would deselect it, so any selection is
        // dropped first.
        countryHandler->Deselect();
        countryHandler->SelectCountryAndRegion(country, region);
    }

    std::vector<std::string> keys;
    std::vector<LumeGames::LumeAds::AdRequestPtr> requests;
    std::shared_ptr<ICountry> ownerAtNuke;
};

}  // namespace

TEST_F(Nuke, HiddenInAFreshGameAndUnlockedByTheThirdFight) {
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(mainPanel->attention->ActiveSelf());
    EXPECT_FALSE(nuke->CanNuke());  // a new game starts its cooldown now
    int unlocked = 0;
    nuke->OnNukeUnlocked += [&] { ++unlocked; };
    Fights(2);
    EXPECT_FALSE(ButtonShown());
    Fights(1);
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(mainPanel->attention->ActiveSelf());
    // The unlock makes the strike available at once, although the cooldown begun with the new game
    // has not run out.
    EXPECT_TRUE(nuke->CanNuke());
    Fights(3);
    // Six fights in all, but the unlock is announced only at the third.
    EXPECT_EQ(unlocked, 1);
}

TEST_F(Nuke, TheRewardedAdEntersTheSelectionAndCancelLeavesIt) {
    nuke->SelectButton();
    // A press before the unlock must raise no request, which also keeps the count of one in
    // EnterSelection valid.
    EXPECT_TRUE(requests.empty());  // not ready yet
    EnterSelection();
    EXPECT_EQ(requests[0]->PlacementName, "nuke");
    EXPECT_EQ(keys, std::vector<std::string>{"nuke_selection_on"});

    presentation->calls.clear();
    nuke->CancelButton();
    EXPECT_FALSE(nuke->NukeSelection());
    EXPECT_EQ(keys.back(), "nuke_selection_off");
    EXPECT_EQ(presentation->calls, std::vector<std::string>{"ResetCamera"});
}

TEST_F(Nuke, WithoutAnAdListenerTheButtonDoesNothing) {
    // Removes the fixture's own subscriber. Even unlocked and ready, the button then leaves the
    // selection off and sends no transition.
    nuke->OnRewardADRequest().Clear();
    Fights(3);
    nuke->SelectButton();
    EXPECT_FALSE(nuke->NukeSelection());
    EXPECT_TRUE(keys.empty());
}

TEST_F(Nuke, AStrikeWipesTheRegionAndHandsItToTheNoOwnerCountry) {
    auto region = Region("AA-1");
    // Gives the region a strength well away from the expected 0.1, so that the wipe is visible.
    RegionTroops::Replace(*region, Troops({{"ENEMY", 40, 0}}));
    Target("AA", "AA-1");  // outside the selection: no target
    EnterSelection();
    nuke->Nuke();
    EXPECT_EQ(countryHandler->GetCountryByRegion(region), Country("AA"));  // nothing was picked

    std::vector<EventType> raised;
    // The handler captures a local variable by reference, so its id is kept and it is removed
    // right after the strike.
    auto id = systems->Events().OnNewEvent += [&](EventData& e) {
        raised.push_back(e.Type());
        ASSERT_NE(e.Data(), nullptr);
        // any_cast needs the exact stored type; a country stored under another pointer type would
        // throw here.
        EXPECT_EQ(std::any_cast<std::shared_ptr<ICountry>>(e.Data()->at("nukedCountry")), Country("AA"));
    };
    Target("AA", "AA-1");
    // This time the strike goes through the panel's approve button instead of a direct call.
    nukePanel->approve->onClick.Invoke();
    systems->Events().OnNewEvent.Remove(id);

    EXPECT_EQ(raised, std::vector<EventType>{EventType::Nuke});
    // Reads the saved record: the 40 are replaced by a plain strength of 0.1 at level 0.
    auto troops = RegionTroops::Saved(*region);
    ASSERT_TRUE(troops);
    EXPECT_TRUE(troops->IsPlainStrength());
    EXPECT_FLOAT_EQ(troops->Data[0].Amount, 0.1f);
    EXPECT_EQ(troops->Data[0].Level, 0);
    for (const auto& a : region->Armies()) EXPECT_EQ(a->Level(), 0) << a->Key();
    for (const auto& b : region->Buildings()) EXPECT_EQ(b->Level(), 0) << b->Key();
    // The buildings stay and only lose their levels. Without this check the loop above would also
    // pass on an empty list.
    EXPECT_FALSE(region->Buildings().empty());
    EXPECT_TRUE(region->Explored());
    EXPECT_EQ(countryHandler->GetCountryByRegion(region)->Key(), "UNDEFINED");
    EXPECT_EQ(ownerAtNuke, Country("AA"));  // "nuke" came before the move
    EXPECT_FALSE(nuke->NukeSelection());
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    EXPECT_FALSE(mainPanel->attention->ActiveSelf());
    // The stamp is the clock's time at the strike, and the cooldown counts from it.
    EXPECT_EQ(nuke->Timestamp(), At(10, 0, 0));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "nuke"), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "country_destroyed"), 0);  // AA keeps AA-2
}

TEST_F(Nuke, StrikingACountrysLastRegionDestroysItAfterTheNukeCode) {
    EnterSelection();
    // CC-1 is the only region CC has, so losing it leaves the country empty.
    Target("CC", "CC-1");
    nuke->Nuke();
    auto nukeAt = std::find(codes.begin(), codes.end(), "nuke");
    auto destroyedAt = std::find(codes.begin(), codes.end(), "country_destroyed");
    ASSERT_NE(nukeAt, codes.end());
    ASSERT_NE(destroyedAt, codes.end());
    // Both iterators point into the same list, so the smaller one is the code raised first.
    EXPECT_LT(nukeAt, destroyedAt);
    EXPECT_TRUE(Country("CC")->Regions().empty());
}

TEST_F(Nuke, TheCooldownRunsNinetyMinutesFromTheStrike) {
    EnterSelection();
    Target("CC", "CC-1");
    nuke->Nuke();
    EXPECT_FALSE(nuke->CanNuke());
    EXPECT_EQ(Timer(nuke->NukeETA()), "01:30:00");
    EXPECT_FLOAT_EQ(nuke->NukeTimerNormalized(), 1.0f);
    AdvanceClock(1);
    EXPECT_EQ(Timer(nuke->NukeETA()), "01:29:59");
    // Exactly 90 minutes after the strike: the boundary itself already counts as ready.
    clock->Set(At(11, 30, 0));
    EXPECT_EQ(Timer(nuke->NukeETA()), "00:00:00");
    EXPECT_FLOAT_EQ(nuke->NukeTimerNormalized(), 0.0f);
    EXPECT_TRUE(nuke->CanNuke());
    clock->Set(At(12, 15, 0));
    // The normalized value is not clamped at 0. At 12:15 the cooldown is 45 minutes past its end,
    // and -45 / 90 = -0.5.
    EXPECT_FLOAT_EQ(nuke->NukeTimerNormalized(), -0.5f);
}

TEST_F(Nuke, AnOwnTargetDoesNothing) {
    EnterSelection();
    Target("BB", "BB-1");
    // Taken before the attempt, since a strike that went through would write a new stamp.
    auto stamp = nuke->Timestamp();
    nuke->Nuke();
    EXPECT_EQ(countryHandler->GetCountryByRegion(Region("BB-1")), Country("BB"));
    EXPECT_EQ(nuke->Timestamp(), stamp);
    // A refused target does not end the selection, so the player can still pick another.
    EXPECT_TRUE(nuke->NukeSelection());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "nuke"), 0);
}

TEST_F(Nuke, WithoutAPlaceholderCountryNothingChangesAndOneErrorIsLogged) {
    EnterSelection();
    Target("AA", "AA-1");
    auto region = Region("AA-1");
    RegionTroops::Replace(*region, Troops({{"ENEMY", 40, 0}}));
    auto stamp = nuke->Timestamp();
    // Swaps in empty lists, which leaves the strike no country to hand the region to.
    planet->Exceptor().SetLists(std::make_shared<CountryBlacklist>(), std::make_shared<CountryVoidList>());
    // Cleared last, so that the single error counted below comes from the strike itself.
    log.Clear();
    nuke->Nuke();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(countryHandler->GetCountryByRegion(region), Country("AA"));
    // The strike must give up before its first change: troops, building levels, owner and stamp
    // all keep their values.
    EXPECT_FLOAT_EQ(RegionTroops::Of(*region)->Data[0].Amount, 40);
    EXPECT_EQ(region->Buildings().front()->Level(), 1);
    EXPECT_EQ(nuke->Timestamp(), stamp);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "nuke"), 0);
}

TEST_F(Nuke, TheStampSurvivesARestart) {
    EnterSelection();
    Target("CC", "CC-1");
    nuke->Nuke();
    // Written to disk before the restart, because the stamp and the fight count must come back
    // from the save.
    Saves().SaveCacheToDisk();
    AdvanceClock(600);
    Restart();
    // Same order as in SetUp: the tables first, then the actions.
    InstallTables();
    BuildActions();
    EXPECT_EQ(nuke->Timestamp(), At(10, 0, 0));
    // The 600 s passed before the restart still count: 90 - 10 = 80 minutes.
    EXPECT_EQ(Timer(nuke->NukeETA()), "01:20:00");
    EXPECT_TRUE(ButtonShown());  // three fights were counted and saved
}
