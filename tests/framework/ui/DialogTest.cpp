// The two shared dialogs, built from their panel templates.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"
#include "framework/UI/ConfirmationPanel/InformationPanel.h"

using namespace TQ::UI;

namespace {

// One OnMenuActive notification as the fixture records it; the panel pointer is dropped, so the
// key is all that tells which panel sent it.
struct Event {
    std::string key;
    bool shown;
};

// Gives each test a fresh runtime with a canvas root named UI, and a log of the show and hide
// notifications raised by the panels that Make builds.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset root has to be set before Make loads a template; without ORB_ASSETS in the
        // environment the current root stays in use.
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        // The locale is fixed because a test compares localized text such as "Attention!" word for
        // word.
        Engine::Localization::SetLocale("en");
        ui = rt.CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>();
    }
    void TearDown() override { Engine::Localization::Reset(); }

    template <class T>
    T* Make(const char* templatePath) {
        auto* object = rt.Instantiate(templatePath, ui);
        // ASSERT_NE would not compile in a function that returns a value, so a bad path is only
        // recorded here and null is returned; that is why the tests follow Make with
        // ASSERT_TRUE(panel).
        EXPECT_NE(object, nullptr) << templatePath;
        T* panel = object ? object->GetComponent<T>() : nullptr;
        // Subscribed after the template is built, so anything raised during instantiation is not
        // in the list and events[0] belongs to the test's own first call.
        if (panel) panel->OnMenuActive.Add([this](const std::string& k, bool s, UIPanel*) { events.push_back({k, s}); });
        return panel;
    }
    // Returns null when the path or its Label is missing. The tests use the result without a
    // check, so their paths must match the template's hierarchy.
    Engine::Label* LabelAt(UIPanel* p, const char* path) {
        auto* o = p->gameObject()->FindChild(path);
        return o ? o->GetComponent<Engine::Label>() : nullptr;
    }
    Engine::Button* ButtonAt(UIPanel* p, const char* path) {
        auto* o = p->gameObject()->FindChild(path);
        return o ? o->GetComponent<Engine::Button>() : nullptr;
    }
    // Looks at the whole parent chain: a panel under a switched-off parent counts as hidden even
    // if its own flag is on.
    bool Shown(UIPanel* p) { return p->gameObject()->ActiveInHierarchy(); }

    Engine::Runtime rt;
    Engine::GameObject* ui = nullptr;
    std::vector<Event> events;
};

}  // namespace

TEST_F(Dialogs, ConfirmationShowsItsContentAndAnswersAfterClosing) {
    auto* panel = Make<ConfirmationPanel>("UI/Panels/ConfirmationPanel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(Shown(panel));
    auto picture = std::make_shared<Engine::Sprite>("hat", nullptr, glm::vec4(0, 0, 8, 8));
    std::vector<std::string> answers;
    // The answer text samples Shown at the moment of the call, so it records whether the panel
    // closed before or after its callback ran.
    panel->Show("Buy the hat?", "YES", [&](bool yes) {
        answers.push_back(std::string(yes ? "yes" : "no") + (Shown(panel) ? " while shown" : " after hiding"));
    }, picture);
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(LabelAt(panel, "Window/Message")->Text(), "Buy the hat?");
    EXPECT_EQ(LabelAt(panel, "Window/Confirm/Text")->Text(), "YES");
    EXPECT_EQ(panel->gameObject()->FindChild("Window/Picture")->GetComponent<Engine::Image>()->GetSprite(), picture);

    ButtonAt(panel, "Window/Confirm")->Press();
    EXPECT_FALSE(Shown(panel));
    // The callback is kept: a second answer without a new Show runs it again.
    panel->Cancel();
    EXPECT_EQ(answers, (std::vector<std::string>{"yes after hiding", "no after hiding"}));
    // Show, the press and the later Cancel give three notifications, although the panel was
    // already hidden when Cancel ran.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key, "confirmation_panel");
    EXPECT_TRUE(events[0].shown);
    EXPECT_FALSE(events[1].shown);
}

TEST_F(Dialogs, ADialogOpenedFromTheAnswerStaysOpen) {
    auto* panel = Make<ConfirmationPanel>("UI/Panels/ConfirmationPanel");
    ASSERT_TRUE(panel);
    bool second = false;
    // The callback reopens the same panel while Confirm is still running. This works only if the
    // panel hides before it calls back; hiding afterwards would close "Really?" at once.
    panel->Show("Are you sure?", "YES", [&](bool) {
        panel->Show("Really?", "OKEY", [&](bool) { second = true; }, nullptr);
    }, nullptr);
    ButtonAt(panel, "Window/Confirm")->Press();
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(LabelAt(panel, "Window/Message")->Text(), "Really?");
    // The second callback ignores its argument, so Cancel sets the flag too. Were the first
    // callback still installed, this press would open "Really?" again and leave the panel shown.
    ButtonAt(panel, "Window/Cancel")->Press();
    EXPECT_TRUE(second);
    EXPECT_FALSE(Shown(panel));
}

TEST_F(Dialogs, ANoticeWithoutCallbackClosesOnEitherButton) {
    auto* panel = Make<ConfirmationPanel>("UI/Panels/ConfirmationPanel");
    ASSERT_TRUE(panel);
    // Each button gets its own Show, because the previous press has closed the panel; both paths
    // must cope with a null callback.
    for (const char* button : {"Window/Confirm", "Window/Cancel"}) {
        panel->Show("Not enough money", "OKEY", nullptr, nullptr);
        ButtonAt(panel, button)->Press();
        EXPECT_FALSE(Shown(panel)) << button;
    }
}

TEST_F(Dialogs, ConfirmationToleratesMissingWidgets) {
    auto* bare = rt.CreateObject("Bare", ui);
    // Switched off first, so that the ActiveSelf check below proves Show turned the object on.
    bare->SetActive(false);
    auto* panel = bare->AddComponent<ConfirmationPanel>();
    bool answered = false;
    panel->Show("text", "YES", [&](bool yes) { answered = yes; }, nullptr);
    EXPECT_TRUE(bare->ActiveSelf());
    // Called directly because this object has no button child to press.
    panel->Confirm();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(bare->ActiveSelf());
}

TEST_F(Dialogs, InformationHeaderFallsBackToTheLocalizedAttention) {
    auto* panel = Make<InformationPanel>("UI/Panels/InformationPanel");
    ASSERT_TRUE(panel);
    // nullopt means that no header was given, which selects the localized default; an empty string
    // is a header of its own, as the second Show checks.
    panel->Show(std::nullopt, "Your region was attacked", nullptr, nullptr);
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(LabelAt(panel, "Window/Message")->Text(), "Your region was attacked");
    rt.Step(1.0 / 60);
    EXPECT_EQ(LabelAt(panel, "Window/Header")->Text(), "Attention!");
    EXPECT_EQ(LabelAt(panel, "Window/Close/Text")->Text(), "OK");

    panel->Show(std::string(), "second", nullptr, nullptr);
    // A frame runs before the check so that a default header applied during the update would be
    // noticed; the blank one must survive it.
    rt.Step(1.0 / 60);
    EXPECT_EQ(LabelAt(panel, "Window/Header")->Text(), "");
    panel->Show(std::string("Battle"), "third", nullptr, nullptr);
    EXPECT_EQ(LabelAt(panel, "Window/Header")->Text(), "Battle");
}

TEST_F(Dialogs, InformationIgnoresThePlainShowAndHideAndClosesBeforeItsCallback) {
    auto* panel = Make<InformationPanel>("UI/Panels/InformationPanel");
    ASSERT_TRUE(panel);
    // The cast picks UIPanel's Show without arguments instead of the panel's own four-argument
    // one.
    static_cast<UIPanel*>(panel)->Show();
    EXPECT_FALSE(Shown(panel));
    int closes = 0;
    panel->Show(std::string("Head"), "Body", nullptr, [&] {
        ++closes;
        EXPECT_FALSE(Shown(panel));
        // Only the first close opens another message, and that one has no callback, so the chain
        // ends there.
        if (closes == 1) panel->Show(std::string("Next"), "Again", nullptr, nullptr);
    });
    static_cast<UIPanel*>(panel)->Hide();
    EXPECT_TRUE(Shown(panel));
    // Counted just before the press, so the comparison below covers only what the press causes:
    // one hide, then the show of "Next".
    size_t before = events.size();
    ButtonAt(panel, "Window/Close")->Press();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Shown(panel));  // the callback opened the next message
    EXPECT_EQ(LabelAt(panel, "Window/Header")->Text(), "Next");
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(events[before].key, "information");
    EXPECT_FALSE(events[before].shown);
}

TEST_F(Dialogs, InformationInstanceIsFoundWhileSwitchedOff) {
    auto* panel = Make<InformationPanel>("UI/Panels/InformationPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(InformationPanel::Instance(), panel);
    // Destroyed at once instead of at the end of a frame, so Instance can be checked for null on
    // the next line.
    rt.DestroyImmediate(panel->gameObject());
    EXPECT_EQ(InformationPanel::Instance(), nullptr);
    auto* again = Make<InformationPanel>("UI/Panels/InformationPanel");
    EXPECT_EQ(InformationPanel::Instance(), again);
}
