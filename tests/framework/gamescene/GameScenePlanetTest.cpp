// The shipped game scene's planet parts: the buildings of every region stand on the planet
// with their region's chunk, a conquest in play drops the conquered region's buildings to
// level 0, and the levels the save holds survive the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "support/TempDir.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionMetaData.h"
#include "world/Planet/BuildingsHandler.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::Controllers;
using TQ::Gameplay::Planet::BuildingsHandler;
using TQ::Gameplay::Planet::PlanetChunkSystem;

namespace {

// Starts the shipped scene on a temporary data directory. Start may be called again within a test:
// the runtime and all its objects are rebuilt, while the directory carries the saved state over.
class GameScenePlanet : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        // The environment variable takes precedence over the asset path compiled in.
        const char* assets = std::getenv("ORB_ASSETS");
        Engine::Assets::SetRoot(assets ? assets : ORB_SOURCE_ASSETS);
        Engine::DataDirectory::Set(temp.Path());
    }
    void TearDown() override {
        // The runtime goes first, while the asset root and cache its scene was loaded with are
        // still in place.
        runtime.reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }
    // A start of the game on the data directory, as a phone would start it again.
    void Start() {
        // Assigning alone would construct the new runtime before destroying the old one; the reset
        // keeps the two from overlapping.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        ASSERT_TRUE(runtime->LoadBuildScenes());
        ASSERT_TRUE(TestSupport::StoreTutorialsDone());
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadScene(1));
        // The look-ups below need the objects of the loaded scene, so a frame runs first.
        Frames(1);
        systems = runtime->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
        funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems);
        countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
        ASSERT_TRUE(player && funnels && countries && planet);
        ASSERT_TRUE(planet->TryGetEntityComponent(buildings) && buildings) << "the planet has no buildings";
        ASSERT_TRUE(planet->TryGetEntityComponent(chunks) && chunks) << "the planet has no chunks";
    }
    void Frames(int n) {
        // Sixty frames make one second of game time.
        for (int i = 0; i < n; ++i) runtime->Step(1.0 / 60.0);
    }
    bool Playable(const ICountry& c) const { return !planet->Exceptor().IsBlacklisted(c) && !c.Regions().empty(); }
    // The foreign region whose middle lies nearest to the region's.
    std::shared_ptr<IRegion> ForeignNeighbour(const ICountry& home, const IRegion& region) const {
        std::shared_ptr<IRegion> nearest;
        float best = 1e9f;
        for (const auto& other : countries->Countries()) {
            // Home is recognised by address, so the argument must be the very object that the
            // country handler lists.
            if (other.get() == &home || !Playable(*other)) continue;
            for (const auto& r : other->Regions()) {
                float d = glm::distance(r->MiddlePosition(), region.MiddlePosition());
                // Regions without buildings are passed over, since the caller needs levels to
                // compare. If nothing qualifies, the result stays null.
                if (d < best && !r->Buildings().empty()) best = d, nearest = r;
            }
        }
        return nearest;
    }
    // Gives one entry per building, so a region with three buildings at level 2 yields {2, 2, 2},
    // and a single differing building breaks the comparison.
    static std::vector<int> Levels(IRegion& region) {
        std::vector<int> levels;
        for (const auto& b : region.Buildings()) levels.push_back(b->Level());
        return levels;
    }
    static void SetLevels(IRegion& region, int level) {
        for (const auto& b : region.Buildings()) b->SetLevel(level);
    }

    TestSupport::TempDir temp{"orb-scene-planet"};
    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    // These pointers belong to the current runtime. Each Start fills them again, and values kept
    // from an earlier start are no longer valid.
    SystemHandler* systems = nullptr;
    PlayerCountryHandler* player = nullptr;
    FunnelHandler* funnels = nullptr;
    TQ::Gameplay::Planet::CountryHandler* countries = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* planet = nullptr;
    BuildingsHandler* buildings = nullptr;
    PlanetChunkSystem* chunks = nullptr;
};

}  // namespace

// Every building type of the data gets its object, and the object sits in its region's
// chunk: the chunk component is listed before the buildings and hears of every object.
TEST_F(GameScenePlanet, EveryRegionsBuildingsStandInThatRegionsChunk) {
    Start();
    // Misplaced objects are counted and only the first is named, which gives one readable failure
    // instead of one per object.
    size_t objects = 0, outside = 0;
    std::string first;
    for (const auto& region : planet->Regions) {
        auto entry = buildings->Buildings().find(region->Key());
        ASSERT_NE(entry, buildings->Buildings().end()) << region->Key();
        auto* chunk = chunks->Chunk(region->Key());
        ASSERT_NE(chunk, nullptr) << region->Key();
        // Compares the objects shown with the buildings in the region's data, so a building type
        // that got no object is noticed here.
        EXPECT_EQ(entry->second.size(), region->Buildings().size()) << region->Key();
        for (const auto& data : entry->second) {
            Engine::GameObject* shown = data.Object->gameObject();
            if (std::find(chunk->ChunkObjects.begin(), chunk->ChunkObjects.end(), shown) == chunk->ChunkObjects.end()) {
                if (first.empty()) first = data.Building->Key() + " of " + region->Key();
                ++outside;
            }
            ++objects;
        }
    }
    EXPECT_EQ(outside, 0u) << "objects outside their region's chunk, the first: " << first;
    // The sum over the regions must match the handler's complete list, which rules out an object
    // that belongs to none of the planet's regions.
    EXPECT_EQ(objects, buildings->Objects().size());
    EXPECT_GT(objects, planet->Regions.size());  // every region has a town hall and more
}

// Plays one conquest from selecting a country to the change of owner, checks the levels in the
// running game, then starts again on the same data directory and checks them once more.
TEST_F(GameScenePlanet, AConquestInPlaySetsTheRegionsBuildingsToLevelZeroAndTheSaveKeepsThat) {
    Start();
    ASSERT_TRUE(player->Selecting());
    std::shared_ptr<ICountry> home;
    std::shared_ptr<IRegion> target;
    for (const auto& c : countries->Countries()) {
        // Candidates need a capital, from which the attack starts, and at least two regions.
        if (!Playable(*c) || c->Regions().size() < 2 || !c->Capital()) continue;
        home = c;
        target = ForeignNeighbour(*c, *c->Capital());
        // A country without a suitable neighbour leaves target null, and the search moves on to
        // the next one.
        if (target) break;
    }
    ASSERT_TRUE(home && target);
    player->SelectCountryByKey(home->Key());
    Frames(2);
    player->ApprovePlayerCountry();
    ASSERT_EQ(player->PlayerCountry(), home);
    Frames(2);
    const std::shared_ptr<IRegion> capital = home->Capital();
    const auto enemy = countries->GetCountryByRegion(target);
    ASSERT_TRUE(enemy && enemy != home);
    // Copied as text because the next start builds new region objects, and the keys are what finds
    // them again.
    const std::string targetKey = target->Key(), capitalKey = capital->Key();

    // Level 2 on the target, on another region of its country and on the player's capital.
    std::shared_ptr<IRegion> bystander;
    // Without a break the last matching region is taken; any region of the enemy other than the
    // target would do.
    for (const auto& r : enemy->Regions())
        if (r != target && !r->Buildings().empty()) bystander = r;
    ASSERT_TRUE(bystander) << enemy->Key() << " has one region only";
    // Level 2 on all three lets a drop to 0 stand out and shows which regions were left alone.
    SetLevels(*target, 2);
    SetLevels(*bystander, 2);
    SetLevels(*capital, 2);
    // Confirms that the levels were accepted, as the later check for 0 would prove nothing
    // otherwise.
    ASSERT_EQ(Levels(*target), std::vector<int>(target->Buildings().size(), 2));

    // Troops, then an attack route through the battle engine to the conquest.
    auto army = std::make_shared<RegionArmyData>();
    army->Data.emplace_back("INFANTRY", 30, 1);
    capital->AddMetaData(RegionMetaData::Army, army, false);
    auto defenders = std::make_shared<RegionArmyData>();
    defenders->Data.emplace_back("ENEMY", 15, 0);
    target->AddMetaData(RegionMetaData::Army, defenders, false);
    target->SetExplored(true);
    funnels->AddFunell(capital, target);
    // Allows up to 600 frames, ten seconds of game time, and stops on the frame where the region
    // changes hands.
    for (int i = 0; i < 60 * 10 && countries->GetCountryByRegion(target) != home; ++i) Frames(1);
    ASSERT_EQ(countries->GetCountryByRegion(target), home) << "the battle for " << targetKey << " did not end in a conquest";

    EXPECT_EQ(Levels(*target), std::vector<int>(target->Buildings().size(), 0));
    // The bystander shows that the reset is limited to the conquered region and doesn't spread
    // over the loser's country; the capital shows the same for the winner.
    EXPECT_EQ(Levels(*bystander), std::vector<int>(bystander->Buildings().size(), 2));
    EXPECT_EQ(Levels(*capital), std::vector<int>(capital->Buildings().size(), 2));
    Frames(310);  // the next flush of the deferred saves

    // The next start loads the levels, and the load's own territory announcements leave them.
    Start();
    // Nothing was selected in this start, so the country must have come from the save.
    ASSERT_TRUE(player->PlayerCountry());
    auto loadedTarget = countries->GetRegionByKey(targetKey);
    auto loadedCapital = countries->GetRegionByKey(capitalKey);
    ASSERT_TRUE(loadedTarget && loadedCapital);
    // Compared by key, because home is an object of the previous start and can't be the same
    // instance.
    EXPECT_EQ(countries->GetCountryByRegion(loadedTarget)->Key(), home->Key());
    EXPECT_EQ(Levels(*loadedTarget), std::vector<int>(loadedTarget->Buildings().size(), 0));
    // The 2 here tells levels really restored from a load that sets every building to 0.
    EXPECT_EQ(Levels(*loadedCapital), std::vector<int>(loadedCapital->Buildings().size(), 2));
}
