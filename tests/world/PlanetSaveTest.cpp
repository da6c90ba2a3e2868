/*
 * Exercises how a planet's save subject turns region changes into keyed JSON records and how those
 * records shape the next session. An in-memory observer subscribes to the subject, overwrites one
 * entry of its store on each change and answers load requests from that same store. The subject is
 * loaded before the planet starts, because the start is what applies the records to countries and
 * regions. A test that covers two sessions keeps its observer, destroys the planet and systems
 * objects, and builds them again from the store.
 */
#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "PlanetFixture.h"
#include "world/Countries/Country.h"
#include "world/Countries/Region.h"

using namespace WorldTest;
using TQ::Gameplay::SaveLoad::ISaveSubject;
using TQ::Gameplay::SaveLoad::SaveData;

namespace {

// Stands for the save observer: stores each snapshot's JSON at once (as a flush would,
// read when written) and answers load requests from the same store.
class RecordingObserver {
public:
    // Filed under the sender's own key, so a later snapshot replaces an earlier one. "Planet"
    // holds the array of changed region keys, and each region key holds that region's record.
    std::map<std::string, Engine::Json> store;
    int writes = 0;

    // The planet's subject raises these events for its region records too, so the handlers work on
    // the sender they are given and not on the watched subject. They hold `this`, so the observer
    // must stay alive while events can still arrive.
    void Watch(ISaveSubject& subject) {
        subject.SubscribeDataChanged([this](ISaveSubject& sender) { Changed(sender); });
        subject.SubscribeLoadRequest([this](ISaveSubject& sender) { LoadInto(sender); });
    }
    void LoadInto(ISaveSubject& subject) {
        // Looking up with find keeps a missing key out of the store, where operator[] would insert
        // a null entry and spoil the check for an empty store. A missing key still leads to a Load
        // call, with a default value.
        auto it = store.find(subject.Key());
        Engine::SaveValue value = it == store.end() ? Engine::SaveValue() : Engine::SaveValue::Record(it->second);
        subject.Load(SaveData(subject.Key(), value, 0));
    }

private:
    void Changed(ISaveSubject& sender) {
        SaveData data = sender.GetData();
        store[data.Key] = data.Data.AsJson();
        ++writes;
    }
};

}  // namespace

class PlanetSave : public PlanetFixture {
protected:
    // A planet whose save subject was loaded from `observer` before the planet started.
    void BuildLoaded(RecordingObserver& observer, const std::string& playerKey = "") {
        // Watching comes before loading, so that a load request raised while the subject loads
        // already has a listener.
        auto subject = std::make_shared<PlanetSaveSubject>();
        observer.Watch(*subject);
        observer.LoadInto(*subject);
        player = playerKey;
        Build({}, true, subject);
    }
    std::string player;
};

TEST_F(PlanetSave, NothingIsStoredUntilARegionChangesAndEachKeyIsListedOnce) {
    RecordingObserver observer;
    BuildLoaded(observer);
    EXPECT_TRUE(observer.store.empty());
    auto r = handler->GetRegionByKey("BB-2");
    // The last pass has i = 9, which is odd, so the record must end with Explored false. Ten
    // changes still list BB-2 only once.
    for (int i = 0; i < 10; ++i) r->SetExplored(i % 2 == 0);
    ASSERT_TRUE(observer.store.count("BB-2"));
    EXPECT_EQ(observer.store["Planet"], Engine::Json::array({"BB-2"}));
    const auto& record = observer.store["BB-2"];
    // The owner's key, capital and name are repeated in the region's record. This is how a renamed
    // country gets its name back from the record of one of its regions.
    EXPECT_EQ(record["CountryKey"], "BB");
    EXPECT_EQ(record["CapitalKey"], "BB-3");
    EXPECT_EQ(record["CountryName"], "Bland");
    EXPECT_EQ(record["Explored"], false);
    // A bare change event is enough to store and list a region, even with no value altered. New
    // keys go to the end of the list.
    handler->GetRegionByKey("AA-1")->TriggerChangeEvent();
    EXPECT_EQ(observer.store["Planet"], Engine::Json::array({"BB-2", "AA-1"}));
}

TEST_F(PlanetSave, BattleMarksNeverReachARecordTroopsDo) {
    RecordingObserver observer;
    BuildLoaded(observer);
    auto r = handler->GetRegionByKey("CC-1");
    auto troops = std::make_shared<RegionArmyData>();
    troops->Data = {{"INFANTRY", 4, 1}};
    RegionTroops::Replace(*r, troops);
    RegionBattleMark::Set(*r);
    // Metadata is filed under the number of its kind, written as a string: "1" for the troops and
    // "4" for the battle mark.
    const auto& meta = observer.store["CC-1"]["MetaData"];
    EXPECT_TRUE(meta.contains("1"));
    EXPECT_FALSE(meta.contains("4"));
}

TEST_F(PlanetSave, ALostRegionIsStoredWithItsNewOwner) {
    RecordingObserver observer;
    BuildLoaded(observer);
    handler->SwitchRegion(handler->GetCountry("AA"), handler->GetRegionByKey("AA-2"), handler->GetCountry("CC"), true);
    // The record must show CC and its capital CC-1, so the snapshot that stays in the store has to
    // be one that sees the region under its new owner.
    const auto& record = observer.store["AA-2"];
    EXPECT_EQ(record["CountryKey"], "CC");
    EXPECT_EQ(record["CapitalKey"], "CC-1");
    EXPECT_EQ(record["CountryName"], "Cland");
    EXPECT_EQ(observer.store["Planet"], Engine::Json::array({"AA-2"}));  // the old owner's announcement stores nothing
}

TEST_F(PlanetSave, PlacementsAreSharedWithTheRecord) {
    auto r = std::make_shared<Region>("R");
    r->AddBuildingType("TOWN_HALL");
    auto country = std::make_shared<Country>("C", "C", nullptr);
    country->AddRegion(r);
    PlanetSaveSubject subject;
    std::vector<SaveData> records;
    // Comparing addresses separates the region's record from the planet's own subject, so only the
    // region's snapshot is kept for the count of 1 below.
    subject.SubscribeDataChanged([&](ISaveSubject& sender) {
        if (&sender != &subject) records.push_back(sender.GetData());
    });
    subject.SubscribeDataChanged([&](ISaveSubject& sender) {
        if (&sender == &subject) subject.GetData();
    });
    subject.RegionTerritoryChanged(country, r);
    ASSERT_EQ(records.size(), 1u);
    // The snapshot holds the same transform record as the building, so JSON made from it later
    // shows x as 7. RecordingObserver converts at once and could not show this, which is why raw
    // snapshots are collected here.
    r->Buildings()[0]->GetTransformData()->Position = {7, 8, 9};  // moved after the snapshot, before the flush
    auto written = records[0].Data.AsJson();
    EXPECT_EQ(written["Buildings"][0]["TransformInfo"]["Position"]["x"], 7);
}

TEST_F(PlanetSave, LoadRestoresOwnersBuildingsAndResetsComputerTroops) {
    RecordingObserver observer;
    {
        // A first session: BB-1 goes to CC with its buildings raised and troops depleted.
        BuildLoaded(observer);
        auto region = handler->GetRegionByKey("BB-1");
        // Silent level changes raise no event. They reach the store with the snapshots that the
        // troop replacement and the owner switch cause below.
        region->Buildings()[1]->SilentSetLevel(5);
        region->Armies()[0]->SilentSetLevel(4);
        auto troops = std::make_shared<RegionArmyData>();
        // A strength of 1.5 is far from the start value of 30, so the check after the load can
        // tell a reset from a restored amount.
        troops->Data = {{"INFANTRY", 1.5f, 1}};
        RegionTroops::Replace(*region, troops);
        RegionTypes::SetFactory(*region);
        handler->SwitchRegion(handler->GetCountry("BB"), region, handler->GetCountry("CC"), true);
        handler->ChangeCountryName("AA", "Renamed");  // AA-1's record carries the new name
    }
    runtime.DestroyImmediate(planetObject);
    runtime.DestroyImmediate(systemsObject);
    std::vector<std::string> announced;
    BuildLoaded(observer);
    ASSERT_TRUE(save->Countries());
    // The two keys are BB-1, from its own changes, and AA-1, from the rename. Gaining a region
    // lists none of CC's other regions.
    EXPECT_EQ(save->Countries()->size(), 2u);
    auto region = handler->GetRegionByKey("BB-1");
    EXPECT_EQ(handler->GetCountryByRegion(region)->Key(), "CC");
    EXPECT_EQ(region->Buildings()[1]->Level(), 5);  // building levels always load
    EXPECT_EQ(region->Armies()[0]->Level(), 1);     // army levels only for the player's regions
    auto troops = RegionTroops::Of(*region);
    ASSERT_TRUE(troops);
    EXPECT_EQ(troops->Data[0].Amount, 30.0f);  // the start army power of BB-1
    EXPECT_TRUE(RegionTypes::IsFactory(*region));
    EXPECT_EQ(handler->GetCountry("AA")->Name(), "Renamed");
}

TEST_F(PlanetSave, ThePlayersArmyLevelsLoadAndBlacklistedOnesAreZeroed) {
    RecordingObserver observer;
    // Four keys for three outcomes: AA-1 and BB-1 have records, GONE names no region, and CC-1 is
    // a region with no record in the store.
    observer.store["Planet"] = Engine::Json::array({"AA-1", "BB-1", "GONE", "CC-1"});
    // Both records hold INFANTRY at level 3. It stays 3 in AA-1, which belongs to the player's
    // country, and becomes 0 in BB-1, which goes to UNDEFINED.
    observer.store["AA-1"] = {{"CountryKey", "AA"}, {"CapitalKey", "AA-1"}, {"CountryName", "Aland"}, {"Explored", true},
                              {"Buildings", Engine::Json::array()}, {"Armies", Engine::Json::array({{{"Level", 3}, {"Key", "INFANTRY"}}})},
                              {"MetaData", nullptr}};
    observer.store["BB-1"] = {{"CountryKey", "UNDEFINED"}, {"CapitalKey", ""}, {"CountryName", "UNDEFINED"}, {"Explored", false},
                              {"Buildings", Engine::Json::array()}, {"Armies", Engine::Json::array({{{"Level", 3}, {"Key", "INFANTRY"}}})},
                              {"MetaData", nullptr}};
    struct PlayerSave : Engine::Object, IPlanetComponent, IPlayerCountrySave {
        std::optional<std::string> PlayerCountryKey() const override { return "AA"; }
    };
    auto subject = std::make_shared<PlanetSaveSubject>();
    observer.Watch(*subject);
    observer.LoadInto(*subject);
    std::vector<std::string> announced;
    // Passing false leaves the planet uninitialized, so the player's country and the listener
    // below are in place before Initialize applies the records. Added later, the listener would
    // miss the announcements.
    Build({}, false, subject);
    planet->Add(std::make_shared<PlayerSave>());
    handler->OnRegionTerritoryChanged += [&](auto c, auto r) { announced.push_back(c->Key() + " " + r->Key()); };
    planet->Initialize(*systems);
    EXPECT_EQ(handler->GetRegionByKey("AA-1")->Armies()[0]->Level(), 3);
    EXPECT_TRUE(handler->GetRegionByKey("AA-1")->Explored());
    auto bb1 = handler->GetRegionByKey("BB-1");
    EXPECT_EQ(handler->GetCountryByRegion(bb1)->Key(), "UNDEFINED");
    EXPECT_EQ(bb1->Armies()[0]->Level(), 0);
    // The unknown key and the record-less key are skipped; every other record is announced once.
    EXPECT_EQ(announced, (std::vector<std::string>{"AA AA-1", "UNDEFINED BB-1"}));
}

TEST_F(PlanetSave, AWrongValueUnderThePlanetKeyIsNoList) {
    PlanetSaveSubject subject;
    // A value of the wrong kind gives a list that is present but empty, which differs from having
    // no list at all.
    subject.Load(SaveData("Planet", Engine::SaveValue::String("junk"), 0));
    ASSERT_TRUE(subject.Countries());
    EXPECT_TRUE(subject.Countries()->empty());
    // One element that is not a string spoils the whole array: "A" is dropped together with 3.
    subject.Load(SaveData("Planet", Engine::SaveValue::Record(Engine::Json::array({"A", 3})), 0));
    EXPECT_TRUE(subject.Countries()->empty());
}
