/*
 * Plays battles along routes between the fixture's regions and checks the damage, the conquests,
 * the region marks and the order of the events. A test gives a region its troops, opens a route
 * through the funnels and then runs frames of 0.25 s, in which the battle handler pays damage
 * every 1.25 s until the route ends. Two logs collect the outcome: the codes published on the bus
 * and the event lines the fixture writes. Troops have to be set before the route is opened,
 * because a route from a region without troops is dropped at once.
 */
#include "GameplayFixture.h"

using namespace GameplayTest;

namespace {

// Returns -1 when the region has no troop record or the index lies past its end. That keeps a
// conquered region apart from one whose entry is merely down to 0 units.
float Amount(const IRegion& region, size_t index = 0) {
    auto troops = RegionTroops::Of(region);
    return troops && index < troops->Data.size() ? troops->Data[index].Amount : -1.0f;
}

// Sums over the entries, so a region without a record gives 0 here, the same as one whose entries
// are empty; use Amount() where the difference matters.
float Units(const IRegion& region) {
    auto troops = RegionTroops::Of(region);
    float sum = 0;
    if (troops)
        for (auto& e : troops->Data) sum += e.Amount;
    return sum;
}

bool Marked(const IRegion& region) { return RegionBattleMark::Has(region); }

// The player holds AA and attacks from AA-1; CC-1 defends with 35 units. The listeners turn each
// event into one line of text, so a test can compare a whole battle with a list of strings.
class Battle : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        Build();
        Approve("AA");
        // Payments run only in certain game states, and "Idle" is one of them; in a state such as
        // "Menu" the frames of these tests would change nothing.
        battles->GameStateChanged("Idle");
        attacker = Region("AA-1");
        target = Region("CC-1");
        target->SetExplored(true);
        target->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 35, 0}}), false);
        // Codes published during the set-up are dropped, so the tests can compare the complete
        // list.
        codes.clear();
        battles->OnBattleStart += [this](auto& t, auto&) { events.push_back("battle start " + t->Key()); };
        battles->OnBattleUpdate += [this](auto& t, auto&) { events.push_back("battle update " + t->Key()); };
        // The attacker may be null and is then logged as "-". A won battle reads "battle end AA-1
        // CC-1 conquered".
        battles->OnBattleEnd += [this](auto& a, auto& t, auto&, bool won) {
            events.push_back("battle end " + (a ? a->Key() : "-") + " " + t->Key() + (won ? " conquered" : ""));
        };
        battles->OnFunnelBattleStart += [this](auto& s, auto& e) { events.push_back("route start " + s->Key() + " " + e->Key()); };
        // The end region is null for a route that was never aimed. The flag adds "still" when
        // another route goes on into the same target.
        battles->OnFunnelBattleEnd += [this](auto& s, auto& e, bool still) {
            events.push_back("route end " + s->Key() + " " + (e ? e->Key() : "-") + (still ? " still" : ""));
        };
    }

    // Replaces the start region's whole troop record before it opens the route; the other way
    // round the route would find no troops and be dropped.
    void Arm(const std::shared_ptr<IRegion>& from, std::vector<RegionArmyElementData> troops, const std::shared_ptr<IRegion>& to) {
        from->AddMetaData(RegionMetaData::Army, Troops(std::move(troops)), false);
        funnels->AddFunell(from, to);
    }

    // Amount of the target after each frame of 0.25 s, until the route list is empty.
    std::vector<float> RunToEnd(int maxFrames = 60) {
        // The frame limit, 60 frames or 15 s, keeps a route that fails to end from hanging the
        // test. The length of the trace is the number of frames until the last route was gone, and
        // index i holds the amount after (i + 1) * 0.25 s.
        std::vector<float> trace;
        for (int i = 0; i < maxFrames && !funnels->Funnels().empty(); ++i) {
            Frames(1);
            trace.push_back(Amount(*target));
        }
        return trace;
    }

    std::shared_ptr<IRegion> attacker, target;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(Battle, AStrongAttackPaysTenEveryPeriodAndConquersOnTheFourthPayment) {
    Arm(attacker, {{"inf", 30, 1}}, target);
    ASSERT_TRUE(Marked(*target));
    std::vector<float> trace = RunToEnd();
    // Payments at 1.25, 2.5, 3.75 and 5.0 s: frames 5, 10, 15 and 20.
    ASSERT_EQ(trace.size(), 20u);
    // Index 3 is the fourth frame, at 1.0 s, so nothing has been paid yet; index 4 is the fifth,
    // at 1.25 s, with the first 10 units gone. The defender goes 35, 25, 15, 5, and the fourth
    // payment exceeds what is left.
    EXPECT_FLOAT_EQ(trace[3], 35);
    EXPECT_FLOAT_EQ(trace[4], 25);
    EXPECT_FLOAT_EQ(trace[8], 25);
    EXPECT_FLOAT_EQ(trace[9], 15);
    EXPECT_FLOAT_EQ(trace[14], 5);
    EXPECT_FLOAT_EQ(trace[18], 5);
    EXPECT_FLOAT_EQ(trace[19], -1);  // conquered: no troop record left

    // The attack cost 14 of the 30 units. That equals four payments at 3.5, the tick damage that
    // ARouteIsRecordedOpenAndArmedWhenAimed reads for the same troops and target.
    EXPECT_FLOAT_EQ(Units(*attacker), 16);
    EXPECT_EQ(target->GetMetaData(RegionMetaData::Army), nullptr);
    EXPECT_EQ(target->GetMetaData(RegionMetaData::Type), nullptr);
    EXPECT_FALSE(Marked(*target));
    for (auto& b : target->Buildings()) {
        EXPECT_EQ(b->Level(), 0) << b->Key();
    }
    EXPECT_EQ(countryHandler->GetCountryByRegion(target)->Key(), "AA");
    // CC-1 was the last region CC held, which is why the codes below end with "country_destroyed".
    EXPECT_TRUE(Country("CC")->Regions().empty());
    ASSERT_TRUE(countryHandler->SelectedRegion());
    EXPECT_EQ(countryHandler->SelectedRegion()->Key(), "CC-1");
    EXPECT_EQ(codes, (std::vector<std::string>{"player_fight_start", "conquer_player", "player_fight", "player_fight_win", "country_destroyed"}));
    // On a conquest the battle ends before the route does; an attack that runs out of troops
    // reports the two the other way round.
    EXPECT_EQ(events, (std::vector<std::string>{"battle start CC-1", "route start AA-1 CC-1", "battle end AA-1 CC-1 conquered",
                                                "route end AA-1 CC-1"}));
    EXPECT_FALSE(battles->InBattle(target));
    EXPECT_FALSE(battles->InBattle(attacker));
}

TEST_F(Battle, TheConquestPublishesThePlayerFightAsWon) {
    std::vector<std::any> fight;
    bus->OnEventTriggered += [&](const std::string& code, const Base::EventArgs& args) {
        // The arguments are unpacked for this code alone, since the start and win codes carry null
        // and dereferencing them would crash.
        if (code == "player_fight") fight = *args;
        if (code == "player_fight_start" || code == "player_fight_win") {
            EXPECT_EQ(args, nullptr);
        }
    };
    Arm(attacker, {{"inf", 30, 1}}, target);
    RunToEnd();
    // The three arguments are the attacking country, the defending country and whether the
    // attacker won.
    ASSERT_EQ(fight.size(), 3u);
    EXPECT_EQ(std::any_cast<std::shared_ptr<ICountry>>(fight[0])->Key(), "AA");
    EXPECT_EQ(std::any_cast<std::shared_ptr<ICountry>>(fight[1])->Key(), "CC");
    EXPECT_TRUE(std::any_cast<bool>(fight[2]));
}

TEST_F(Battle, AWeakAttackEndsWhenItsTroopsRunOutAndLeavesNoMark) {
    Arm(attacker, {{"inf", 5, 1}}, target);
    std::vector<float> trace = RunToEnd();
    // 10 at 1.25 s, the last 5 at 2.5 s; at 3.75 s the gate pays nothing and the route ends.
    ASSERT_EQ(trace.size(), 15u);
    EXPECT_FLOAT_EQ(trace[4], 25);
    EXPECT_FLOAT_EQ(trace[9], 20);
    EXPECT_FLOAT_EQ(trace[14], 20);
    EXPECT_EQ(countryHandler->GetCountryByRegion(target)->Key(), "CC");
    EXPECT_FALSE(Marked(*target));
    // A failed attack publishes no fight code at all, not even the start: those codes appear only
    // with a conquest.
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"battle start CC-1", "route start AA-1 CC-1", "route end AA-1 CC-1", "battle end AA-1 CC-1"}));
}

TEST_F(Battle, NothingMovesInAStateOutsideTheList) {
    std::vector<bool> active;
    battles->OnBattlesUpdateActive += [&](bool on) { active.push_back(on); };
    battles->GameStateChanged("Menu");
    // The route is accepted while the game is paused; 40 frames are 10 s, or eight payment
    // periods, and none of them pays.
    Arm(attacker, {{"inf", 30, 1}}, target);
    Frames(40);
    EXPECT_FLOAT_EQ(Amount(*target), 35);
    EXPECT_FLOAT_EQ(Units(*attacker), 30);
    battles->GameStateChanged("Idle");
    // Five frames make exactly one period of 1.25 s, so the first payment lands here only if the
    // whole delay was still to run.
    Frames(5);
    EXPECT_FLOAT_EQ(Amount(*target), 25);  // the delay did not count down while paused
    // The listener was added after SetUp() had entered "Idle", so it sees just the two changes:
    // off for "Menu", on for "Idle".
    EXPECT_EQ(active, (std::vector<bool>{false, true}));
}

// The third entry holds 0 units and is passed over, so the payment goes to the second. It takes 2
// of the 10, and the remaining 8 do not spill over into the first entry.
TEST_F(Battle, AnAttackHitsTheLastTroopEntryWithUnits) {
    target->AddMetaData(RegionMetaData::Army, Troops({{"inf", 5, 1}, {"inf", 2, 1}, {"inf", 0, 1}}), false);
    Arm(attacker, {{"inf", 30, 1}}, target);
    RunToEnd();
    // The payment of 10 wipes the second entry; the route ends, the first entry still defends.
    EXPECT_FLOAT_EQ(Amount(*target, 0), 5);
    EXPECT_FLOAT_EQ(Amount(*target, 1), 0);
    EXPECT_EQ(countryHandler->GetCountryByRegion(target)->Key(), "CC");
    EXPECT_FALSE(Marked(*target));
}

TEST_F(Battle, TwoAttackersShareOneBattleAndTheConquestEndsBoth) {
    auto second = Region("AA-2");
    Arm(attacker, {{"inf", 30, 1}}, target);
    // The second route joins the running battle, so it is logged as a battle update and not as
    // another start.
    Arm(second, {{"inf", 30, 1}}, target);
    RunToEnd();
    EXPECT_EQ(countryHandler->GetCountryByRegion(target)->Key(), "AA");
    EXPECT_TRUE(funnels->Funnels().empty());
    int conquered = 0;
    // The comparison adds 1 for each line that contains the word, so a conquest reported once per
    // attacker would give 2.
    for (auto& e : events) conquered += e.find("conquered") != std::string::npos;
    EXPECT_EQ(conquered, 1);
    EXPECT_EQ(events[0], "battle start CC-1");
    EXPECT_NE(std::find(events.begin(), events.end(), "battle update CC-1"), events.end());
    EXPECT_FALSE(Marked(*target));
}

TEST_F(Battle, AReinforcementAddsPowerAndNeverConquersItsOwnRegion) {
    auto own = Region("AA-2");
    own->AddMetaData(RegionMetaData::Army, Troops({{"inf", 2, 1}}), false);
    Arm(attacker, {{"inf", 30, 1}}, own);
    Frames(5);
    // Against a region of the same country the payment is added instead of taken off: 2 + 10 = 12.
    EXPECT_FLOAT_EQ(Amount(*own), 12);

    // Even a reinforced region without any units left stays the player's.
    own->AddMetaData(RegionMetaData::Army, Troops({{"inf", 0, 1}}), false);
    RunToEnd();
    EXPECT_EQ(countryHandler->GetCountryByRegion(own)->Key(), "AA");
    // A conquest would have removed this record, so its presence shows that the emptied region was
    // not treated as beaten.
    EXPECT_NE(own->GetMetaData(RegionMetaData::Army), nullptr);
    EXPECT_FALSE(Marked(*own));
    EXPECT_TRUE(codes.empty());
}

TEST_F(Battle, RoutesWhoseRegionsLostTheirTroopsEndWithoutConquest) {
    // A start region without troops: the route list change must not throw.
    auto bare = Region("AA-2");
    EXPECT_NO_THROW(funnels->AddFunell(bare, target));
    EXPECT_TRUE(funnels->Funnels().empty());
    EXPECT_FALSE(Marked(*target));

    // A target whose troop record goes away mid-battle.
    Arm(attacker, {{"inf", 30, 1}}, target);
    Frames(5);
    // A conquered region has no troop record either, but here it vanished without a winning
    // payment. The route has to end without taking that for a victory.
    target->RemoveMetaData(RegionMetaData::Army);
    RunToEnd();
    EXPECT_EQ(countryHandler->GetCountryByRegion(target)->Key(), "CC");
    EXPECT_FALSE(Marked(*target));
    EXPECT_TRUE(codes.empty());
}

TEST_F(Battle, ARouteIsRecordedOpenAndArmedWhenAimed) {
    // The start region gets its troops only after this first change, so the same selection is sent
    // a second time for the battle handler to record the route.
    funnels->RegionsChanged({attacker});
    attacker->AddMetaData(RegionMetaData::Army, Troops({{"inf", 30, 1}}), false);
    funnels->RegionsChanged({attacker});
    ASSERT_EQ(funnels->Funnels().size(), 1u);
    auto route = funnels->Funnels()[0];
    EXPECT_EQ(route->EndRegion(), nullptr);
    // Recorded only once the start region holds troops.
    ASSERT_NE(battles->BattleData(route), nullptr);
    // The open route has no target yet, so its 30 units give a tick damage of 9. Aiming it at CC-1
    // brings that down to 3.5, a tenth of the 35 units there.
    EXPECT_FLOAT_EQ(battles->BattleData(route)->TickDamage, 9);
    EXPECT_TRUE(battles->InBattle(attacker));
    funnels->RegionsChanged({attacker, target});
    funnels->DragStopped({attacker, target});
    // The record is looked up again, because the pointer read while the route was open need not
    // survive the arming.
    const auto* data = battles->BattleData(route);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->DefenderRegion, target);
    EXPECT_FLOAT_EQ(data->TickDamage, 3.5f);  // lowered towards a tenth of the target's power
    EXPECT_NEAR(data->DamageDistanceDelay, 150.0f * 0.2f, 1e-3);
    EXPECT_TRUE(Marked(*target));
}

TEST_F(Battle, ReleasingOverNothingDropsTheOpenRoute) {
    attacker->AddMetaData(RegionMetaData::Army, Troops({{"inf", 30, 1}}), false);
    funnels->RegionsChanged({attacker});
    funnels->RegionsChanged({attacker});
    funnels->DragStopped({attacker});
    EXPECT_TRUE(funnels->Funnels().empty());
    EXPECT_FALSE(battles->InBattle(attacker));
    // No battle began, so there is a route end with no end region and no battle end beside it.
    EXPECT_EQ(events, (std::vector<std::string>{"route end AA-1 -"}));
}

TEST_F(Battle, AStartRegionLosesItsMarkWithItsLastRoute) {
    // The player's route AA-1 -> CC-1 while CC-1 strikes back at AA-1: AA-1 is marked as a
    // target and keeps the mark while its own route touches it, then loses it with that route.
    auto reinforcer = Region("AA-2");
    // Released keeps 30 units, so the route is still running when the test removes it. RanOut has
    // 5, so the route ends by itself after 3.75 s, as in the weak attack above.
    enum class Ending { Released, RanOut };
    for (Ending ending : {Ending::Released, Ending::RanOut}) {
        SCOPED_TRACE(ending == Ending::Released ? "released" : "ran out");
        target->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 35, 0}}), false);
        Arm(attacker, {{"inf", ending == Ending::Released ? 30.0f : 5.0f, 1}}, target);
        // A new route goes to the back of the list, so back() right after opening one is that
        // route.
        auto own = funnels->Funnels().back();
        funnels->AddFunell(target, attacker);
        auto strike = funnels->Funnels().back();
        ASSERT_TRUE(Marked(*attacker));
        // With the strike gone AA-1 is no longer a target, so only its own outgoing route can
        // still hold the mark.
        funnels->RemoveFunnel(strike);
        EXPECT_TRUE(Marked(*attacker));  // its own route still touches it
        if (ending == Ending::Released) {
            funnels->RemoveFunnel(own);
        } else {
            RunToEnd();
        }
        ASSERT_TRUE(funnels->Funnels().empty());
        EXPECT_FALSE(battles->InBattle(attacker));
        EXPECT_FALSE(Marked(*attacker));
        EXPECT_FALSE(Marked(*target));

        // So a drag released over it is no reinforcement: the open route is dropped.
        reinforcer->AddMetaData(RegionMetaData::Army, Troops({{"inf", 30, 1}}), false);
        // The drag opens at AA-2, moves over AA-1 and is let go there. A mark left behind would
        // make AA-1 look like a battle to reinforce, and the route would be armed.
        funnels->RegionsChanged({reinforcer});
        funnels->RegionsChanged({reinforcer, attacker});
        funnels->DragStopped({reinforcer, attacker});
        EXPECT_TRUE(funnels->Funnels().empty());
        EXPECT_FALSE(battles->InBattle(reinforcer));
    }
}

// Removing a route from inside a route's end event changes the lists that the handler is working
// through at that moment. Each route must still be ended exactly once and leave neither a record
// nor a mark.
TEST_F(Battle, AListenerMayRemoveARouteWhileTwoRoutesDrop) {
    auto second = Region("AA-2");
    auto other = Region("BB-1");
    other->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 20, 0}}), false);
    Arm(attacker, {{"inf", 30, 1}}, target);
    Arm(second, {{"inf", 30, 1}}, target);
    funnels->AddFunell(attacker, other);
    auto third = funnels->Funnels().back();
    bool removed = false;
    battles->OnFunnelBattleEnd += [&](auto&, auto&, bool) {
        // Removing the third route raises this same event again, inside the listener. The flag is
        // set before that call, so the nested event returns at once and does not remove the route
        // again.
        if (removed) return;
        removed = true;
        funnels->RemoveFunnel(third);
    };
    events.clear();
    // Both routes into CC-1 go in one change; the first one's end removes the third route.
    funnels->RemoveFunnel(attacker, target, true);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(funnels->Funnels().empty());
    // The first end still sees the other route into CC-1.
    for (const char* once : {"route end AA-1 CC-1 still", "route end AA-2 CC-1", "route end AA-1 BB-1", "battle end AA-1 CC-1",
                             "battle end AA-1 BB-1"})
        EXPECT_EQ(std::count(events.begin(), events.end(), once), 1) << once;
    // Together with the five lines each counted once above, this rules out extra events. The order
    // is left open, because the third route's events are nested inside those of the first.
    EXPECT_EQ(events.size(), 5u);
    EXPECT_EQ(battles->BattleData(third), nullptr);
    for (const auto& region : {attacker, second, target, other}) {
        EXPECT_FALSE(battles->InBattle(region)) << region->Key();
        EXPECT_FALSE(Marked(*region)) << region->Key();
    }
    // No record outlived its route: nothing pays any more.
    events.clear();
    // Twenty frames are 5 s, enough for four payments if a record had been left behind.
    Frames(20);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(Amount(*other), 20);
    EXPECT_FLOAT_EQ(Units(*attacker), 30);
}

TEST_F(Battle, ADragHeldOverARegionDamagesNothingThereUntilARouteIsArmedAgainstIt) {
    auto hovered = Region("BB-1");
    hovered->SetExplored(true);
    hovered->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 15, 0}}), false);
    // Every change of the hovered region's troops must fall inside its battle.
    std::vector<std::string> hoveredLog;
    float last = 15;
    // Troops are compared only when an event arrives, and a change since the last one is logged
    // ahead of the event. Damage dealt before the battle began would therefore put "damage" in
    // front of "start", and several payments between two events count as one "damage".
    auto note = [&](const std::string& what) {
        float now = Amount(*hovered);
        if (now != last) hoveredLog.push_back("damage");
        last = now;
        hoveredLog.push_back(what);
    };
    // The region is captured by reference, so the listeners follow along when the second round
    // switches to BB-2.
    battles->OnBattleStart += [&](auto& t, auto&) {
        if (t == hovered) note("start");
    };
    battles->OnBattleEnd += [&](auto&, auto& t, auto&, bool won) {
        if (t == hovered) note(won ? "end conquered" : "end");
    };

    // Fresh drags out of a region without a route. TakenBack drags out of one whose route to CC-1
    // is already fighting.
    enum class Drag { Fresh, TakenBack };
    for (Drag drag : {Drag::Fresh, Drag::TakenBack}) {
        SCOPED_TRACE(drag == Drag::Fresh ? "fresh drag" : "route taken back");
        if (drag == Drag::TakenBack) {
            // The second round plays against CC-1's country: BB-1 is the player's by now.
            hovered = Region("BB-2");
            hovered->SetExplored(true);
            hovered->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 15, 0}}), false);
            // The first round ended with a conquest, which left another value here; without the
            // reset the first event of this round would log damage that did not happen.
            last = 15;
            hoveredLog.clear();
            Arm(attacker, {{"inf", 30, 1}}, target);
            // Two frames are 0.5 s, short of the first payment at 1.25 s, so the route is in
            // battle but has paid nothing.
            Frames(2);
        } else {
            attacker->AddMetaData(RegionMetaData::Army, Troops({{"inf", 30, 1}}), false);
        }
        events.clear();
        funnels->RegionsChanged({attacker});
        // The finger rests over the region for three seconds: two payment periods.
        for (int i = 0; i < 12; ++i) {
            funnels->RegionsChanged({attacker, hovered});
            Frames(1);
        }
        EXPECT_FLOAT_EQ(Amount(*hovered), 15);
        EXPECT_EQ(countryHandler->GetCountryByRegion(hovered)->Key(), "BB");
        EXPECT_TRUE(hoveredLog.empty());
        EXPECT_FALSE(Marked(*hovered));

        funnels->DragStopped({attacker, hovered});
        std::vector<std::string> armed{"battle start " + hovered->Key(), "route start AA-1 " + hovered->Key()};
        // The battle at CC-1 ends before the new one starts. No route end is expected for it,
        // since the drag took the route over to the new target.
        if (drag == Drag::TakenBack) armed.insert(armed.begin(), "battle end AA-1 CC-1");
        EXPECT_EQ(events, armed);
        RunToEnd();
        EXPECT_EQ(countryHandler->GetCountryByRegion(hovered)->Key(), "AA");
        EXPECT_EQ(hoveredLog, (std::vector<std::string>{"start", "damage", "end conquered"}));
    }
}
