// The daily missions on the gameplay fixture: a manual clock at local offset +01:00, a reward
// list in the UI, the controller booted after the gameplay host, and, for the window tests,
// the shipped missions window.
#include <chrono>
#include <cstdlib>
#include <set>

#include "gameplay/GameplayFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/Economy/Currency/Wallet.h"
#include "meta/Missions/DailyMissionsControll.h"
#include "screens/Missions/MissionGoalView.h"
#include "screens/Missions/MissionSwitchButton.h"
#include "screens/Missions/MissionView.h"
#include "screens/Missions/MissionsDisplayer.h"
#include "screens/Rewards/RewardListPanel.h"

namespace GameplayTest {
namespace {

using namespace std::chrono;
using Engine::Json;
using Engine::Prefs;
using Engine::TimePoint;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using Group = DailyMissionsData::MissionsGroup;

// Seconds east of UTC. The manual clock and Local share this value, so the dates written in the
// tests are the local dates the missions see.
constexpr int Offset = 3600;

// Local wall time at +01:00 as a UTC time point.
TimePoint Local(int y, unsigned m, unsigned d, int h = 12, int min = 0) {
    // The offset is subtracted because local time runs ahead of UTC: 12:00 at +01:00 becomes 11:00
    // UTC.
    return time_point_cast<microseconds>(sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) - seconds(Offset));
}

// Type 0 is the soft currency and 1 the hard one, as the claim test shows by its wallet balances.
Json Money(int type, float amount) { return {{"resourceType", type}, {"value", {{"number", amount}, {"prefixIndex", 0}}}}; }

// The default of three calls leaves a mission unpassed after a single event, so tests can look at
// partial progress. Update type 2 means progress by event.
Json Event(const std::string& name, const std::string& code, int required = 3, int currency = 0, float amount = 10) {
    return {{"$type", "NEventMission"}, {"_name", name}, {"_eventCode", code}, {"_requiredEventCalls", required},
            {"_updateProgressType", 2}, {"_missionReward", Money(currency, amount)}};
}
// Passed at its first load.
Json OneDay(const std::string& name, int currency = 0, float amount = 10) {
    return {{"$type", "EnterNDays"}, {"_name", name}, {"_days", 1}, {"_updateProgressType", 0}, {"_missionReward", Money(currency, amount)}};
}
// Period 0 is a day, 1 a week and 2 a month. The count may exceed the pool size; the draw then
// returns the whole pool.
Json GroupOf(int period, int count, const std::vector<Json>& pool) {
    return {{"_groupName", "G"}, {"_periodLength", period}, {"_missionsCount", count}, {"_missionsPool", pool}};
}
// Names are the prefix and the pool index, M0, M1 and so on. The missions share one event code, so
// a single win advances every drawn one.
std::vector<Json> Pool(int n, const std::string& prefix = "M") {
    std::vector<Json> out;
    for (int i = 0; i < n; ++i) out.push_back(Event(prefix + std::to_string(i), "player_fight_win"));
    return out;
}

// Runs the missions controller against stored prefs and a clock the test moves by hand. A test
// calls Launch once with its groups and may then call Relaunch to see what a later start makes of
// the stored state. The helpers read through the controller of the latest launch, so pointers and
// data taken before a Relaunch must be fetched again.
class DailyMissions : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        clock = std::make_shared<Engine::ManualClock>(Local(2025, 1, 15), Offset);
        Engine::Clock::Set(clock);
    }
    void TearDown() override {
        // The manual clock stays installed until the base fixture is torn down, so code running
        // during shutdown still sees the test's time.
        GameplayFixture::TearDown();
        Engine::Clock::Set(nullptr);
    }

    // Sets up the scene, boots the host and starts the controller. The order is fixed: the hook
    // goes in before Build, and groups, callbacks and window are attached before Initialize, which
    // does the loading.
    void Launch(const Json& groups, bool withWindow = false) {
        withScreen = true;
        // Kept so that Relaunch can start again with the same configuration.
        _groups = groups;
        _withWindow = withWindow;
        std::shared_ptr<const Engine::Template> windowTemplate;
        if (withWindow) {
            // The shipped window lives under another asset root than the test assets. The root is
            // switched for this one load and put back before the assert, so a failed load does not
            // leave it changed.
            const auto fixtures = Engine::Assets::Root();
            Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
            windowTemplate = Engine::Template::Load("UI/Missions/MissionsDisplayer");
            Engine::Assets::SetRoot(fixtures);
            ASSERT_NE(windowTemplate, nullptr);
        }
        // The template is captured by value, so the shared pointer keeps it alive until the hook
        // runs, and again if the scene is built from it later.
        beforeInit = [this, windowTemplate] {
            auto* ui = runtime->Find("UI");
            rewardList = runtime->CreateObject("RewardList", ui)->AddComponent<TQ::UI::RewardListPanel>();
            rewardList->gameObject()->SetActive(false);
            if (windowTemplate) {
                window = runtime->Instantiate(*windowTemplate, ui)->GetComponent<MissionsDisplayer>();
                openButton = runtime->CreateObject("MissionsButton", ui)->AddComponent<Engine::Button>();
                outsideMarker = runtime->CreateObject("Attention", openButton->gameObject());
                // Off at the start, so a test that finds it on knows that the missions code
                // switched it on.
                outsideMarker->SetActive(false);
            }
        };
        Build();
        controll = runtime->CreateObject("DailyMissions")->AddComponent<DailyMissionsControll>();
        // Groups have to be read before Initialize, which draws from them and writes the period
        // start.
        controll->Data().ReadGroups(groups);
        controll->OnMissionCollected += [this](const std::string& name) { collected.push_back(name); };
        // Without a window template the pointer is still null and the controller runs with no
        // display.
        if (window) {
            controll->SetDisplay(window);
            window->SetOpenButton(openButton, outsideMarker);
            window->OnMenuActive += [this](const std::string& key, bool shown, TQ::UI::UIPanel*) {
                menus.push_back(key + (shown ? "+" : "-"));
            };
        }
        // Last, so that the marker can already be right when Launch returns: a mission passed at
        // load lights it before the window is opened.
        controll->Initialize(*systems);
    }
    // Acts as a closed and reopened game: prefs are saved, the runtime is restarted, and the clock
    // moves before the new launch, so loading happens at the new time.
    void Relaunch(TimePoint at) {
        Prefs::Save();
        Restart();
        // The old window belongs to the runtime just restarted. Launch sets the pointer again only
        // when a window is wanted, so a stale one would pass its null check.
        window = nullptr;
        clock->Set(at);
        Launch(_groups, _withWindow);
    }
    DailyMissionsData& Data() { return controll->Data(); }
    Group& G(int g = 0) { return Data().MGroups()[size_t(g)]; }
    // Names in draw order, not pool order. A position in this list is the mission index used by
    // the claim calls and by the M number in the prefs keys.
    std::vector<std::string> Drawn(int g = 0) {
        std::vector<std::string> out;
        for (const auto& d : Data().GetAllMissionsData(g)) out.push_back(d->Mission->Name());
        return out;
    }
    // The event carries no arguments, so what counts here is the code alone.
    void Bus(const std::string& code) { bus->OnEventTriggered.Invoke(code, nullptr); }
    // Frames of one second: game time and the clock move on together.
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves first, so the frame that follows already sees the new second.
            clock->AdvanceSeconds(1.0);
            runtime->Step(1.0);
        }
    }
    // The window reuses its rows and switches spare ones off, so Rows() can be longer than the
    // group on show.
    std::vector<MissionView*> ActiveRows() const {
        std::vector<MissionView*> out;
        for (auto* row : window->Rows())
            if (row->gameObject()->ActiveSelf()) out.push_back(row);
        return out;
    }

    std::shared_ptr<Engine::ManualClock> clock;
    DailyMissionsControll* controll = nullptr;
    TQ::UI::RewardListPanel* rewardList = nullptr;
    MissionsDisplayer* window = nullptr;
    Engine::Button* openButton = nullptr;
    Engine::GameObject* outsideMarker = nullptr;
    // Not cleared by Launch, so names and menu changes add up over relaunches.
    std::vector<std::string> collected;
    std::vector<std::string> menus;

private:
    Json _groups;
    bool _withWindow = false;
};

// ----- periods -----

struct PeriodCase {
    const char* name;
    int period;
    TimePoint load;
    // Start of the period containing the load, in the exact text form kept in prefs, local offset
    // included.
    const char* storedStart;
    std::int32_t seed;
    // One minute before the period ends: the draw must survive. The redraw time is the first
    // moment after it.
    TimePoint lastKept;
    TimePoint redraw;
    const char* newStart;
};

// Walks each period kind through three starts: a first load, one in the last minute, and one at
// the due moment. For the week, Wednesday the 15th stores Sunday the 12th, the draw holds until
// Sunday the 19th at 23:59, and Monday at 00:00 redraws with the 19th as its start.
TEST_F(DailyMissions, PeriodsKeepTheirMissionsUntilDueAndRedrawWithTheNewStart) {
    const PeriodCase cases[] = {
        {"week", 1, Local(2025, 1, 15), "2025-01-12T00:00:00.000000+01:00", 1064537280, Local(2025, 1, 19, 23, 59), Local(2025, 1, 20, 0, 0),
         "2025-01-19T00:00:00.000000+01:00"},
        {"day", 0, Local(2025, 3, 10), "2025-03-10T00:00:00.000000+01:00", 1064619360, Local(2025, 3, 10, 23, 59), Local(2025, 3, 11, 0, 0),
         "2025-03-11T00:00:00.000000+01:00"},
        {"month", 2, Local(2025, 2, 10), "2025-02-01T00:00:00.000000+01:00", 1064566080, Local(2025, 2, 28, 23, 59), Local(2025, 3, 1, 0, 0),
         "2025-03-01T00:00:00.000000+01:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses the same keys, so what the case before it stored has to go first.
        Prefs::DeleteAll();
        clock->Set(c.load);
        Launch(Json::array({GroupOf(c.period, 2, Pool(5))}));
        EXPECT_EQ(Prefs::GetString("MGroup0-LGD"), c.storedStart);
        EXPECT_EQ(Group::SeedOf(G().PeriodStart()), c.seed);
        const auto first = Drawn();
        // Progress and a taken flag of this period.
        Bus("player_fight_win");
        // The taken flags are written straight to prefs and are picked up at the next load. The
        // closing bracket is part of the stored key and must be kept, or the loader does not find
        // the flag.
        Prefs::SetInt("G0-M1-Taken)", 1);
        Prefs::SetInt("G0-G0-Taken)", 1);
        const std::string progress = Prefs::GetString("G0-M0-Progress");
        // One win is one of three calls, enough to have something stored that the redraw can drop.
        ASSERT_EQ(progress, "1");

        Relaunch(c.lastKept);
        EXPECT_EQ(Prefs::GetString("MGroup0-LGD"), c.storedStart);
        EXPECT_EQ(Drawn(), first);
        EXPECT_EQ(Prefs::GetString("G0-M0-Progress"), "1");
        EXPECT_TRUE(Data().GetMissionData(0, 1)->RewardTaken());

        Relaunch(c.redraw);
        EXPECT_EQ(Prefs::GetString("MGroup0-LGD"), c.newStart);
        // A redraw removes the missions' entries but writes 0 for the goals. The default of -1
        // below tells a stored 0 from a missing key.
        EXPECT_FALSE(Prefs::HasKey("G0-M0-Progress"));
        EXPECT_FALSE(Prefs::HasKey("G0-M1-Taken)"));
        EXPECT_EQ(Prefs::GetInt("G0-G0-Taken)", -1), 0);
        EXPECT_FALSE(Data().GetMissionData(0, 1)->RewardTaken());
        // Ends this case's runtime before the next Launch builds another.
        Restart();
    }
}

TEST_F(DailyMissions, WeekSeedsMatchTheirSundays) {
    // The seed follows the period start, not the moment of loading. The two values differ by
    // 10080, the number of minutes in seven days.
    EXPECT_EQ(Group::SeedOf(Group::GetStartOfChoosenPeriod(Group::PeriodType::Week, Local(2025, 1, 15))), 1064537280);
    EXPECT_EQ(Group::SeedOf(Group::GetStartOfChoosenPeriod(Group::PeriodType::Week, Local(2025, 1, 20))), 1064547360);
    // The week is shown ending on the Monday eight days after its Sunday.
    const TimePoint start = Group::GetStartOfChoosenPeriod(Group::PeriodType::Week, Local(2025, 1, 15));
    EXPECT_EQ(Group::GetEndOfChoosenPeriod(Group::PeriodType::Week, start), Local(2025, 1, 20, 0, 0));
}

TEST_F(DailyMissions, AnUnreadableStoredStartDrawsAnewWithEmptyProgress) {
    // The stored text is not in the form the loader writes. It is logged and handled like an
    // expired period, so the progress of 2 goes as well and the next win counts from 1.
    Prefs::SetString("MGroup0-LGD", "15/01/2025 00:00");
    Prefs::SetString("G0-M0-Progress", "2");
    Launch(Json::array({GroupOf(0, 1, Pool(1))}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "15/01/2025 00:00"));
    EXPECT_EQ(Prefs::GetString("MGroup0-LGD"), "2025-01-15T00:00:00.000000+01:00");
    EXPECT_FALSE(Prefs::HasKey("G0-M0-Progress"));
    Bus("player_fight_win");
    EXPECT_EQ(Prefs::GetString("G0-M0-Progress"), "1");
}

// ----- draw -----

TEST_F(DailyMissions, OneSeedGivesOneSetAndAFullPoolComesBackWhole) {
    // Three pools against a count of four: larger, equal and smaller. The larger one gives a
    // choice of missions, the others can vary in order alone.
    Launch(Json::array({GroupOf(1, 4, Pool(8)), GroupOf(1, 4, Pool(4)), GroupOf(1, 4, Pool(2))}));
    const TimePoint start = Local(2025, 1, 12, 0, 0);
    // The generator's algorithm is fixed: this set is the same in every run on every machine.
    std::vector<std::string> names;
    for (const auto& m : G(0).GetMissionsForPeriod(start)) names.push_back(m->Name());
    EXPECT_EQ(names, Drawn(0));
    // The order is pinned along with the names, since the index in the prefs keys depends on it. A
    // change to the generator, the seed or the picking would give players a different set in the
    // middle of a period.
    EXPECT_EQ(names, (std::vector<std::string>{"M5", "M2", "M1", "M6"}));

    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(Drawn(1)), (std::vector<std::string>{"M0", "M1", "M2", "M3"}));
    EXPECT_EQ(sorted(Drawn(2)), (std::vector<std::string>{"M0", "M1"}));
    // The order of a whole pool follows the seed.
    std::set<std::vector<std::string>> orders;
    // Six weekly starts give six seeds. The members have to stay the same each time, while at
    // least two of the orders must differ.
    for (int week = 0; week < 6; ++week) {
        std::vector<std::string> order;
        for (const auto& m : G(1).GetMissionsForPeriod(start + hours(24 * 7 * week))) order.push_back(m->Name());
        EXPECT_EQ(sorted(order), sorted(Drawn(1)));
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);
}

// ----- kinds -----

TEST_F(DailyMissions, PlayedTimeStoresHoursAndMinutes) {
    // No groups, so the controller has no mission to update and the test calls Update itself. Each
    // call stands for one played minute.
    Launch(Json::array());
    auto mission = std::shared_ptr<Mission>(Engine::TypeRegistry::Instance().CreateAs<Mission>("PlayNTotalTime", Json::object()));
    auto progress = mission->DeserializeProgress("", systems);
    bool save = false, passed = false;
    // The mission is built from empty settings and passes at five minutes: it is still unpassed
    // before each of these five updates and passed after the last.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(mission->Passed(progress.get())) << i;
        progress->Update(*mission, save, passed, {});
        EXPECT_TRUE(save);
    }
    EXPECT_TRUE(passed);
    // Fifty-four more updates bring the total to 59. The next one carries into the hours, and
    // minutes are stored without a leading zero, so 60 minutes read "1:0".
    for (int i = 5; i < 59; ++i) progress->Update(*mission, save, passed, {});
    EXPECT_EQ(mission->SerializeProgress(progress.get()), "0:59");
    progress->Update(*mission, save, passed, {});
    EXPECT_EQ(mission->SerializeProgress(progress.get()), "1:0");
    EXPECT_EQ(mission->SerializeProgress(mission->DeserializeProgress("2:7", systems).get()), "2:7");
}

// A month group keeps one draw over all the starts. The 15th counts once although it is entered
// twice, the 16th makes two, and the 18th makes three although the 17th was missed: the days need
// not follow one another.
TEST_F(DailyMissions, DaysEnteredCountEachDateOnce) {
    const Json enter = {{"$type", "EnterNDays"}, {"_name", "E"}, {"_days", 3}, {"_updateProgressType", 0}};
    Launch(Json::array({GroupOf(2, 1, {enter})}));
    EXPECT_FALSE(Data().GetMissionData(0, 0)->Passed());
    Relaunch(Local(2025, 1, 15, 18));
    // The count stands before the ampersand and the last counted date after it. That date is how a
    // second start on the same day is recognised.
    EXPECT_EQ(Prefs::GetString("G0-M0-Progress").substr(0, 2), "1&");
    Relaunch(Local(2025, 1, 16));
    EXPECT_FALSE(Data().GetMissionData(0, 0)->Passed());
    Relaunch(Local(2025, 1, 18));
    EXPECT_TRUE(Data().GetMissionData(0, 0)->Passed());
    EXPECT_EQ(Prefs::GetString("G0-M0-Progress"), "3&2025-01-18T00:00:00.000000+01:00");
}

TEST_F(DailyMissions, EventMissionsCountOnlyTheirOwnCode) {
    Launch(Json::array({GroupOf(0, 2, {Event("Nuke", "nuke", 2), {{"$type", "RebellionMission"}, {"_name", "Rebel"},
                                                                      {"_requiredEventCalls", 1}, {"_updateProgressType", 2}}})}));
    // The draw decides which of the two comes first, so they are looked up by name.
    const auto nuke = Data().GetMissionData(0, Drawn()[0] == "Nuke" ? 0 : 1);
    const auto rebel = Data().GetMissionData(0, Drawn()[0] == "Nuke" ? 1 : 0);
    // Codes are compared whole and with case: "nuke_ready" and "Nuke" do not count, which leaves
    // one call of the two needed.
    for (const char* code : {"nuke", "nuke_ready", "building_upgrade", "Nuke"}) Bus(code);
    EXPECT_EQ(nuke->Mission->SerializeProgress(nuke->Progress.get()), "1");
    EXPECT_FALSE(nuke->Passed());
    EXPECT_FALSE(rebel->Passed());
    // This mission is given no event code in its settings; it listens for this one by its type.
    Bus("rebellion_start");
    EXPECT_TRUE(rebel->Passed());
    Bus("nuke");
    EXPECT_TRUE(nuke->Passed());
}

TEST_F(DailyMissions, ConquestIgnoresCountriesOfOneRegionAtLoad) {
    const Json conquer = {{"$type", "CountryConquerMission"}, {"_name", "C"}, {"_requiredEventCalls", 1}, {"_updateProgressType", 2}};
    Launch(Json::array({GroupOf(0, 1, {conquer})}));
    const auto data = Data().GetMissionData(0, 0);
    // CC is ignored and leaves no progress entry at all, while AA below counts and is stored as
    // the one call needed.
    statusTracker->OnCountryDestroyed.Invoke(Country("CC"));
    EXPECT_FALSE(data->Passed());
    EXPECT_FALSE(Prefs::HasKey("G0-M0-Progress"));
    statusTracker->OnCountryDestroyed.Invoke(Country("AA"));
    EXPECT_TRUE(data->Passed());
    EXPECT_EQ(Prefs::GetString("G0-M0-Progress"), "1");
}

TEST_F(DailyMissions, AMissionAskingForNothingIsFull) {
    // No required calls are given, so the requirement is 0. The bar must show full instead of
    // dividing 0 by 0.
    Launch(Json::array({GroupOf(0, 1, {{{"$type", "CountryConquerMission"}, {"_name", "C"}, {"_updateProgressType", 2}}})}));
    auto* row = runtime->CreateObject("Row");
    auto* label = row->AddComponent<Engine::Label>();
    auto* fill = runtime->CreateObject("Fill", row)->AddComponent<Engine::Image>();
    Data().GetMissionData(0, 0)->DisplayMissionProgress(*label, *fill);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_EQ(label->Text(), "0/0");
}

// The groups have different periods, a day and a week, but both missions ask for an update every
// 60 seconds, and that length decides which updater they share.
TEST_F(DailyMissions, MissionsOfOnePeriodShareOneUpdater) {
    const Json play = {{"$type", "PlayNTotalTime"}, {"_name", "P"}, {"_updateProgressType", 1}, {"_updatePeriodLengthInSeconds", 60}};
    Json other = play;
    other["_name"] = "Q";
    Launch(Json::array({GroupOf(0, 1, {play}), GroupOf(1, 1, {other})}));
    // At 59 seconds nothing is due. Two more reach 61, just past the first update and well before
    // the second.
    Seconds(59);
    EXPECT_FALSE(Prefs::HasKey("G0-M0-Progress"));
    Seconds(2);
    // One updater walks both lists once a minute; a second one would count each mission twice.
    EXPECT_EQ(Prefs::GetString("G0-M0-Progress"), "0:1");
    EXPECT_EQ(Prefs::GetString("G1-M0-Progress"), "0:1");
}

TEST_F(DailyMissions, MisconfiguredMissionsAreLoggedAndNeverCount) {
    // A mission of played time has no event to wait for, so update type 2 does not fit it. It
    // still gets drawn and loaded, but no update ever reaches it, not even after two minutes.
    const Json play = {{"$type", "PlayNTotalTime"}, {"_name", "P"}, {"_updateProgressType", 2}};
    Launch(Json::array({GroupOf(0, 1, {play})}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Mission \"PlayNTotalTime\" not inherited from IEventDependentMission, but its update type marked as ByEvent. "
                             "We cant handle such situation :("));
    Seconds(120);
    EXPECT_FALSE(Prefs::HasKey("G0-M0-Progress"));

    auto* foreign = Data().GetMissionData(0, 0)->Mission.get();
    // Progress of another mission kind is refused with a warning and counts as not passed. A null
    // progress gives an empty string and a log line.
    NEventMissionProgress wrong;
    EXPECT_FALSE(foreign->Passed(&wrong));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Wrong progress type! Cant check."));
    EXPECT_EQ(foreign->SerializeProgress(nullptr), "");
    EXPECT_TRUE(log.Contains("Wrong mission to serialize progress or NULL progress var!"));
}

// ----- claims -----

TEST_F(DailyMissions, ClaimAllSumsPerCurrencyInFirstSeenOrder) {
    Launch(Json::array({GroupOf(0, 3, {OneDay("Hard", 1, 5), OneDay("SoftA", 0, 100), OneDay("SoftB", 0, 50)})}), true);
    auto& wallet = *Wallet::Instance();
    // Balances are read before the claim and compared by difference, so the test does not depend
    // on what the wallet starts with.
    const float soft = wallet.Get(ResourceType::Soft).Value().Number(), hard = wallet.Get(ResourceType::Hard).Value().Number();
    // This day's draw claims a soft-currency mission first.
    ASSERT_NE(Drawn()[0], "Hard");
    window->Show();
    controll->ClaimAllMissionsRewardFromGroup(0);
    ASSERT_EQ(rewardList->Rewards().size(), 2u);
    // The two soft rewards, 100 and 50, are merged into one entry of 150; the hard one stays
    // apart.
    EXPECT_EQ(rewardList->Rewards()[0].Text, "150");
    EXPECT_EQ(rewardList->Rewards()[1].Text, "5");
    EXPECT_EQ(collected, Drawn());
    EXPECT_FLOAT_EQ(wallet.Get(ResourceType::Soft).Value().Number(), soft + 150);
    EXPECT_FLOAT_EQ(wallet.Get(ResourceType::Hard).Value().Number(), hard + 5);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(Prefs::GetInt("G0-M" + std::to_string(m) + "-Taken)"), 1);
    // Nothing is paid twice.
    controll->ClaimAllMissionsRewardFromGroup(0);
    // Both ways of claiming are tried, in bulk and by single mission, and neither may add a fourth
    // name.
    controll->ClaimMissionReward(0);
    EXPECT_EQ(collected.size(), 3u);
}

TEST_F(DailyMissions, APassedUnclaimedMissionLosesItsRewardAtTheRedraw) {
    Launch(Json::array({GroupOf(0, 1, {Event("Win", "player_fight_win", 1, 1, 7)})}));
    Bus("player_fight_win");
    ASSERT_TRUE(Data().GetMissionData(0, 0)->Passed());
    // The next day draws anew. The mission starts unpassed and no reward waits, so the 7 hard
    // units left unclaimed are gone.
    Relaunch(Local(2025, 1, 16));
    EXPECT_FALSE(Data().GetMissionData(0, 0)->Passed());
    EXPECT_FALSE(G().NotTakenRewardsExists());
}

// ----- group goals -----

Json WithGoals(Json group, std::vector<int> goals) {
    // The group is taken by value, so the caller's copy stays unchanged. A group that lists no
    // goals gets a single one at 100 points.
    group["_goalsRequiredPoints"] = goals;
    return group;
}
// 0 is a goal not reached, 1 one that is reached and can be claimed, 2 one that is taken.
std::vector<Group::GoalStatus> Statuses(std::initializer_list<int> codes) {
    std::vector<Group::GoalStatus> out;
    for (int c : codes) out.push_back(static_cast<Group::GoalStatus>(c));
    return out;
}

// Every taken mission is an equal share of the points that close the group, rounded up, so
// two of three reach the half-way goal; claiming a goal marks it and every reached one before
// it taken, and pays nothing.
TEST_F(DailyMissions, TakenMissionsReachTheGoalsAndAGoalClaimTakesEveryReachedOneUpToIt) {
    Launch(Json::array({WithGoals(GroupOf(0, 3, {OneDay("A"), OneDay("B"), OneDay("C")}), {50, 100})}));
    EXPECT_EQ(G().GroupProgress(), 0);
    EXPECT_EQ(G().GoalThreshold(0), 50);
    EXPECT_EQ(G().GoalThreshold(1), 100);
    std::string name;
    // The sum is rounded, not the single share: one of three is 33.3, so 34, and two are 66.7, so
    // 67 rather than twice 34. 34 misses the goal at 50, 67 reaches it and 100 reaches both.
    const std::vector<std::pair<int, std::vector<Group::GoalStatus>>> steps = {
        {34, Statuses({0, 0})}, {67, Statuses({1, 0})}, {100, Statuses({1, 1})}};
    for (int m = 0; m < 3; ++m) {
        Data().ClaimMissionReward(0, m, name);
        EXPECT_EQ(G().GroupProgress(), steps[size_t(m)].first) << m;
        EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), steps[size_t(m)].second) << m;
    }
    // Only the goals wait now.
    EXPECT_TRUE(G().NotTakenRewardsExists());
    const float soft = Wallet::Instance()->Get(ResourceType::Soft).Value().Number();
    // A new capture, so the lines found below come from this claim and not from the launch or the
    // mission claims.
    Engine::LogCapture log;
    Data().ClaimMissionGroupGoalReward(0, 1);
    EXPECT_TRUE(log.Contains("Reward of goal num 0 - taken"));
    EXPECT_TRUE(log.Contains("Reward of goal num 1 - taken"));
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({2, 2}));
    EXPECT_EQ(Prefs::GetInt("G0-G0-Taken)"), 1);
    EXPECT_EQ(Prefs::GetInt("G0-G1-Taken)"), 1);
    EXPECT_FALSE(G().NotTakenRewardsExists());
    // The soft balance was read after the mission rewards were paid, so a goal that paid anything
    // would show here.
    EXPECT_FLOAT_EQ(Wallet::Instance()->Get(ResourceType::Soft).Value().Number(), soft);
    // A goal already taken is not taken again.
    Engine::LogCapture again;
    Data().ClaimMissionGroupGoalReward(0, 1);
    EXPECT_FALSE(again.Contains("Reward of goal num"));
}

TEST_F(DailyMissions, AGoalNotReachedCannotBeClaimed) {
    Launch(Json::array({WithGoals(GroupOf(0, 2, {OneDay("A"), Event("E", "player_fight_win")}), {50, 100})}));
    std::string name;
    // One of two missions taken gives 50 points, which reaches the first goal and not the second.
    Data().ClaimMissionReward(0, Drawn()[0] == "A" ? 0 : 1, name);
    ASSERT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({1, 0}));
    // Asking for goal 1 still takes the reached goal 0 before it, but goal 1 itself stays at 0, in
    // memory and in prefs.
    Data().ClaimMissionGroupGoalReward(0, 1);
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({2, 0}));
    EXPECT_EQ(Prefs::GetInt("G0-G1-Taken)", -1), 0);
}

// A pool smaller than the missions per period: the drawn missions close the group.
TEST_F(DailyMissions, TheDrawnMissionsCloseASmallPoolsGroup) {
    // The shares are split over the two missions drawn, not the five asked for: 50 and then 100.
    // Split over five, the group would stop at 40 and never reach its goal.
    Launch(Json::array({GroupOf(0, 5, {OneDay("A"), OneDay("B")})}));
    std::string name;
    Data().ClaimMissionReward(0, 0, name);
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({0}));
    Data().ClaimMissionReward(0, 1, name);
    EXPECT_EQ(G().GroupProgress(), 100);
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({1}));
}

// A restart in the same period counts the taken missions again and keeps the taken goals; the
// redraw sets the goals' entries to 0 and starts the points anew.
TEST_F(DailyMissions, GoalsSurviveARestartAndAreResetByTheRedraw) {
    Launch(Json::array({WithGoals(GroupOf(0, 2, {OneDay("A"), OneDay("B")}), {50, 100})}));
    std::string name;
    Data().ClaimMissionReward(0, 0, name);
    Data().ClaimMissionGroupGoalReward(0, 0);
    Relaunch(Local(2025, 1, 15, 20));
    // The points are not read from an entry of their own here: one taken mission of two makes 50
    // again. The goal stays at 2 and does not fall back to claimable.
    EXPECT_EQ(G().GroupProgress(), 50);
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({2, 0}));
    Data().ClaimMissionReward(0, 1, name);
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({2, 1}));

    // The next day is a new period, so points and goals go back to nothing although both missions
    // had been taken.
    Relaunch(Local(2025, 1, 16, 9));
    EXPECT_EQ(G().GroupProgress(), 0);
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({0, 0}));
    EXPECT_EQ(Prefs::GetInt("G0-G0-Taken)", -1), 0);
    EXPECT_EQ(Prefs::GetInt("G0-G1-Taken)", -1), 0);
    // The new day's first entrance passes the missions again; one claim reaches the first goal,
    // which is claimable once more.
    Data().ClaimMissionReward(0, 0, name);
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({1, 0}));
}

// A group closed by no points never reaches a goal.
TEST_F(DailyMissions, AGroupOfNoPointsReachesNoGoal) {
    Json group = GroupOf(0, 1, {OneDay("A")});
    // With nothing to collect, a taken mission adds no points. The goal must stay unreached, or a
    // reward would wait in a group that has no points to give.
    group["_requiredRewardPointsToClose"] = 0;
    Launch(Json::array({group}));
    std::string name;
    Data().ClaimMissionReward(0, 0, name);
    EXPECT_EQ(G().GroupProgress(), 0);
    EXPECT_EQ(G().CurrentSessionGroupGoalsStatus(), Statuses({0}));
    EXPECT_FALSE(G().NotTakenRewardsExists());
}

// ----- window -----

TEST_F(DailyMissions, OpeningShowsTheFirstGroupWithItsTabSelected) {
    Launch(Json::array({GroupOf(1, 5, Pool(5)), GroupOf(1, 3, Pool(3, "N"))}), true);
    // The second group is selected first, so the test shows that opening goes back to the first
    // one and does not keep the last choice.
    window->SwitchToMissionsGroup(1);
    openButton->onClick.Invoke();
    EXPECT_TRUE(window->gameObject()->ActiveSelf());
    EXPECT_EQ(menus, std::vector<std::string>{"tasks+"});
    EXPECT_EQ(window->ActiveGroup(), 0);
    auto* tab0 = window->SwitchButtons()[0].Get();
    EXPECT_TRUE(tab0->Selected());
    // The selected tab cannot be clicked again; it becomes clickable once another tab is chosen.
    EXPECT_FALSE(tab0->Button()->Interactable());
    EXPECT_TRUE(window->SwitchButtons()[1].Get()->Button()->Interactable());
    EXPECT_EQ(ActiveRows().size(), 5u);

    window->SwitchButtons()[1].Get()->Button()->onClick.Invoke();
    EXPECT_EQ(window->ActiveGroup(), 1);
    EXPECT_EQ(ActiveRows().size(), 3u);
    // The five rows made for the first group are kept. Three serve the second group and two are
    // switched off.
    EXPECT_EQ(window->Rows().size(), 5u);
    EXPECT_FALSE(tab0->Selected());
    EXPECT_TRUE(tab0->Button()->Interactable());
    // A week group counts nothing down.
    EXPECT_FALSE(window->CountdownRunning());
}

TEST_F(DailyMissions, HeaderCountsTakenRewards) {
    // Five missions in the pool and five asked for, so all are drawn whatever the seed. Two pass
    // at load and three wait for wins, hence 2 of 5 after claiming everything.
    std::vector<Json> pool = {OneDay("A"), OneDay("B")};
    for (int i = 0; i < 3; ++i) pool.push_back(Event("E" + std::to_string(i), "player_fight_win"));
    Launch(Json::array({GroupOf(1, 5, pool)}), true);
    window->Show();
    controll->ClaimAllMissionsRewardFromGroup(0);
    // The test assets carry no texts: the header is the key with the count after it.
    EXPECT_EQ(window->Header()->Text(), "[ToDoList] (2/5)");
}

TEST_F(DailyMissions, ClaimingTheLastRewardHidesClaimAllAndTheOutsideMarker) {
    Launch(Json::array({GroupOf(0, 2, {OneDay("A"), Event("E", "player_fight_win")}), GroupOf(1, 1, {Event("W", "nuke", 1)})}), true);
    // A passes at load, so the marker is on before the window has been shown.
    EXPECT_TRUE(outsideMarker->ActiveSelf());
    window->Show();
    EXPECT_TRUE(window->ClaimAllButton()->gameObject()->ActiveSelf());
    const int claimable = Drawn()[0] == "A" ? 0 : 1;
    EXPECT_TRUE(window->Rows()[size_t(claimable)]->ClaimButton()->gameObject()->ActiveSelf());
    EXPECT_FALSE(window->Rows()[size_t(1 - claimable)]->ClaimButton()->gameObject()->ActiveSelf());

    // A reward waiting in the other group keeps the marker on.
    Bus("nuke");
    window->Rows()[size_t(claimable)]->ClaimButton()->onClick.Invoke();
    EXPECT_EQ(collected, std::vector<std::string>{"A"});
    // The first group has no passed mission left, and its 50 points do not reach the goal at 100.
    // Its tab marker goes off while the other tab keeps its own.
    EXPECT_FALSE(window->ClaimAllButton()->gameObject()->ActiveSelf());
    EXPECT_TRUE(window->Rows()[size_t(claimable)]->TakenMark()->ActiveSelf());
    EXPECT_TRUE(outsideMarker->ActiveSelf());
    EXPECT_TRUE(window->SwitchButtons()[1].Get()->NotTakenRewardsMarker()->ActiveSelf());
    EXPECT_FALSE(window->SwitchButtons()[0].Get()->NotTakenRewardsMarker()->ActiveSelf());

    window->SwitchToMissionsGroup(1);
    window->Rows()[0]->ClaimButton()->onClick.Invoke();
    EXPECT_FALSE(window->ClaimAllButton()->gameObject()->ActiveSelf());
    // The group's one mission taken reaches its goal, which waits in its turn.
    EXPECT_TRUE(outsideMarker->ActiveSelf());
    window->GoalRows()[0]->ClaimButton()->onClick.Invoke();
    EXPECT_FALSE(outsideMarker->ActiveSelf());
}

TEST_F(DailyMissions, TheDayCountdownReachesZeroAtMidnightAndDrawsAnew) {
    // One minute before midnight, so the countdown starts at exactly 60 seconds.
    clock->Set(Local(2025, 1, 15, 23, 59));
    Launch(Json::array({GroupOf(0, 1, Pool(1)), GroupOf(1, 1, Pool(1))}), true);
    // Written after the launch, so the entry can vanish later only through the redraw at midnight.
    Prefs::SetString("G0-M0-Progress", "2");
    window->Show();
    EXPECT_TRUE(window->CountdownRunning());
    EXPECT_EQ(window->LeftTime()->Text(), "0H 1M 0S");
    Seconds(30);
    EXPECT_EQ(window->LeftTime()->Text(), "0H 0M 30S");
    // The second half minute reaches 00:00. The window closes itself, and the day group is drawn
    // again in the same run, without a restart.
    Seconds(30);
    EXPECT_FALSE(window->gameObject()->ActiveSelf());
    EXPECT_EQ(menus, (std::vector<std::string>{"tasks+", "tasks-"}));
    EXPECT_EQ(Prefs::GetString("MGroup0-LGD"), "2025-01-16T00:00:00.000000+01:00");
    EXPECT_FALSE(Prefs::HasKey("G0-M0-Progress"));
    // The week group is not due yet.
    EXPECT_EQ(Prefs::GetString("MGroup1-LGD"), "2025-01-12T00:00:00.000000+01:00");
}

TEST_F(DailyMissions, GoalRowsShowTheActiveGroupsGoalsAndTheirClaim) {
    Launch(Json::array({WithGoals(GroupOf(0, 2, {OneDay("A"), OneDay("B")}), {50, 100}), GroupOf(1, 1, {Event("W", "nuke", 1)})}),
           true);
    window->Show();
    // Goal rows are reused like mission rows. The list is rebuilt at each call, so it follows
    // every claim and group switch.
    const auto goals = [this] {
        std::vector<MissionGoalView*> out;
        for (auto* goal : window->GoalRows())
            if (goal->gameObject()->ActiveSelf()) out.push_back(goal);
        return out;
    };
    ASSERT_EQ(goals().size(), 2u);
    // The test assets carry no texts: the key with the goal's number.
    EXPECT_EQ(goals()[0]->Title()->Text(), "[MissionGoal] 1");
    EXPECT_EQ(goals()[1]->Title()->Text(), "[MissionGoal] 2");
    EXPECT_EQ(goals()[0]->ProgressText()->Text(), "0/50");
    EXPECT_EQ(goals()[1]->ProgressText()->Text(), "0/100");
    EXPECT_FALSE(goals()[0]->ClaimButton()->gameObject()->ActiveSelf());

    // One of two missions makes 50 points: the first goal is full and can be claimed, the second
    // stands at half.
    window->Rows()[0]->ClaimButton()->onClick.Invoke();
    EXPECT_EQ(goals()[0]->ProgressText()->Text(), "50/50");
    EXPECT_EQ(goals()[1]->ProgressText()->Text(), "50/100");
    EXPECT_FLOAT_EQ(goals()[1]->ProgressFill()->FillAmount(), 0.5f);
    EXPECT_TRUE(goals()[0]->ClaimButton()->gameObject()->ActiveSelf());
    EXPECT_FALSE(goals()[1]->ClaimButton()->gameObject()->ActiveSelf());

    // Claiming everything covers the missions only. The points rise to 100, so both goals now wait
    // and keep the markers on.
    window->ClaimAllButton()->onClick.Invoke();
    EXPECT_FALSE(window->ClaimAllButton()->gameObject()->ActiveSelf());
    // No mission waits, the goals do.
    EXPECT_TRUE(outsideMarker->ActiveSelf());
    EXPECT_TRUE(window->SwitchButtons()[0].Get()->NotTakenRewardsMarker()->ActiveSelf());
    // Claiming the first goal leaves the second alone, though it is reached too: a claim takes
    // earlier goals with it, not later ones.
    goals()[0]->ClaimButton()->onClick.Invoke();
    EXPECT_FALSE(goals()[0]->ClaimButton()->gameObject()->ActiveSelf());
    EXPECT_TRUE(goals()[0]->TakenMark()->ActiveSelf());
    EXPECT_TRUE(goals()[1]->ClaimButton()->gameObject()->ActiveSelf());
    EXPECT_TRUE(outsideMarker->ActiveSelf());
    goals()[1]->ClaimButton()->onClick.Invoke();
    EXPECT_TRUE(goals()[1]->TakenMark()->ActiveSelf());
    EXPECT_FALSE(outsideMarker->ActiveSelf());
    EXPECT_EQ(Prefs::GetInt("G0-G1-Taken)"), 1);

    // The week group's one goal in the first row, the second row switched off.
    window->SwitchToMissionsGroup(1);
    ASSERT_EQ(goals().size(), 1u);
    EXPECT_EQ(goals()[0]->ProgressText()->Text(), "0/100");
    // This row showed a taken goal a moment ago. Its mark and button must follow the new group's
    // goal, which is not reached.
    EXPECT_FALSE(goals()[0]->TakenMark()->ActiveSelf());
    EXPECT_FALSE(goals()[0]->ClaimButton()->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace GameplayTest
