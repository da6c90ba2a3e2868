// The counted highlight of a border object and the painter's selection outlines.
#include "BordersFixture.h"

#include "engine/render/MeshOutline.h"

using namespace BordersTest;

// Planet and borders are built before each test body runs, so a test only makes requests, steps a
// frame and looks. Fetch the outline again through Outline after each Frame, since settling can
// add or remove the component and an older pointer may be stale.
class BorderOutline : public BordersFixture {
protected:
    void SetUp() override {
        // The base must go first: it points the asset root at the fixtures that Build then loads.
        BordersFixture::SetUp();
        Build();
    }
    // The highlight settles one frame after the requests.
    void Frame() { runtime.Step(0.016); }
    // Null means the border has no outline. The key must be one of the planet's regions, because
    // Border returns null for any other and the result is dereferenced here.
    Engine::MeshOutline* Outline(const std::string& key) { return Border(key)->GetComponent<Engine::MeshOutline>(); }
    std::shared_ptr<ICountry> Country(const char* key) { return handler->GetCountry(key); }
    std::shared_ptr<IRegion> Region(const char* key) { return handler->GetRegionByKey(key); }
};

TEST_F(BorderOutline, RequestsOfOneFrameSettleIntoOneUpdateAFrameLater) {
    auto* b = Border("AA-1");
    // The count runs 1, 0, 1 within one frame, so one request is left and blue is the last colour
    // asked for.
    b->AddOutline({1, 0, 0, 1});
    b->RemoveOutline();
    b->AddOutline({0, 0, 1, 1});
    EXPECT_TRUE(b->OutlinePending());
    EXPECT_EQ(Outline("AA-1"), nullptr);
    Frame();
    EXPECT_FALSE(b->OutlinePending());
    auto* o = Outline("AA-1");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Color(), glm::vec4(0, 0, 1, 0.5f));  // the last colour, half transparent
    EXPECT_FLOAT_EQ(o->Width(), 0.1f);
    EXPECT_TRUE(o->VisibleOnly());
    EXPECT_EQ(o->FillRenderQueue(), 3000);
    b->RemoveOutline();
    Frame();
    EXPECT_EQ(Outline("AA-1"), nullptr);
}

TEST_F(BorderOutline, StaysWhileAnyRequestIsOutstandingAndNeverCountsBelowZero) {
    auto* b = Border("BB-2");
    // A removal with nothing to remove leaves the count at 0. At -1 the two requests below would
    // add up to 1, and the next removal would drop the outline too early.
    b->RemoveOutline();
    EXPECT_EQ(b->OutlineRequests(), 0);
    b->AddOutline({1, 1, 0, 1});
    b->AddOutline({1, 1, 0, 1});
    Frame();
    b->RemoveOutline();
    Frame();
    EXPECT_EQ(b->OutlineRequests(), 1);
    EXPECT_NE(Outline("BB-2"), nullptr);
    b->RemoveOutline();
    b->RemoveOutline();
    Frame();
    EXPECT_EQ(b->OutlineRequests(), 0);
    EXPECT_EQ(Outline("BB-2"), nullptr);
    b->AddOutline({1, 1, 0, 1});  // a single request after the counter bottomed out shows again
    Frame();
    EXPECT_NE(Outline("BB-2"), nullptr);
}

TEST_F(BorderOutline, RegionModeOutlinesTheRegionInItsOwnersColourOrGreyWhenUnexplored) {
    auto bb = Country("BB");
    Region("BB-1")->SetExplored(true);
    Region("BB-2")->SetExplored(false);
    painter->RegionSelected(bb, Region("BB-1"));
    painter->RegionSelected(bb, Region("BB-2"));
    Frame();
    ASSERT_NE(Outline("BB-1"), nullptr);
    ASSERT_NE(Outline("BB-2"), nullptr);
    // Only red, green and blue are compared, because the outline's alpha is not the one it was
    // given.
    EXPECT_EQ(glm::vec3(Outline("BB-1")->Color()), glm::vec3(bb->Color()));
    EXPECT_EQ(glm::vec3(Outline("BB-2")->Color()), glm::vec3(0.5f));
    EXPECT_EQ(Outline("BB-3"), nullptr);
    painter->RegionDeselected(bb, Region("BB-1"));
    Frame();
    EXPECT_EQ(Outline("BB-1"), nullptr);
    EXPECT_NE(Outline("BB-2"), nullptr);
}

TEST_F(BorderOutline, CountryModeOutlinesEveryRegionAndAPaintTypeSwitchDropsThem) {
    auto bb = Country("BB");
    painter->SetPaintType(CountrySelectionType::COUNTRY);
    // One selected region outlines all three of its country, while AA-1 belongs to another country
    // and stays bare.
    painter->RegionSelected(bb, Region("BB-2"));
    Frame();
    for (const char* key : {"BB-1", "BB-2", "BB-3"}) {
        ASSERT_NE(Outline(key), nullptr) << key;
        EXPECT_EQ(glm::vec3(Outline(key)->Color()), glm::vec3(bb->Color())) << key;
    }
    EXPECT_EQ(Outline("AA-1"), nullptr);
    painter->SetPaintType(CountrySelectionType::ONLY_REGION);
    Frame();
    for (const char* key : {"BB-1", "BB-2", "BB-3"}) EXPECT_EQ(Outline(key), nullptr) << key;
}

TEST_F(BorderOutline, ATapOutlinesThroughTheHandlersEvents) {
    // Index 3 counts AA-1, AA-2, BB-1, BB-2, at longitude -60 + 90 = 30 degrees. UNDEFINED has no
    // regions and so takes no index.
    camera->ray = RayOnto(3);  // BB-2
    taps->PointerUp(InputType::Direct);
    Frame();
    EXPECT_NE(Outline("BB-2"), nullptr);
    taps->PointerUp(InputType::Direct);  // the same region again deselects
    Frame();
    EXPECT_EQ(Outline("BB-2"), nullptr);
}
