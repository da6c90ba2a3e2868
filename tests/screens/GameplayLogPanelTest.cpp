// The shipped gameplay log panel: lines in order, at most four, and the burst hides once the
// show time of its last line has run out.
#include "PanelFixture.h"
#include "screens/Log/GameplayLogPanel.h"

namespace ScreensTest {
namespace {

class LogPanel : public PanelFixture {};

TEST_F(LogPanel, KeepsTheLatestFourLinesAndHidesWhenTheLastLinesTimeRunsOut) {
    auto* panel = Open<TQ::UI::GameplayLogPanel>("UI/Panels/GameplayLogPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShown());
    for (int i = 1; i <= 5; ++i) panel->ShowLog("line " + std::to_string(i), 3.0f);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(std::vector<std::string>(panel->Lines().begin(), panel->Lines().end()),
              (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5"}));
    auto* label = driver->Find("UI/GameplayLogPanel/Lines")->GetComponent<Engine::Label>();
    EXPECT_EQ(label->Text(), "line 2\nline 3\nline 4\nline 5");
    panel->Advance(2.0f);
    panel->ShowLog("line 6", 3.0f);  // a new line keeps the burst open for its own time
    panel->Advance(2.5f);
    EXPECT_TRUE(panel->IsShown());
    panel->Advance(0.6f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->Lines().empty());
    panel->ShowLog("again", 3.0f);
    EXPECT_EQ(label->Text(), "again");
}

}  // namespace
}  // namespace ScreensTest
