// The gameplay log from its template, on frames of 1/60 s.
#include <fmt/format.h>

#include "ScreensFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/GameplayLog/GameplayLogPanel.h"

using namespace ScreensTest;
using TQ::UI::GameplayLogPanel;

namespace {

class LogPanel : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        log = Load<GameplayLogPanel>("UI/Panels/GameplayLogPanel");
        ASSERT_NE(log, nullptr);
        group = log->GetComponent<Engine::CanvasGroup>();
        content = driver->Find("UI/GameplayLogPanel/Content");
        ASSERT_TRUE(group && content);
    }
    float Alpha() const { return group->Alpha(); }
    bool Shown() const { return driver->Active("UI/GameplayLogPanel"); }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

    GameplayLogPanel* log = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::GameObject* content = nullptr;
};

}  // namespace

TEST_F(LogPanel, SevenLinesKeepTheNewestSix) {
    EXPECT_FALSE(Shown());
    for (int i = 1; i <= 7; ++i) log->ShowLog(fmt::format("line {}", i), 5.0f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5", "line 6", "line 7"}));
    Frames(1);
    EXPECT_EQ(content->ChildCount(), 6u);
    EXPECT_EQ(driver->Text("UI/GameplayLogPanel/Content/GameplayLogElement"), "line 2");
}

TEST_F(LogPanel, FadesInHoldsFadesOutThenHidesEmpty) {
    log->ShowLog("first", 2.0f);
    Seconds(0.5);
    EXPECT_GT(Alpha(), 0.4f);
    EXPECT_LT(Alpha(), 0.6f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // The fade-in (about 1 s), the hold of 2 s, the fade-out of about 1 s.
    Seconds(2.3);
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_TRUE(Shown());
    Seconds(1.2);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(content->ChildCount(), 0u);
    // The next line starts a fresh stack.
    log->ShowLog("again", 2.0f);
    EXPECT_EQ(log->Lines(), std::vector<std::string>{"again"});
    EXPECT_TRUE(Shown());
}

TEST_F(LogPanel, ALineDuringTheHoldRestartsTheHold) {
    log->ShowLog("first", 2.0f);
    Seconds(2.5);  // faded in, half-way through the hold
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    log->ShowLog("second", 2.0f);
    // Already at full opacity: no fade-in; the whole hold again from here.
    Seconds(1.8);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"first", "second"}));
    Seconds(1.5);
    EXPECT_LT(Alpha(), 1.0f);
    Seconds(1.0);
    EXPECT_FALSE(Shown());
}

TEST_F(LogPanel, ALineDuringTheFadeOutFadesBackInFromWhereItWas) {
    log->ShowLog("first", 1.0f);
    Seconds(2.5);  // half-way through the fade-out
    float reached = Alpha();
    ASSERT_GT(reached, 0.3f);
    ASSERT_LT(reached, 0.7f);
    log->ShowLog("second", 1.0f);
    Frames(1);
    EXPECT_GT(Alpha(), reached);
    EXPECT_EQ(log->Lines().size(), 2u);
}
