/*
 * Sets up a scene for economy tests and gives them the means to drive it and read back the result.
 * A test sets the optional switches, calls BuildEconomy, then picks regions with Select, moves
 * time with Step and presses buttons by calling the callbacks that were registered with the
 * panels. The panels and the ad broker draw and pay nothing; they keep what they were handed.
 * Level time and the wall clock are separate, and Step moves both by the same amount. The clock is
 * installed globally in SetUp and taken out in TearDown.
 */
#pragma once
// The gameplay fixture with the economy controllers in their scene order, recording
// upgrade and type panels in the UI container, a recording ad broker and a manual clock
// (starting 2024-03-01 11:59:00). Unit tables: armies "tank" (power 5 at level 1, 7 at
// level 2), "plane" (6), "ship" (4), "inf" (3 per level), "ENEMY" (1); factories
// TANK_FACTORY (tank, cap 50), PLANE_FACTORY (plane, cap 50), SHIP_YARD (ship, cap 50),
// BARRACKS (inf, cap 20), all price 100 and 10 levels; buildings FARM (income 10, price
// 100, 10 levels), MINE (income 4, price 50 + 50 x level, 3 levels) and TOWN_HALL
// (no income). Balance (fixtures/Balance): costmult 2.5 and incomemult 1.5 at x 1.
#include <chrono>

#include "GameplayFixture.h"
#include "engine/core/Clock.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/Economy/ArmyGenerationBooster.h"
#include "gameplay/Controllers/Economy/ArmyRestorer.h"
#include "gameplay/Controllers/Economy/BuildingsUpgradeHandler.h"
#include "gameplay/Controllers/Economy/IncomeBooster.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/Economy/RegionArmyHandler.h"
#include "gameplay/Controllers/Economy/RegionTypeSelector.h"
#include "gameplay/Controllers/Economy/UpgradeHandler.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "gameplay/Services/IRegionTypePanel.h"
#include "screens/Upgrades/RegionIncomeView.h"

namespace GameplayTest {

using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::Gameplay::Services::RegionTypeData;
using TQ::Gameplay::Services::UpgradeData;
using LumeGames::LumeAds::AdRequestPtr;

// Describes a value that depends on the level. In the tables below type 0 stays at the start
// value, and type 1 adds the denominator once per level: Prog(1, 3, 2) gives 3 + 2 x 1 = 5 at
// level 1 and 7 at level 2.
inline Engine::Json Prog(int type, float start, float denominator) {
    return {{"type", type}, {"startValue", start}, {"denominator", denominator}, {"multiplier", 1}};
}

// Creates an object by its registered type name and fills it from the JSON fields; the shared
// pointer then owns it. T may be a base of the named type, as with the factories below.
template <class T>
std::shared_ptr<T> MakeTyped(const char* type, const Engine::Json& fields) {
    return std::shared_ptr<T>(Engine::TypeRegistry::Instance().CreateAs<T>(type, fields));
}

inline UnitLoader EconomyTables() {
    auto army = [](const char* key, const Engine::Json& power) {
        return MakeTyped<GenerationArmyData>("GenerationArmyData", {{"_key", key}, {"_maxLevel", 10}, {"_power", power}});
    };
    // Factories are returned as the building base type so that they fit in one list with the plain
    // buildings. The army key has to equal the key of an army in the table. Their own income is 0
    // at every level.
    auto factory = [](const char* key, const char* armyKey, int cap) {
        return MakeTyped<GenerationBuildingData>("GenerationFactoryData",
                                                 {{"_key", key}, {"_displayName", key}, {"_armyKey", armyKey}, {"_maxUnitsCount", cap},
                                                  {"_maxLevel", 10}, {"_Glyphindex", std::string("<f") + key + ">"},
                                                  {"_price", Prog(0, 100, 1)}, {"_income", Prog(0, 0, 1)}});
    };
    auto building = [](const char* key, int maxLevel, const Engine::Json& income, const Engine::Json& price) {
        return MakeTyped<GenerationBuildingData>("GenerationBuildingData",
                                                 {{"_key", key}, {"_displayName", key}, {"_maxLevel", maxLevel},
                                                  {"_Glyphindex", std::string("<b") + key + ">"}, {"_price", price}, {"_income", income}});
    };
    // Armies go in the first list, factories and buildings in the second. ENEMY has no factory
    // that produces it.
    return UnitLoader({army("tank", Prog(1, 3, 2)), army("plane", Prog(0, 6, 1)), army("ship", Prog(0, 4, 1)),
                         army("inf", Prog(1, 0, 3)), army("ENEMY", Prog(0, 1, 1))},
                        {factory("TANK_FACTORY", "tank", 50), factory("PLANE_FACTORY", "plane", 50), factory("SHIP_YARD", "ship", 50),
                         factory("BARRACKS", "inf", 20), building("FARM", 10, Prog(0, 10, 1), Prog(0, 100, 1)),
                         building("MINE", 3, Prog(0, 4, 1), Prog(1, 50, 50)), building("TOWN_HALL", 10, Prog(0, 0, 1), Prog(0, 100, 1))});
}

// A row item that knows its place.
class RecordingItem : public TQ::Gameplay::Services::IUpgradeItem {
public:
    explicit RecordingItem(int index) : index(index) {}
    Engine::RectTransform* ButtonTransform() const override { return nullptr; }
    int index;
};

// What both recording upgrade panels keep.
template <class Interface>
class RecordingUpgradePanel : public Engine::Component, public Interface {
public:
    void Initialize() override { ++initializeCalls; }
    // Copies the rows, so a test sees the list from the latest call; the counter tells a refresh
    // with equal content from no refresh at all.
    void SetItems(const std::vector<UpgradeData>& list, float multiplier) override {
        items = list;
        unitMultiplier = multiplier;
        ++setItemsCalls;
    }
    void Show() override { gameObject()->SetActive(true); }
    void Hide() override { gameObject()->SetActive(false); }
    // A later registration replaces the earlier one. The function is empty until the first, so
    // calling it before that throws.
    void RegisterResetTypeCallback(std::function<void(bool)> callback) override { reset = std::move(callback); }
    void SetResetAbility(bool canReset) override { resetAbility = canReset; }
    TQ::Gameplay::Services::IUpgradeItem* GetItem(const std::string&, int index) override {
        // The key is ignored, and an index outside 0 to 2 falls back to row 0, so the result is
        // never null: index 5 and index -1 both give the first row. The panel keeps ownership of
        // the row.
        return &rows.at(index >= 0 && size_t(index) < rows.size() ? size_t(index) : 0);
    }
    bool Shown() const { return gameObject()->ActiveSelf(); }
    // Clicks the row's buy (false) or ad (true) button.
    void Click(int row, bool byAd) { items.at(size_t(row)).ButtonAction(items.at(size_t(row)).Index, byAd); }

    int initializeCalls = 0, setItemsCalls = 0;
    std::vector<UpgradeData> items;
    // Stays at -1 until the first SetItems.
    float unitMultiplier = -1;
    std::function<void(bool)> reset;
    bool resetAbility = false;
    // The boost fields are filled by the derived panels, because the two interfaces name their
    // boost methods differently.
    std::string boostTime;
    bool boostInteractable = false;
    int boostRefreshes = 0;
    std::function<void()> boost;
    std::vector<RecordingItem> rows{RecordingItem(0), RecordingItem(1), RecordingItem(2)};
};

// Adds the army side to the shared recording: power, attack button and send-army callbacks.
class RecordingFactoryPanel : public RecordingUpgradePanel<TQ::Gameplay::Services::IFactoryUpgradePanel> {
public:
    void RegisterBoostCallback(std::function<void()> callback) override { boost = std::move(callback); }
    void UpdateBoostButton(const std::string& time, bool interactable) override {
        boostTime = time;
        boostInteractable = interactable;
        ++boostRefreshes;
    }
    void UpdatePower(float current, float maximum) override {
        power = current;
        maxPower = maximum;
    }
    void SetAttackAvailable(bool available) override { attackAvailable = available; }
    // Appended rather than replaced, so a test can see how many registrations there were and call
    // each one, in order.
    void RegisterSendArmyButton(std::function<void()> callback) override { sendArmy.push_back(std::move(callback)); }

    float power = -1, maxPower = -1;
    bool attackAvailable = false;
    std::vector<std::function<void()>> sendArmy;
};

// Adds the income side; only the latest income text is kept.
class RecordingEconomyPanel : public RecordingUpgradePanel<TQ::Gameplay::Services::IEconomyUpgradePanel> {
public:
    void RegisterIncomeBoostCallback(std::function<void()> callback) override { boost = std::move(callback); }
    void UpdateIncomeBoostButton(const std::string& time, bool interactable) override {
        boostTime = time;
        boostInteractable = interactable;
        ++boostRefreshes;
    }
    void UpdateRegionIncome(const std::string& text) override { income = text; }

    std::string income;
};

// Keeps its visibility in a plain flag, unlike the upgrade panels, which switch their game object.
// Hide leaves the data in place, so the last offered types can still be read. A test raises
// typeSelected to choose one.
class RecordingTypePanel : public Engine::Component, public TQ::Gameplay::Services::IRegionTypePanel {
public:
    void Show(const std::vector<RegionTypeData>& list) override {
        data = list;
        shown = true;
        ++shows;
    }
    void Hide() override { shown = false; }
    Engine::Event<const std::string&>& OnTypeSelected() override { return typeSelected; }

    std::vector<RegionTypeData> data;
    bool shown = false;
    int shows = 0;
    Engine::Event<const std::string&> typeSelected;
};

// Collects every requester's ad requests, as the broker does; the test pays them.
class RecordingAdBroker : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override {
        // Only requesters in the system list at this moment are subscribed; one added afterwards
        // would go unrecorded. The handlers hold a pointer to this broker, so it has to live as
        // long as requests can be raised.
        for (auto* requester : SystemHandlerExtension::GetEntitiesOfType<TQ::SDK::IRewardADRequestable>(*system.Systems()))
            requester->OnRewardADRequest() += [this](const AdRequestPtr& request) { requests.push_back(request); };
    }
    // Grows in the order the requests came and is not emptied here.
    std::vector<AdRequestPtr> requests;
};

class EconomyFixture : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The fixture keeps its own pointer to the clock, so that tests can move the time that the
        // installed clock reports.
        clock = std::make_shared<Engine::ManualClock>(At(11, 59, 0));
        Engine::Clock::Set(clock);
    }
    void TearDown() override {
        // The scene goes down first, while the manual clock is still installed.
        GameplayFixture::TearDown();
        Engine::Clock::Set(nullptr);
    }

    // A time on the fixed test day, in UTC. Seconds may have a fraction, kept to whole
    // microseconds: At(11, 59, 0.5) is 500000 microseconds past 11:59.
    static Engine::TimePoint At(int hour, int minute, double second) {
        using namespace std::chrono;
        auto day = sys_days(year(2024) / March / 1);
        return time_point_cast<microseconds>(day + hours(hour) + minutes(minute) + microseconds(static_cast<long long>(second * 1e6)));
    }

    // Builds the scene with the economy controllers and the economy's tables on its planet.
    void BuildEconomy() {
        withScreen = true;
        // Build runs this hook, so it must be assigned first. The component pointers below are
        // null until then.
        beforeInit = [this] {
            planet->Units() = EconomyTables();
            auto* ui = runtime->Find("UI");
            factoryPanel = runtime->CreateObject("FactoryUpgradePanel", ui)->AddComponent<RecordingFactoryPanel>();
            economyPanel = runtime->CreateObject("EconomyUpgradePanel", ui)->AddComponent<RecordingEconomyPanel>();
            typePanel = runtime->CreateObject("RegionTypePanel", ui)->AddComponent<RecordingTypePanel>();
            // Both upgrade panels start inactive, so Shown is false until a Show call.
            factoryPanel->gameObject()->SetActive(false);
            economyPanel->gameObject()->SetActive(false);
            growth = Add<RegionArmyHandler>();
            restorer = Add<ArmyRestorer>();
            income = Add<IncomeHandler>();
            armyBooster = Add<ArmyGenerationBooster>();
            incomeBooster = Add<IncomeBooster>();
            upgrades = Add<UpgradeHandler>();
            if (withBuildingsUpgrades) buildingsUpgrades = Add<BuildingsUpgradeHandler>();
            types = Add<RegionTypeSelector>();
            incomeView = Add<TQ::UI::RegionIncomeView>();
            broker = Add<RecordingAdBroker>();
            // Comes last, so the hook can already use every pointer set above it.
            if (afterEconomy) afterEconomy();
        };
        Build();
        // The player taps a second after the start: a fresh booster's wait is over.
        clock->AdvanceSeconds(1);
    }

    // Frames of `dt` seconds: the level time and the clock move on, then the host updates.
    void Step(int count = 1, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) {
            // Both times move before the updates, so a component sees the new time in its own
            // frame. The defaults are a quarter second each: Step(4) passes 4 x 0.25 = 1 s.
            Engine::Time::BeginFrame(dt);
            clock->AdvanceSeconds(dt);
            for (auto* c : host->UpdateComponents()) c->Update(dt, *host);
        }
    }

    // The region's buildings become exactly these (key, level), chained to the region; one
    // change event follows.
    static void SetBuildings(IRegion& region, const std::vector<std::pair<std::string, int>>& buildings) {
        region.Buildings().clear();
        for (const auto& [key, level] : buildings) {
            region.AddBuildingType(key);
            // The building just added is the last in the list. Its level is set silently so that
            // listeners get the finished set from the trigger below.
            region.Buildings().back()->SilentSetLevel(level);
        }
        region.TriggerChangeEvent();
    }

    // Finds the region's entry for one army, or null when it has no troops or none of that kind.
    // The pointer leads into the troop list itself, so changes through it are real; fetch it again
    // after anything that may alter the list.
    static RegionArmyElementData* Entry(IRegion& region, const std::string& armyKey) {
        auto troops = RegionTroops::Of(region);
        if (!troops) return nullptr;
        for (auto& e : troops->Data)
            if (e.ArmyKey == armyKey) return &e;
        return nullptr;
    }

    // A tap on the region; a tap on the selected region would deselect it, so that goes first.
    void Select(const std::string& region) {
        countryHandler->Deselect();
        // The owner is looked up so that tests name only the region; the region must belong to a
        // country, as the result is used unchecked.
        auto owner = countryHandler->GetCountryByRegion(Region(region));
        countryHandler->SelectCountryAndRegion(owner->Key(), region);
    }

    Wallet& TheWallet() { return *Wallet::Instance(); }

    std::shared_ptr<Engine::ManualClock> clock;
    RecordingFactoryPanel* factoryPanel = nullptr;
    RecordingEconomyPanel* economyPanel = nullptr;
    RecordingTypePanel* typePanel = nullptr;
    RegionArmyHandler* growth = nullptr;
    ArmyRestorer* restorer = nullptr;
    IncomeHandler* income = nullptr;
    ArmyGenerationBooster* armyBooster = nullptr;
    IncomeBooster* incomeBooster = nullptr;
    UpgradeHandler* upgrades = nullptr;
    BuildingsUpgradeHandler* buildingsUpgrades = nullptr;
    RegionTypeSelector* types = nullptr;
    TQ::UI::RegionIncomeView* incomeView = nullptr;
    RecordingAdBroker* broker = nullptr;
    // Read while the scene is built, so it has to be set before BuildEconomy; otherwise
    // buildingsUpgrades stays null.
    bool withBuildingsUpgrades = false;
    // Runs after the economy components are listed.
    std::function<void()> afterEconomy;
};

}  // namespace GameplayTest
