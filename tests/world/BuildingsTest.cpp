/*
 * Tests how BuildingsHandler turns the buildings of regions into scene objects and how conquest
 * and inspection change their levels. The fixture builds a planet with the handler and a
 * hand-driven inspection source, and the tests then change regions, borders or owners. Results are
 * read back from the handler's lists, the chunk system and the status events of the country
 * handler.
 */
#include "PlanetFixture.h"

#include "world/Countries/Country.h"
#include "world/Planet/BuildingsHandler.h"

using namespace WorldTest;

namespace {

// Stands in for the part that reports inspections: a test invokes the public event itself, with
// the owner and the region.
class Inspector : public Engine::Object, public IPlanetComponent, public IRegionInspection {
public:
    Engine::Event<std::shared_ptr<ICountry>, std::shared_ptr<IRegion>>& OnRegionInspected() override { return inspected; }
    Engine::Event<std::shared_ptr<ICountry>, std::shared_ptr<IRegion>> inspected;
};

}  // namespace

class Buildings : public PlanetFixture {
protected:
    void SetUp() override {
        PlanetFixture::SetUp();
        buildings = std::make_shared<BuildingsHandler>();
        // Set before Build, and 0.25 is the scale the first test expects on both the hall's object
        // and its transform data.
        buildings->SetTownHall("TOWN_HALL", 0.25f);
        inspector = std::make_shared<Inspector>();
        Build({buildings, inspector});
    }
    std::shared_ptr<BuildingsHandler> buildings;
    std::shared_ptr<Inspector> inspector;
};

TEST_F(Buildings, EveryAuthoredBuildingGetsAnInactiveObjectOnItsRegion) {
    // Objects are counted per building and entries per region, so regions without buildings still
    // have an entry: 4 against 6.
    EXPECT_EQ(buildings->Objects().size(), 4u);
    EXPECT_EQ(buildings->Buildings().size(), 6u);  // an entry for every region
    const auto& list = buildings->Buildings().at("BB-1");
    ASSERT_EQ(list.size(), 2u);
    auto* hall = list[0].Object->gameObject();
    EXPECT_FALSE(hall->ActiveSelf());
    EXPECT_EQ(hall->Parent(), planetObject);
    auto region = handler->GetRegionByKey("BB-1");
    EXPECT_EQ(hall->transform().LocalPosition(), region->MiddlePosition());
    EXPECT_EQ(hall->transform().LocalScale(), glm::vec3(0.25f));
    EXPECT_EQ(region->Buildings()[0]->GetTransformData()->Scale, glm::vec3(0.25f));
    // The chunk system heard of them: they follow the region's border.
    EXPECT_EQ(chunks->Chunk("BB-1")->ChunkObjects.size(), 2u);
    // The hall was inactive until here, so its activation comes from the border's change of state.
    Border("BB-1")->SetActive(true);
    EXPECT_TRUE(hall->ActiveSelf());
}

TEST_F(Buildings, AConquestSetsEveryBuildingToZeroAndAPlayerRegionAnnouncesEach) {
    auto aa = handler->GetCountry("AA");
    dynamic_cast<Country&>(*aa).SubscribeToRegions();
    handler->SetPlayerCountry(aa);
    int changes = 0;
    // Counts status events of BB-1 alone. It holds two buildings, so one announcement for each
    // makes 2.
    handler->OnRegionStatusChanged += [&](auto, auto r) { changes += r->Key() == "BB-1"; };
    handler->SwitchRegion(handler->GetCountry("BB"), handler->GetRegionByKey("BB-1"), aa, true);
    for (const auto& b : handler->GetRegionByKey("BB-1")->Buildings()) EXPECT_EQ(b->Level(), 0);
    EXPECT_EQ(changes, 2);
}

TEST_F(Buildings, ALaterBuildingGetsOneObjectPerKey) {
    auto region = handler->GetRegionByKey("CC-1");
    region->AddBuildingType("BARRACKS");
    region->TriggerChangeEvent();
    region->AddBuildingType("BARRACKS");
    region->AddBuildingType("UNKNOWN");
    region->TriggerChangeEvent();
    // BARRACKS was added twice and UNKNOWN once, yet one object appears: the total goes from 4 to
    // 5 and the region's chunk holds 1.
    EXPECT_EQ(buildings->Buildings().at("CC-1").size(), 1u);
    EXPECT_EQ(buildings->Objects().size(), 5u);
    EXPECT_EQ(chunks->Chunk("CC-1")->ChunkObjects.size(), 1u);
}

TEST_F(Buildings, AnInspectionRaisesOneKindAndOneChangeEvent) {
    auto region = handler->GetRegionByKey("AA-1");
    auto owner = handler->GetCountry("AA");
    int changes = 0;
    handler->OnRegionStatusChanged += [&](auto, auto) { ++changes; };
    int economy = 0, factories = 0;
    for (int i = 0; i < 400; ++i) {
        // Back to level 0 before each round, so a level of 1 afterwards can only come from this
        // inspection. The counter is cleared after the reset for the same reason.
        for (auto& b : region->Buildings()) b->SilentSetLevel(0);
        changes = 0;
        inspector->inspected.Invoke(owner, region);
        EXPECT_EQ(changes, 1);  // the units of an enemy region are not chained
        bool hall = region->Buildings()[0]->Level() == 1, barracks = region->Buildings()[1]->Level() == 1;
        // Exactly one of the two buildings was raised, so the two tallies add up to 400.
        EXPECT_NE(hall, barracks);
        economy += hall;
        factories += barracks;
    }
    // An even pick gives about 200 of 400 with a standard deviation of 10, so a bound of 140 lies
    // six deviations below and chance alone will hardly fail it.
    EXPECT_GT(economy, 140);
    EXPECT_GT(factories, 140);
}
