/*
 * Selects and deselects regions through the country handler and checks what the double-click
 * selector remembers and for how long. Each test starts from a built scene with BB approved and an
 * empty presentation recording.
 */
#include "GameplayFixture.h"
#include "gameplay/Controllers/DoubleClickSelector.h"

using namespace GameplayTest;

namespace {

class DoubleClick : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Must be set before Build, which runs it; selector stays null until then.
        beforeInit = [this] {
            selector = Add<DoubleClickSelector>();
            selector->SetTimes(0.2f, 1.0f);
        };
        Build();
        Approve("BB");
        presentation->calls.clear();
    }
    DoubleClickSelector* selector = nullptr;
};

}  // namespace

TEST_F(DoubleClick, ASelectionIsRememberedAndOpensTheWindowWithoutMovingTheCamera) {
    EXPECT_EQ(selector->CameraAnimation(), presentation);
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    EXPECT_EQ(selector->LastRegion(), Region("AA-2"));
    EXPECT_EQ(selector->LastCountry(), Country("AA"));
    EXPECT_FLOAT_EQ(selector->Delay(), 1.0f);
    // Each frame takes its length off the delay: 1.0 - 2 x 0.25 = 0.5.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(selector->Delay(), 0.5f);
    EXPECT_TRUE(presentation->calls.empty()) << presentation->calls.front();
}

TEST_F(DoubleClick, ADeselectionForgetsTheRegionOnlyInsideTheWindow) {
    struct Case {
        float elapsed;
        bool forgotten;
    };
    // The window is the 1.0 s given to SetTimes: after 0.75 s it is still open and the deselection
    // forgets, after 1.25 s it has run out and both values stay.
    for (const Case& c : {Case{0.0f, true}, Case{0.75f, true}, Case{1.25f, false}}) {
        countryHandler->SelectCountryAndRegion("AA", "AA-1");
        Frames(1, c.elapsed);
        countryHandler->Deselect();
        EXPECT_EQ(selector->LastRegion() == nullptr, c.forgotten) << "after " << c.elapsed << " s";
        EXPECT_EQ(selector->LastCountry() == nullptr, c.forgotten) << "after " << c.elapsed << " s";
    }
}

TEST_F(DoubleClick, TheDeselectionOfAnotherRegionKeepsTheLastOne) {
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    // Selecting the next region deselects the first, which is no longer the one remembered.
    countryHandler->SelectCountryAndRegion("CC", "CC-1");
    EXPECT_EQ(selector->LastRegion(), Region("CC-1"));
    // Called directly, because a late deselection must match both region and country to clear the
    // memory.
    selector->RegionDeselected(Country("AA"), Region("AA-1"));
    EXPECT_EQ(selector->LastRegion(), Region("CC-1"));
    selector->RegionDeselected(Country("AA"), Region("CC-1"));  // right region, wrong country
    EXPECT_EQ(selector->LastRegion(), Region("CC-1"));
}
