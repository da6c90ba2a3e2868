// The fight shown on a conquered region of the test planet (BB is the player where a test
// approves it): the cut-scene started, the orbling and buildings hidden meanwhile, and what
// the end of the fight's countdown selects and shows.
#include <filesystem>
#include <fstream>

#include "../../gameplay/GameplayFixture.h"
#include "engine/core/TypeReflection.h"
#include "framework/UI/ConfirmationPanel/InformationPanel.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/Cutscenes/Cutscene.h"
#include "presentation/Cutscenes/CutsceneSystem.h"
#include "presentation/Planet/AutoConquer.h"
#include "presentation/Planet/BattleVisual.h"
#include "presentation/Planet/BuildingsView.h"
#include "presentation/Planet/OrblingHandler.h"
#include "presentation/Planet/OrblingView.h"
#include "world/Countries/Conquer.h"
#include "world/Planet/BuildingsHandler.h"

namespace BattleVisualTest {

using namespace GameplayTest;
using TQ::Gameplay::Cutscenes::Cutscene;
using TQ::Gameplay::Cutscenes::CutsceneObjects;
using TQ::Gameplay::Cutscenes::CutsceneSystem;
using TQ::Gameplay::Services::BallActiveCondition;
using TQ::Gameplay::Services::CutsceneType;
using TQ::Gameplay::TimeActions::TimeAction;

// Keeps what the fight was started with; stops only when told.
class RecordedFight : public Cutscene {
public:
    CutsceneObjects arguments;
    float time = 0.0f;
    // Tells a fight that was stopped by a caller apart from one merely left to run, where the
    // count stays 0.
    int stops = 0;

    float Time() const override { return time; }
    float TargetZoom() const override { return 0.3f; }
    glm::vec3 InitializeCutscene(const CutsceneObjects& args) override {
        arguments = args;
        // The sixth argument is the running time and must hold exactly a float, or any_cast
        // throws. A shorter list, such as one without a fight, leaves the time as it was.
        if (args.size() > 5) time = std::any_cast<float>(args[5]);
        return {};
    }
    void StartCutscene() override {}
    void StopCutscene() override { ++stops; }
    void UpdateCutscene(float, TQ::Gameplay::Cutscenes::CustomCameraOffset&) override {}

    static void Reflect(Engine::TypeBuilder<RecordedFight>&) {}
};
// The registered name must equal the "$type" string in the template that Boot() builds, since the
// fight is created from that template by name.
ENGINE_TYPE(RecordedFight, "Tests.Battle.RecordedFight", Cutscene);

// Takes the place of the real result panel and logs each call in order. A null lostUnits leaves
// the rows of the previous call untouched, so rows are only meaningful after a call that passed
// some.
class RecordingResultPanel : public Engine::Component, public TQ::Gameplay::Services::IWinLosePanel {
public:
    void Show(const std::vector<UIUnitData>* lostUnits, bool isWin) override {
        shows.push_back(isWin ? "win" : "lose");
        if (lostUnits) rows = *lostUnits;
    }
    std::vector<std::string> shows;
    std::vector<UIUnitData> rows;
};

// Runs real country and planet handlers with the visual parts added, while the fight and the
// result panel are recorders. A test conquers a region, inspects what is hidden, then calls
// Finish() to play the end of the countdown by hand.
class BattleDisplay : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The gameplay tests' planet and tables beside the game's orbling templates.
        const auto fixtures = std::filesystem::path(ORB_TEST_DATA) / ".." / ".." / "gameplay" / "fixtures";
        // Link targets are made absolute because a relative symlink is resolved from the link's
        // own folder, here the temporary root, and not from the working directory.
        for (const char* folder : {"Planets", "Balance", "CountrySettings"})
            std::filesystem::create_directory_symlink(std::filesystem::absolute(fixtures / folder), root.Path() / folder);
        std::filesystem::create_directory_symlink(std::filesystem::absolute(std::filesystem::path(ORB_TEST_DATA) / "../../../assets/Orblings"),
                                                  root.Path() / "Orblings");
        // The root is switched once all links exist, and both caches are emptied before Boot(), so
        // planet data and orbling templates come from this root and not from an earlier test.
        Engine::Assets::SetRoot(root.Path());
        Engine::Assets::ClearCache();
        Engine::Template::ClearCache();
        Boot();
    }
    // Kept apart from SetUp() because the restart test calls it a second time. It replaces the
    // cutscene system and the pointers to panel and visual, but does not reset actions, keys or
    // completed, which carry on across boots.
    void Boot() {
        cutsceneSystem = std::make_unique<CutsceneSystem>();
        // Must be assigned before Build(). The parts are created inside the callback because they
        // need the runtime and planet of the current boot, which differ after a restart.
        beforeInit = [this] {
            panel = runtime->CreateObject("Result")->AddComponent<RecordingResultPanel>();
            auto handler = std::make_shared<OrblingHandler>();
            handler->SetTemplates({"Orblings/CapitalOrbling"}, {"Orblings/SmallOrbling"});
            orblingHandler = planet->Add(handler);
            orblingView = planet->Add(std::make_shared<OrblingView>());
            buildingsView = planet->Add(std::make_shared<BuildingsView>());
            autoConquer = planet->Add(std::make_shared<AutoConquer>());
            auto added = std::make_shared<BattleVisual>();
            added->SetCutsceneSystem(cutsceneSystem.get());
            added->SetWinLosePanel(panel);
            // The template is written in code, so each fight shown is a RecordedFight that Fight()
            // can find by its type.
            added->SetFightCutscene(std::make_shared<const Engine::Template>(
                Engine::Json{{"name", "Fight"}, {"components", {{{"$type", "Tests.Battle.RecordedFight"}, {"Name", "fight"}}}}}));
            // The tests see 6 as the length of the player's conquest and 3 as that of a fight
            // between two computer countries. Distinct values let them tell which one was picked.
            added->SetTimes(6.0f, 3.0f);
            added->SetPlayerCutsceneType(CutsceneType::ANIMATION);
            visual = planet->Add(added);
            // Requested actions are kept here and not run by any clock, so a fight stays in
            // progress until Finish() is called.
            visual->OnTimeActionRequest() += [this](std::shared_ptr<TimeAction> a) { actions.push_back(std::move(a)); };
            visual->OnBattleVisualCompleted() += [this] { ++completed; };
        };
        Build();
        cutsceneSystem->OnTransition().Add([this](const std::string& key, const auto&) { keys.push_back(key); });
        // An unexplored region gets no fight, so every region is explored by default. The test for
        // that case turns the flag off again itself.
        for (const auto& r : planet->Regions) r->SetExplored(true);
    }
    // Replays a won battle in its fixed order: request, battle, change of owner, result. The
    // request has to come before the switch, as a switch without one starts only the empty scene.
    // The between callback stands for the battle itself, so changes made to armies there count as
    // losses.
    void Conquer(const std::string& fromRegion, const std::string& regionKey, std::function<void()> between = nullptr) {
        auto from = Region(fromRegion), region = Region(regionKey);
        // Both owners are looked up before SwitchRegion(); afterwards the region would already
        // answer with the attacker.
        auto attacker = countryHandler->GetCountryByRegion(from), defender = countryHandler->GetCountryByRegion(region);
        countryHandler->RegionChangeRequest(from, region, attacker, defender);
        if (between) between();
        countryHandler->SwitchRegion(defender, region, attacker, false);
        countryHandler->ApplyRegionChanges(BattleResult(true, {}, {}, from, region, attacker, defender));
        // As the battle engine does after every conquest.
        countryHandler->Deselect();
        countryHandler->SelectCountryAndRegion(attacker->Key(), region->Key());
    }
    void Finish(size_t i = 0) {
        // The local copy shares ownership, so the action outlives its callback even if the handler
        // drops it. A missing action makes at() throw, which fails the test.
        auto action = actions.at(i);
        action->OnFinished()(*action);
    }
    // Looks at the last running cutscene only. The result is null both when nothing runs and when
    // that scene is of another type, such as the empty one.
    RecordedFight* Fight() const {
        auto running = cutsceneSystem->Cutscenes();
        return running.empty() ? nullptr : dynamic_cast<RecordedFight*>(running.back());
    }
    // Reads the single condition that fights control, not whether the object is active, so other
    // reasons for hiding an orbling do not interfere. It is also false for a region without an
    // orbling.
    bool Shown(const std::string& regionKey) const {
        auto* ball = orblingHandler->GetRegionBallTransform(regionKey);
        return ball && ball->ActiveConditions[size_t(BallActiveCondition::NOT_BATTLE)];
    }
    // The same condition, looked up by country key because capital orblings are kept apart from
    // region ones.
    bool CapitalShown(const std::string& countryKey) const {
        auto* ball = orblingHandler->GetCapitalBallTransform(countryKey);
        return ball && ball->ActiveConditions[size_t(BallActiveCondition::NOT_BATTLE)];
    }
    // Whether any building object of the region is active; nothing when it has none.
    std::optional<bool> BuildingsActive(const std::string& regionKey) {
        BuildingsHandler* buildings = nullptr;
        planet->TryGetEntityComponent(buildings);
        auto it = buildings->Buildings().find(regionKey);
        if (it == buildings->Buildings().end() || it->second.empty()) return std::nullopt;
        return it->second.front().Object->gameObject()->ActiveSelf();
    }

    TestSupport::TempDir root{"battle-visual"};
    std::unique_ptr<CutsceneSystem> cutsceneSystem;
    RecordingResultPanel* panel = nullptr;
    OrblingHandler* orblingHandler = nullptr;
    OrblingView* orblingView = nullptr;
    BuildingsView* buildingsView = nullptr;
    AutoConquer* autoConquer = nullptr;
    BattleVisual* visual = nullptr;
    std::vector<std::shared_ptr<TimeAction>> actions;
    // Keys of the cutscene system's transitions in order of arrival. They show which scene was
    // started even when no fight object exists.
    std::vector<std::string> keys;
    int completed = 0;
};

TEST_F(BattleDisplay, ThePlayersConquestPlaysItsFightThenSelectsTheRegionAndShowsTheWinPanel) {
    Approve("BB");
    auto capital = Region("BB-3");
    // The armies are replaced by a known set with INFANTRY twice. That separates the two ways
    // armies are reported: summed per type for the fight, one row per army for the panel.
    capital->Armies().clear();
    for (auto [key, level] : {std::pair{"INFANTRY", 5}, std::pair{"inf", 2}, std::pair{"INFANTRY", 1}}) {
        auto army = std::make_shared<Army>(key);
        army->SilentSetLevel(level);
        capital->Armies().push_back(army);
    }
    // Holds 5, the level of the first INFANTRY army, so the battle below leaves it at 3.
    const int before = capital->Armies().front()->Level();
    // The battle costs the capital's first army two levels.
    Conquer("BB-3", "CC-1", [&] { capital->Armies().front()->SilentSetLevel(before - 2); });

    RecordedFight* fight = Fight();
    ASSERT_NE(fight, nullptr);
    ASSERT_EQ(fight->arguments.size(), 6u);
    EXPECT_TRUE(std::any_cast<bool>(fight->arguments[2]));
    EXPECT_FLOAT_EQ(fight->time, 6.0f);
    // The two copies stand where the region's orbling stands, at the fight's scale.
    auto* attackerCopy = std::any_cast<Engine::Transform*>(fight->arguments[3]);
    auto* defenderCopy = std::any_cast<Engine::Transform*>(fight->arguments[4]);
    ASSERT_TRUE(attackerCopy && defenderCopy);
    // The fight must get a copy: handing over the capital's own orbling would let the scene move
    // and scale the one on the planet.
    EXPECT_NE(attackerCopy, &orblingHandler->GetCapitalBallTransform("BB")->transform());
    EXPECT_EQ(defenderCopy->gameObject().Parent(), nullptr);
    EXPECT_EQ(attackerCopy->LocalScale(), glm::vec3(0.04f));
    EXPECT_TRUE(defenderCopy->gameObject().ActiveSelf());
    // Army data per type, in table order, taken when the battle was asked for.
    auto attackerArmy = std::any_cast<BattleVisual::ArmyData>(fight->arguments[0]);
    // INFANTRY is 5 + 1 = 6 and not 3 + 1 = 4, because the loss happens after the request. ENEMY
    // has no army here and is still listed, with 0.
    EXPECT_EQ(attackerArmy, (BattleVisual::ArmyData{{"inf", 2}, {"INFANTRY", 6}, {"ENEMY", 0}}));

    EXPECT_FALSE(Shown("CC-1"));
    EXPECT_FALSE(CapitalShown("CC"));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->Type(), "battle");
    EXPECT_FLOAT_EQ(actions[0]->StartTime(), 6.0f);
    EXPECT_EQ(visual->CurrentBattles().size(), 1u);
    // The result is held back until the countdown ends, so the outcome is not given away during
    // the fight.
    EXPECT_TRUE(panel->shows.empty());

    // Conquer() leaves the region selected. Without clearing that, the selection check below would
    // pass even if the end of the fight selected nothing.
    countryHandler->Deselect();
    Finish();
    EXPECT_TRUE(Shown("CC-1"));
    EXPECT_EQ(countryHandler->SelectedRegion(), Region("CC-1"));
    EXPECT_EQ(panel->shows, (std::vector<std::string>{"win"}));
    // One row per army of the capital, in its order: what the battle cost each.
    ASSERT_EQ(panel->rows.size(), 3u);
    // Rows follow the armies and are not merged by type: the first is 3 - 5 = -2, the second 2 - 2
    // = 0, and the other INFANTRY army keeps a third row of its own.
    EXPECT_EQ(panel->rows[0].Key, "INFANTRY");
    EXPECT_EQ(panel->rows[0].Amount, -2);
    EXPECT_EQ(panel->rows[1].Key, "inf");
    EXPECT_EQ(panel->rows[1].Amount, 0);
    // Checked only when the region has buildings; an empty optional skips it.
    if (auto active = BuildingsActive("CC-1")) EXPECT_FALSE(*active);
    // The end of the player's fight stops the scene exactly once, and the system then no longer
    // lists it.
    EXPECT_EQ(fight->stops, 1);
    EXPECT_EQ(Fight(), nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(visual->CurrentBattles().empty());
}

TEST_F(BattleDisplay, AFightBetweenTwoComputerCountriesEndsSilently) {
    Approve("BB");
    Conquer("AA-1", "CC-1");
    RecordedFight* fight = Fight();
    ASSERT_NE(fight, nullptr);
    EXPECT_FLOAT_EQ(fight->time, 3.0f);
    // The list may hold other transitions too, so the key is counted and not compared as a whole.
    // One hit means the fight was started once.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "fight_start_animation"), 1);
    countryHandler->Deselect();
    Finish();
    EXPECT_TRUE(Shown("CC-1"));
    // Selection was cleared just before, so null shows that a fight without the player does not
    // move the selection.
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    EXPECT_TRUE(panel->shows.empty());
    EXPECT_EQ(completed, 0);
    // Its scene runs out on its own time.
    EXPECT_EQ(fight->stops, 0);
}

TEST_F(BattleDisplay, LosingARegionSelectsItUnderItsNewOwnerBeforeTheLosePanel) {
    Approve("BB");
    std::vector<std::string> seen;
    // The size of the panel's log is read at the moment of selection. A 0 in the text therefore
    // proves that the region was selected before the panel was shown.
    countryHandler->OnRegionSelected += [&](auto country, auto region, float) {
        seen.push_back(country->Key() + " " + region->Key() + " panel shown " + std::to_string(panel->shows.size()));
    };
    Conquer("CC-1", "BB-1");
    // Drops the selections that Conquer() itself caused, leaving just those made by the end of the
    // fight.
    seen.clear();
    countryHandler->Deselect();
    Finish();
    // One entry means one selection, and CC in front means that the region is already looked up
    // under its new owner.
    EXPECT_EQ(seen, (std::vector<std::string>{"CC BB-1 panel shown 0"}));
    EXPECT_EQ(panel->shows, (std::vector<std::string>{"lose"}));
    // The completed event is not raised for a lost region, although the panel is shown.
    EXPECT_EQ(completed, 0);
}

TEST_F(BattleDisplay, ConquestsWithoutAPreparedFightStartOnlyTheEmptyScene) {
    Approve("BB");
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"unexplored", [&] {
             Region("CC-1")->SetExplored(false);
             Conquer("BB-3", "CC-1");
         }},
        // A strike or a region given back moves it without a change request.
        {"no request", [&] { countryHandler->SwitchRegion(Country("AA"), Region("AA-2"), Country("BB"), true); }},
    };
    // The cases run one after the other on the same planet, so the second starts with CC-1 already
    // taken by BB. Only keys is cleared between them; the other lists must stay empty throughout.
    for (const auto& c : cases) {
        keys.clear();
        c.act();
        EXPECT_EQ(keys, (std::vector<std::string>{"empty"})) << c.name;
        EXPECT_EQ(Fight(), nullptr) << c.name;
        EXPECT_TRUE(actions.empty()) << c.name;
        EXPECT_TRUE(visual->CurrentBattles().empty()) << c.name;
    }
}

TEST_F(BattleDisplay, WithAutoConquerNothingPlays) {
    Approve("BB");
    // Has to be switched on before the conquest, which otherwise prepares and starts its fight at
    // once.
    autoConquer->UpdateState(true);
    Conquer("BB-3", "CC-1");
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(actions.empty());
    // The change request was made, yet it must leave no prepared fight behind that a later
    // conquest could pick up.
    EXPECT_FALSE(visual->FightPrepared());
    EXPECT_TRUE(Shown("CC-1"));
}

TEST_F(BattleDisplay, SelectingARegionInAFightOpensTheMessageAndClosingItDeselects) {
    std::ifstream in(std::filesystem::path(ORB_TEST_DATA) / "../../../assets/UI/Panels/InformationPanel.json");
    ASSERT_TRUE(in);
    // The panel is built from the game's own layout, and Instance() is set only once that object
    // exists, so this comes before any conquest.
    runtime->Instantiate(Engine::Template(Engine::Json::parse(in)));
    auto* message = TQ::UI::InformationPanel::Instance();
    ASSERT_NE(message, nullptr);
    Approve("BB");
    Conquer("AA-1", "CC-1");
    // The engine's own selection after the conquest opens nothing; a later one does.
    EXPECT_FALSE(message->Panel()->ActiveSelf());
    // Clears the selection left by Conquer(), so that the next call is a fresh selection of the
    // region in its fight.
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("AA", "CC-1");
    ASSERT_TRUE(message->Panel()->ActiveSelf());
    // The region stays selected while the message is open; it is Close() that takes the selection
    // away.
    ASSERT_NE(countryHandler->SelectedRegion(), nullptr);
    message->Close();
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);

    // Once the fight is over the region selects plainly.
    Finish();
    countryHandler->SelectCountryAndRegion("AA", "CC-1");
    EXPECT_FALSE(message->Panel()->ActiveSelf());
}

// The player's region, newly won, selects plainly while its fight is shown.
TEST_F(BattleDisplay, ThePlayersOwnConquestOpensNoMessage) {
    std::ifstream in(std::filesystem::path(ORB_TEST_DATA) / "../../../assets/UI/Panels/InformationPanel.json");
    ASSERT_TRUE(in);
    runtime->Instantiate(Engine::Template(Engine::Json::parse(in)));
    auto* message = TQ::UI::InformationPanel::Instance();
    ASSERT_NE(message, nullptr);
    Approve("BB");
    Conquer("BB-3", "CC-1");
    // Makes sure the fight is still being shown. If it were not, a missing message would prove
    // nothing about the player's own region.
    ASSERT_FALSE(Shown("CC-1"));
    countryHandler->Deselect();
    countryHandler->SelectCountryAndRegion("BB", "CC-1");
    EXPECT_FALSE(message->Panel()->ActiveSelf());
    EXPECT_NE(countryHandler->SelectedRegion(), nullptr);
}

TEST_F(BattleDisplay, ARestartDuringAFightShowsTheOrblingAndNoPanel) {
    Approve("BB");
    Conquer("BB-3", "CC-1");
    ASSERT_FALSE(Shown("CC-1"));
    // The conquest must be on disk before the restart, as the new boot reads its state from there
    // while the fight itself is not resumed.
    Saves().SaveCacheToDisk();
    // The list belongs to the fixture and survives Restart(). Emptying it makes the later check
    // speak about the new boot alone.
    actions.clear();
    Restart();
    Boot();
    // The hidden state must not outlive the fight: with no countdown left to end it, the orbling
    // would otherwise stay hidden for good.
    EXPECT_TRUE(Shown("CC-1"));
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(panel->shows.empty());
    EXPECT_EQ(Fight(), nullptr);
}

}  // namespace BattleVisualTest
