// The settings panel built from its templates on a headless runtime: groups, the replay,
// which keys each change announces, and the rows' names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UI/Settings/SettingsPanel.h"

using TQ::UI::SettingsItemPanel;
using TQ::UI::SettingsPanel;

namespace {

// The descendant at a path of child names.
Engine::GameObject* Child(Engine::GameObject* object, const std::string& path) {
    // Each pass cuts one name at the next slash and steps down to the first child with that name.
    // For "Box/Mark" the first pass takes "Box" (start 0, end 3), the second starts at 4, finds no
    // more slashes, takes "Mark" and stops. A name without a match turns the object null, which
    // ends the loop and is what the caller gets.
    size_t start = 0;
    while (object && start <= path.size()) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Engine::GameObject* next = nullptr;
        for (auto* c : object->Children())
            if (c->Name() == name) {
                next = c;
                break;
            }
        object = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return object;
}

class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset root is shared by the whole process, so the old one is kept for TearDown to
        // put back.
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::Localization::SetLocale("en");
        runtime = std::make_unique<Engine::Runtime>();
        auto* ui = runtime->CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>();
        auto* object = runtime->Instantiate("UI/Panels/SettingsPanel", ui);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // panel without a check of their own.
        ASSERT_NE(object, nullptr);
        panel = object->GetComponent<SettingsPanel>();
        ASSERT_NE(panel, nullptr);
        panel->OnValueChanged += [this](const std::string& key) { announced.push_back(key); };
        // Storing how many keys were announced so far fixes the order of the two events: a 0 means
        // the dictionary arrived before any key.
        panel->OnSettingsChanged += [this](const SettingsPanel::Values& v) {
            reports.push_back(v);
            announcedAtReport.push_back(announced.size());
        };
    }
    void TearDown() override {
        // The runtime goes first, while the language and asset root its objects were built under
        // are still set.
        runtime.reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
    }
    // A group "G" with members m1..m3 of the given values and the ungrouped "U" (on).
    void BuildGroup(bool a, bool b, bool c) {
        // The header starts as the AND of its members, so BuildGroup(true, true, false) builds it
        // off. The group must be ended before "U" is added, or "U" would become a fourth member.
        panel->AddGroup("Group", "G", nullptr, a && b && c);
        panel->AddItem("One", "m1", nullptr, a);
        panel->AddItem("Two", "m2", nullptr, b);
        panel->AddItem("Three", "m3", nullptr, c);
        panel->EndGroup();
        panel->AddItem("Ungrouped", "U", nullptr, true);
    }
    // Gives null for a key no row has; Value and MarkShown use the result directly, so they need a
    // key that was already added.
    SettingsItemPanel* Row(const std::string& key) const {
        for (auto* row : runtime->FindObjectsOfType<SettingsItemPanel>(true))
            if (row->Key() == key) return row;
        return nullptr;
    }
    bool Value(const std::string& key) const { return Row(key)->Value(); }
    // The check mark is shown exactly while the switch is on.
    bool MarkShown(const std::string& key) const {
        return Child(Row(key)->gameObject(), "Box/Mark")->ActiveSelf();
    }
    // The three lists are emptied together, since reports and announcedAtReport are matched by
    // index.
    void Clear() {
        announced.clear();
        reports.clear();
        announcedAtReport.clear();
    }

    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    SettingsPanel* panel = nullptr;
    std::vector<std::string> announced;
    std::vector<SettingsPanel::Values> reports;
    std::vector<size_t> announcedAtReport;  // keys announced before each report
};

}  // namespace

TEST_F(Panel, ReplayTurnsTheHeaderOffWhenAMemberIsOffAndReportsEverySwitch) {
    BuildGroup(true, true, false);
    // Built with an inconsistent header on purpose: the replay brings it in line.
    Row("G")->SetToggle(true);
    panel->UpdateData();
    EXPECT_FALSE(Value("G"));
    EXPECT_FALSE(MarkShown("G"));
    EXPECT_TRUE(MarkShown("m1"));
    EXPECT_FALSE(MarkShown("m3"));
    // One run per switch: the members, then the ungrouped one; never the header itself.
    EXPECT_EQ(announced, (std::vector<std::string>{"m1", "m2", "m3", "U"}));
    ASSERT_EQ(reports.size(), 4u);
    // All four reports are equal and already hold G as false, so the header is corrected before
    // the first switch is reported, not along the way.
    SettingsPanel::Values expected{{"G", false}, {"m1", true}, {"m2", true}, {"m3", false}, {"U", true}};
    for (const auto& r : reports) EXPECT_EQ(r, expected);
}

TEST_F(Panel, TogglingTheHeaderOnSetsEveryMemberAndAnnouncesHeaderThenMembers) {
    BuildGroup(true, true, false);
    panel->UpdateData();
    Clear();
    // G is off here because m3 is. Turning it on changes only m3, yet m1 and m2 are announced too:
    // a header announces every member, changed or not.
    Row("G")->Toggle();
    EXPECT_TRUE(Value("G"));
    for (const char* k : {"m1", "m2", "m3"}) {
        EXPECT_TRUE(Value(k)) << k;
        EXPECT_TRUE(MarkShown(k)) << k;
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"G", "m1", "m2", "m3"}));
    // The dictionary goes out before any key.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(announcedAtReport[0], 0u);
    EXPECT_EQ(reports[0], (SettingsPanel::Values{{"G", true}, {"m1", true}, {"m2", true}, {"m3", true}, {"U", true}}));

    Clear();
    // The second toggle starts from a group that is fully on and must take all three members down
    // with the header.
    Row("G")->Toggle();
    for (const char* k : {"G", "m1", "m2", "m3"}) EXPECT_FALSE(Value(k)) << k;
    EXPECT_EQ(announced, (std::vector<std::string>{"G", "m1", "m2", "m3"}));
}

TEST_F(Panel, TogglingTheLastOffMemberTurnsTheHeaderOnAndAnnouncesOnlyTheMember) {
    BuildGroup(true, true, false);
    panel->UpdateData();
    Clear();
    // With m3 on, all three members are on, so the header follows by itself. It is not announced,
    // but the report already carries its new value.
    Row("m3")->Toggle();
    EXPECT_TRUE(Value("G"));
    EXPECT_TRUE(MarkShown("G"));
    EXPECT_EQ(announced, std::vector<std::string>{"m3"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].at("G"));

    Clear();
    // One member off is enough to turn the header off, and the change must not spread back down:
    // m2 stays on.
    Row("m1")->Toggle();
    EXPECT_FALSE(Value("G"));
    EXPECT_TRUE(Value("m2"));
    EXPECT_EQ(announced, std::vector<std::string>{"m1"});
}

TEST_F(Panel, AGroupWithoutMembersKeepsItsHeaderOn) {
    panel->AddGroup("Empty", "E", nullptr, false);
    panel->EndGroup();
    // With no members, "all members are on" holds trivially. The first toggle takes E from off to
    // on; the second would turn it off, but the header is worked out again and ends on. Both
    // toggles are still announced.
    Row("E")->Toggle();
    EXPECT_TRUE(Value("E"));
    Row("E")->Toggle();
    EXPECT_TRUE(Value("E"));
    EXPECT_EQ(announced, (std::vector<std::string>{"E", "E"}));
}

TEST_F(Panel, AnUngroupedSwitchReportsEveryKeyThenOnlyItsOwn) {
    BuildGroup(true, true, true);
    Clear();
    Row("U")->Toggle();
    EXPECT_FALSE(Value("U"));
    ASSERT_EQ(reports.size(), 1u);
    // The five entries are G, m1, m2, m3 and U: the dictionary holds the whole panel even when the
    // switch belongs to no group.
    EXPECT_EQ(reports[0].size(), 5u);
    EXPECT_FALSE(reports[0].at("U"));
    EXPECT_EQ(announced, std::vector<std::string>{"U"});
}

TEST_F(Panel, RowsOfAGroupComeFromTheSecondTemplateUnderTheContent) {
    BuildGroup(true, true, true);
    auto* content = Child(panel->gameObject(), "Window/Content");
    std::vector<std::string> names;
    for (auto* child : content->Children()) names.push_back(child->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"SettingsItem1Level", "SettingsItem2Level", "SettingsItem2Level",
                                               "SettingsItem2Level", "SettingsItem1Level"}));
    // Parent tells the three kinds of row apart: a member points to its header, a header to
    // itself, an ungrouped row to nothing.
    EXPECT_EQ(Row("m2")->Parent(), Row("G"));
    EXPECT_EQ(Row("G")->Parent(), Row("G"));
    EXPECT_EQ(Row("U")->Parent(), nullptr);
}

TEST_F(Panel, GroupsBuiltInTheWrongOrderFail) {
    panel->AddGroup("A", "A", nullptr, true);
    try {
        panel->AddGroup("B", "B", nullptr, true);
        FAIL() << "a second open group was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Group incomplete!");
    }
    // This call must succeed, which shows that the refused second AddGroup left the first group
    // open. Only then is the next EndGroup one too many.
    panel->EndGroup();
    try {
        panel->EndGroup();
        FAIL() << "an end without a group was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Group not started!");
    }
}

TEST_F(Panel, RowNamesAreLookedUpWithoutSpacesAndFallBackToTheKey) {
    EXPECT_EQ(SettingsItemPanel::LocalizationKey("Planet Sounds"), "[PlanetSounds]");
    EXPECT_EQ(SettingsItemPanel::LocalizationKey("UI Sound"), "[UISound]");
    // The text comes from the display name, not the key: "Planet Sounds" is looked up as
    // [PlanetSounds], while "Planet" only identifies the row.
    panel->AddItem("Planet Sounds", "Planet", nullptr, true);
    panel->AddItem("No Such Text", "X", nullptr, true);
    auto name = [&](const std::string& key) {
        return Child(Row(key)->gameObject(), "Name")->GetComponent<Engine::Label>()->Text();
    };
    Engine::UITestDriver driver(*runtime);
    // The look-ups answer on a later frame.
    EXPECT_EQ(name("Planet"), "");
    driver.PumpFrames(2);
    EXPECT_EQ(name("Planet"), "Planet Sounds");
    // A failed look-up shows the bracketed form without spaces, not the name passed to AddItem.
    EXPECT_EQ(name("X"), "[NoSuchText]");
    // Shown rows follow a change of language.
    panel->Show();
    driver.PumpFrames(1);
    Engine::Localization::SetLocale("ru");
    driver.PumpFrames(2);
    EXPECT_EQ(name("Planet"), "Звуки планеты");
}
