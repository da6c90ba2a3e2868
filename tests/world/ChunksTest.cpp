/*
 * Tests that the chunk system ties objects to the border of their region and switches them when
 * that border is shown or hidden. Maker creates one object per region and announces it while the
 * planet initializes. The tests then flip borders by hand and look at the objects' active state
 * and at the list of active chunks. Component order matters, because an announcement reaches just
 * the listeners present at that moment.
 */
#include "PlanetFixture.h"

using namespace WorldTest;

namespace {

// A handle that makes one object per region when it starts.
class Maker : public Engine::Object, public IPlanetComponentInit, public IChunkHandle {
public:
    explicit Maker(Engine::Runtime& r) : runtime(r) {}
    // Raises the event once per region during initialization; nothing repeats it later for
    // listeners that arrive afterwards.
    void Init(PlanetSystem& planet) override {
        for (const auto& region : planet.Regions) {
            auto* o = runtime.CreateObject("on " + region->Key());
            objects[region->Key()] = o;
            generated.Invoke(region->Key(), o);
        }
    }
    GeneratedEvent& OnRegionObjectGenerated() override { return generated; }
    ReplacedEvent& OnRegionObjectReplaced() override { return replaced; }
    Engine::Runtime& runtime;
    std::map<std::string, Engine::GameObject*> objects;
    GeneratedEvent generated;
    ReplacedEvent replaced;
};

}  // namespace

class Chunks : public PlanetFixture {};

TEST_F(Chunks, ObjectsFollowTheirBorderAndActiveChunksListShownRegions) {
    auto maker = std::make_shared<Maker>(runtime);
    Build({maker});
    auto* a = maker->objects["AA-1"];
    EXPECT_TRUE(a->ActiveSelf());  // adding changes nothing
    // The border returns early when the state is unchanged, so no event is raised and the object
    // stays active although its border is hidden.
    Border("AA-1")->SetActive(false);  // starts hidden: no change
    EXPECT_TRUE(a->ActiveSelf());
    Border("AA-1")->SetActive(true);
    // The repeated call must not list the chunk a second time.
    Border("AA-1")->SetActive(true);
    ASSERT_EQ(chunks->ActiveChunks().size(), 1u);
    EXPECT_EQ(chunks->ActiveChunks()[0]->Border, Border("AA-1"));
    Border("BB-2")->SetActive(true);
    Border("AA-1")->SetActive(false);
    EXPECT_FALSE(a->ActiveSelf());
    ASSERT_EQ(chunks->ActiveChunks().size(), 1u);
    EXPECT_EQ(chunks->ActiveChunks()[0]->Border->Key(), "BB-2");
}

TEST_F(Chunks, AReplacedObjectFollowsItsNewRegion) {
    auto maker = std::make_shared<Maker>(runtime);
    Build({maker});
    auto* capital = maker->objects["CC-1"];
    maker->replaced.Invoke("", "AA-2", capital);  // the current region is found
    EXPECT_TRUE(chunks->Chunk("CC-1")->ChunkObjects.empty());
    // Shown first, because hiding a border that is already hidden raises no event and would prove
    // nothing.
    Border("CC-1")->SetActive(true);
    Border("CC-1")->SetActive(false);
    EXPECT_TRUE(capital->ActiveSelf());
    Border("AA-2")->SetActive(true);
    Border("AA-2")->SetActive(false);
    EXPECT_FALSE(capital->ActiveSelf());
}

TEST_F(Chunks, AHandleListedBeforeTheChunkSystemIsNotHeard) {
    auto maker = std::make_shared<Maker>(runtime);
    Build({}, false);
    // Rebuild the order: the maker before the chunk system.
    auto* o = runtime.CreateObject("Planet2");
    auto* p = o->AddComponent<PlanetSystem>();
    auto l = std::make_shared<MeshImporterComponent>();
    l->SetPlanetName("Test");
    p->Add(l);
    p->Add(std::make_shared<TestSupport::PlainPlanetMeshFactory>());
    p->Add(maker);
    // Added after the maker, so it has not subscribed by the time the maker announces its objects,
    // and the chunk stays empty.
    auto* c = p->Add(std::make_shared<PlanetChunkSystem>());
    p->Initialize(*systems);
    EXPECT_TRUE(c->Chunk("AA-1")->ChunkObjects.empty());
}
