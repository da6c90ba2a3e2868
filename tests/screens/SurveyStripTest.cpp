// The strip of running inspections from its shipped template: elements follow the list, a
// tap reports the region; on the gameplay tests' planet the offer view feeds it the
// controller's list.
#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "screens/Survey/SurveyStripPanel.h"

using namespace ScreensTest;
using TQ::UI::CurrentInspectionsPanel;

namespace {

class InspectionStrip : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        strip = Load<CurrentInspectionsPanel>("UI/Panels/SurveyStripPanel");
        ASSERT_NE(strip, nullptr);
        strip->OnClicked += [this](const std::string& key) { clicked.push_back(key); };
    }
    CurrentInspectionsPanel* strip = nullptr;
    std::vector<std::string> clicked;
};

}  // namespace

TEST_F(InspectionStrip, ElementsFollowTheListAndATapReportsTheirRegion) {
    strip->UpdateData({{"AA-1", 1.0f}, {"BB-2", 0.5f}});
    ASSERT_EQ(strip->Count(), 2u);
    EXPECT_EQ(strip->gameObject()->ChildCount(), 2u);
    auto* first = strip->Element("AA-1");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->Fill(), 1.0f);
    EXPECT_FLOAT_EQ(strip->Element("BB-2")->Fill(), 0.5f);

    // A list without BB-2 and with CC-1: BB-2's element goes, AA-1's stays and is updated.
    Engine::WeakRef<Engine::GameObject> gone(strip->Element("BB-2")->gameObject());
    strip->UpdateData({{"AA-1", 0.25f}, {"CC-1", 1.0f}});
    EXPECT_EQ(strip->Count(), 2u);
    EXPECT_FALSE(gone.Get());
    EXPECT_EQ(strip->Element("AA-1"), first);
    EXPECT_FLOAT_EQ(first->Fill(), 0.25f);
    ASSERT_NE(strip->Element("CC-1"), nullptr);

    // The element's own button.
    strip->Element("CC-1")->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(clicked, (std::vector<std::string>{"CC-1"}));

    strip->UpdateData({});
    EXPECT_EQ(strip->Count(), 0u);
    EXPECT_EQ(strip->gameObject()->ChildCount(), 0u);
}
