/*
 * Boots the test host with panels that store what the controllers tell them and keep the callbacks
 * they register, so a test can fire an event as a click and read the result from plain fields.
 * BuildActions sets hooks on the base fixture, and Build then runs them to create the panels and
 * controllers. actionTables and extraSetUp are read inside a hook, so they must be set before
 * BuildActions. Time stands at a fixed moment until a test moves it.
 */
#pragma once
// The gameplay host with the special actions (enemy attacks, planning, rebellion, the
// strike, the tick switch) and recording stand-ins for the screens they drive. Army table
// of these tests: "tank" is worth 4 power per unit at level 1 and 6 at level 2, "ENEMY" 1;
// "TANK_FACTORY" makes tanks, 50 at most.
#include <chrono>

#include "GameplayFixture.h"
#include "engine/core/Clock.h"
#include "engine/ui/Button.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/AIBattleHandler.h"
#include "gameplay/Controllers/GlobalStateObjectHandler.h"
#include "gameplay/Controllers/GlobalTickSystem.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Controllers/PlanningModeVisual.h"
#include "gameplay/Controllers/PlayerBattleHandler.h"
#include "gameplay/Controllers/RebellionHandler.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"

namespace GameplayTest {

using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
namespace GS = TQ::Gameplay::Services;

// Every call of a stand-in screen as one line, in order, shared by all of them.
using CallLog = std::vector<std::string>;

// Logs each SetShown call, even one that changes nothing, so a doubled call shows up. log is
// dereferenced directly and must be set before the panel is first shown or hidden.
class RecordingAttackPanel : public Engine::Component, public GS::IAttackPanel {
public:
    bool IsShown() const override { return shown; }
    void SetShown(bool on) override {
        shown = on;
        log->push_back(fmt::format("attack panel {}", on ? "shown" : "hidden"));
    }
    // The callback is kept in an event; firing attack or rebel from a test stands for the player's
    // click.
    void RegisterAttackCallback(std::function<void()> c) override { attack.Add(std::move(c)); }
    void RegisterRebelCallback(std::function<void()> c) override { rebel.Add(std::move(c)); }
    void UpdateRegionPower(float p, float m) override {
        power = p;
        maxPower = m;
    }
    void UpdateEconomicsInfo(const std::string& e) override { economics = e; }
    void UpdateRebelInfo(float p, const std::string& c) override {
        rebelProgress = p;
        rebelCost = c;
    }
    void SetRebellionPurchaseAvailable(bool a) override { rebelAvailable = a; }

    CallLog* log = nullptr;
    bool shown = false;
    // -1 tells a panel that was never updated from one that was told 0.
    float power = -1, maxPower = -1, rebelProgress = -1;
    bool rebelAvailable = false;
    std::string economics, rebelCost;
    Engine::Event<> attack, rebel;
};

class RecordingFightingPanel : public Engine::Component, public GS::IFightingPanel {
public:
    void Show() override {
        shown = true;
        log->push_back("fighting panel shown");
    }
    void Hide() override {
        // Logs only a real change, so hiding a hidden panel leaves no line, while Show logs each
        // call.
        if (shown) log->push_back("fighting panel hidden");
        shown = false;
    }
    void RegisterReinforcementCallback(std::function<void()> c) override { reinforce.Add(std::move(c)); }
    void SetFlags(Engine::SpritePtr a, Engine::SpritePtr d) override {
        attackerFlag = std::move(a);
        defenderFlag = std::move(d);
        // Counted because null flags look the same as flags never set.
        ++flagCalls;
    }
    // Keeps the latest four values in argument order; data stays empty until the first update.
    void UpdateData(float a, float d, float o, float t) override { data = {a, d, o, t}; }

    CallLog* log = nullptr;
    bool shown = false;
    int flagCalls = 0;
    Engine::SpritePtr attackerFlag, defenderFlag;
    std::vector<float> data;
    Engine::Event<> reinforce;
};

class RecordingPlanningPanel : public Engine::Component, public GS::IPlanningPanel {
public:
    bool IsShown() const override { return shown; }
    void SetShown(bool on) override {
        shown = on;
        log->push_back(fmt::format("planning panel {}", on ? "shown" : "hidden"));
    }
    void RegisterCallbacks(std::function<void()> a, std::function<void()> c, std::function<void()> r) override {
        approve.Add(std::move(a));
        cancel.Add(std::move(c));
        reinforce.Add(std::move(r));
    }

    CallLog* log = nullptr;
    bool shown = false;
    Engine::Event<> approve, cancel, reinforce;
};

// Only the send-army callback is kept; the rest of the interface does nothing. GetItem returns
// null, so code run against this panel must cope without an upgrade item.
class ActionsFactoryPanel : public Engine::Component, public GS::IFactoryUpgradePanel {
public:
    void Initialize() override {}
    void SetItems(const std::vector<GS::UpgradeData>&, float) override {}
    void Show() override {}
    void Hide() override {}
    void RegisterResetTypeCallback(std::function<void(bool)>) override {}
    void SetResetAbility(bool) override {}
    void RegisterBoostCallback(std::function<void()>) override {}
    void UpdateBoostButton(const std::string&, bool) override {}
    void UpdatePower(float, float) override {}
    void SetAttackAvailable(bool) override {}
    void RegisterSendArmyButton(std::function<void()> c) override { sendArmy.Add(std::move(c)); }
    GS::IUpgradeItem* GetItem(const std::string&, int) override { return nullptr; }

    Engine::Event<> sendArmy;
};

class RecordingAggressionPanel : public Engine::Component, public GS::IEnemyRegionAggressionPanel {
public:
    void Show() override { ++shows; }
    int shows = 0;
};

class RecordingTestAIButton : public Engine::Component, public GS::ITestAIButton {
public:
    void SubscribeOnClick(std::function<void()> c) override { click.Add(std::move(c)); }
    Engine::Event<> click;
};

// Visibility is kept in shown and not written to the call log. The buttons are real engine
// components, null until BuildActions creates them and not owned by the panel.
class RecordingNukePanel : public Engine::Component, public GS::INukePanel {
public:
    bool IsShown() const override { return shown; }
    void SetShown(bool on) override { shown = on; }
    Engine::Button* ApproveButton() const override { return approve; }
    Engine::Button* CancelButton() const override { return cancel; }
    void SetRegionPowerText(const std::string& p) override { power = p; }

    bool shown = false;
    Engine::Button* approve = nullptr;
    Engine::Button* cancel = nullptr;
    std::string power;
};

// Builds the army type from JSON through the type registry. A step of 0 picks curve type 0, a
// constant; otherwise type 1 grows with the level: start 2 and step 2 give 2 + 2 * 1 = 4 at level
// 1 and 2 + 2 * 2 = 6 at level 2. The shared_ptr takes over the created object.
inline std::shared_ptr<GenerationArmyData> ArmyType(const std::string& key, float start, float step) {
    Engine::Json j{{"_key", key}, {"_maxLevel", 10}, {"_power", {{"type", step == 0 ? 0 : 1}, {"startValue", start}, {"denominator", step}, {"multiplier", 1}}}};
    return std::shared_ptr<GenerationArmyData>(Engine::TypeRegistry::Instance().CreateAs<GenerationArmyData>("GenerationArmyData", j));
}

// Creates a GenerationFactoryData but returns it as the base type, so factories and plain
// buildings fit in one list for UnitLoader. army is the key of an army type, as "tank" is in
// ActionTables.
inline std::shared_ptr<GenerationBuildingData> FactoryType(const std::string& key, const std::string& army, int maxUnits) {
    Engine::Json j{{"_key", key}, {"_maxLevel", 10}, {"_armyKey", army}, {"_maxUnitsCount", maxUnits}};
    return std::shared_ptr<GenerationBuildingData>(Engine::TypeRegistry::Instance().CreateAs<GenerationFactoryData>("GenerationFactoryData", j));
}

inline std::shared_ptr<GenerationBuildingData> BuildingType(const std::string& key, const std::string& glyph) {
    Engine::Json j{{"_key", key}, {"_maxLevel", 10}, {"_Glyphindex", glyph}};
    return std::shared_ptr<GenerationBuildingData>(Engine::TypeRegistry::Instance().CreateAs<GenerationBuildingData>("GenerationBuildingData", j));
}

// The balance curves of these tests: every one a constant.
inline void SetCurves(float costmult, float rebellionmult) {
    auto master = TQ::Gameplay::Base::BalanceMaster::Instance();
    // On failure ASSERT_TRUE leaves this function before master is dereferenced; it also requires
    // the function to return void.
    ASSERT_TRUE(master) << "the fixture's Balance/BalanceMaster is missing";
    auto entry = [](const char* id, float value) {
        return Engine::Json{{"id", id}, {"progression", {{"type", 0}, {"startValue", value}, {"denominator", 1}, {"multiplier", 1}}}};
    };
    // Writes into the existing shared instance instead of making a new one, so code that already
    // holds it sees these curves.
    Engine::TypeRegistry::Instance().ReadFields(
        *master, Engine::Json{{"entryGroups", Engine::Json::array({Engine::Json{{"name", "Tests"},
                                                                                {"entries", Engine::Json::array({entry("costmult", costmult),
                                                                                                                 entry("rebellionmult", rebellionmult)})}}})}});
}

class ActionsFixture : public GameplayFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because SetCurves needs the balance master that the fixture
        // provides.
        GameplayFixture::SetUp();
        clock = std::make_shared<Engine::ManualClock>(At(10, 0, 0));
        Engine::Clock::Set(clock);
        SetCurves(1.0f, 1.0f);
    }
    void TearDown() override {
        // The clock is global, so the manual one is taken out before the next test can read it.
        Engine::Clock::Set(nullptr);
        GameplayFixture::TearDown();
    }

    // 2030-01-01 at the given time of day, UTC.
    static Engine::TimePoint At(int h, int m, int s) {
        // The parts are padded to two digits, so At(9, 5, 0) parses 2030-01-01T09:05:00Z. The
        // parsed result is dereferenced at once, so the arguments must form a valid time.
        return *Engine::ParseIso8601(fmt::format("2030-01-01T{:02}:{:02}:{:02}Z", h, m, s));
    }

    static UnitLoader ActionTables() {
        return UnitLoader({ArmyType("tank", 2, 2), ArmyType("ENEMY", 1, 0), ArmyType("INFANTRY", 2, 1)},
                          {FactoryType("TANK_FACTORY", "tank", 50), BuildingType("TOWN_HALL", "<sprite=7>"),
                           BuildingType("MINE", "<sprite=9>")});
    }
    // The planet of the next boots gets the army table above instead of the fixture's.
    void InstallTables() { actionTables = true; }

    // Boots the host with screens and the special actions behind the battle engine.
    void BuildActions() {
        withScreen = true;
        // The battle flow takes the attack and send-army clicks before the sub-mode
        // controller deselects the region.
        beforeIdle = [this] { playerBattle = Add<PlayerBattleHandler>(); };
        beforeInit = [this] {
            auto* ui = runtime->Find("UI");
            auto add = [&](const char* name) { return runtime->CreateObject(name, ui); };
            attackPanel = add("AttackPanel")->AddComponent<RecordingAttackPanel>();
            fightingPanel = add("FightingPanel")->AddComponent<RecordingFightingPanel>();
            planningPanel = add("PlanningPanel")->AddComponent<RecordingPlanningPanel>();
            factoryPanel = add("FactoryPanel")->AddComponent<ActionsFactoryPanel>();
            aggressionPanel = add("AggressionPanel")->AddComponent<RecordingAggressionPanel>();
            testAIButton = add("TestAIButton")->AddComponent<RecordingTestAIButton>();
            // Replaced before the controllers below are added, so they start with this table.
            if (actionTables) planet->Units() = ActionTables();
            mainPanel->attention = runtime->CreateObject("Attention", mainPanel->gameObject());
            mainPanel->attention->SetActive(false);
            auto* nukeObject = add("NukePanel");
            nukePanel = nukeObject->AddComponent<RecordingNukePanel>();
            // Both buttons are made before NukeController is added, so it finds them already set.
            nukePanel->approve = runtime->CreateObject("Approve", nukeObject)->AddComponent<Engine::Button>();
            nukePanel->cancel = runtime->CreateObject("Cancel", nukeObject)->AddComponent<Engine::Button>();
            // One list for three panels keeps the order between screens, for example whether the
            // attack panel was hidden before the fighting panel was shown. It is set before the
            // controllers below are added, since they may call the panels.
            fightingPanel->log = &screens;
            planningPanel->log = &screens;
            attackPanel->log = &screens;

            ai = Add<AIBattleHandler>();
            rebellion = Add<RebellionHandler>();
            nuke = Add<NukeController>();
            planningVisual = Add<PlanningModeVisual>();
            ai->SetStateUpdate("Idle");
            ai->GameStateChanged("Idle");
            // Runs last, so a test's own set-up finds these panels and controllers in place and
            // the AI handler in Idle.
            if (extraSetUp) extraSetUp();
        };
        // Runs the hooks set above; the panel and controller pointers are of use only after this.
        Build();
    }

    // Moves time without running a frame; a test steps the runtime itself when controllers should
    // react.
    void AdvanceClock(double seconds) { clock->AdvanceSeconds(seconds); }
    // Adds to the balance instead of setting it, and needs a Wallet instance to exist.
    void GiveMoney(float amount) { Wallet::Instance()->Add(ResourceType::Soft, amount); }

    CallLog screens;
    std::shared_ptr<Engine::ManualClock> clock;
    // These pointers do not own: the components belong to objects in the runtime and must not be
    // used once it is gone.
    RecordingAttackPanel* attackPanel = nullptr;
    RecordingFightingPanel* fightingPanel = nullptr;
    RecordingPlanningPanel* planningPanel = nullptr;
    ActionsFactoryPanel* factoryPanel = nullptr;
    RecordingAggressionPanel* aggressionPanel = nullptr;
    RecordingTestAIButton* testAIButton = nullptr;
    RecordingNukePanel* nukePanel = nullptr;
    PlayerBattleHandler* playerBattle = nullptr;
    AIBattleHandler* ai = nullptr;
    RebellionHandler* rebellion = nullptr;
    NukeController* nuke = nullptr;
    PlanningModeVisual* planningVisual = nullptr;
    bool actionTables = false;
    // Runs inside the boot's set-up, after the actions are listed.
    std::function<void()> extraSetUp;
};

}  // namespace GameplayTest
