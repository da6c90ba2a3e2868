// String tables: look-ups answer on a later frame, fall back to the key, follow the
// locale, and the locale is chosen from the argument, the preference, the system, "en".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/l10n/LocalizedLabel.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace fs = std::filesystem;
using Engine::Localization;

namespace {

// Gives each test a throwaway asset root with tables for three locales. It changes process-wide
// state, namely the asset root, the preferences folder and the environment, so the order of set-up
// and clean-up matters to other suites too.
class L10n : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep runs that go on at the same time out of each
        // other's folders.
        _root = fs::temp_directory_path() / ("orb-l10n-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        Write("en", "Text Localization", R"({"[Yes]": "Yes", "[Buy]": "Buy"})");
        Write("de", "Text Localization", R"({"[Yes]": "Ja", "[Buy]": "Kaufen"})");
        Write("pt-BR", "Text Localization", R"({"[Yes]": "Sim"})");
        fs::create_directories(_root / "data");
        Engine::Assets::SetRoot(_root);
        Engine::Prefs::SetDataDirectory(_root / "data");
        Engine::Prefs::Reload();
        // The locale settings of the machine would otherwise decide the outcome; with a German
        // LANG, the tests that expect English would fail.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            // The value is copied into a string before the variable is unset, since the pointer
            // from getenv may not outlive that.
            if (const char* v = std::getenv(var)) _saved.emplace_back(var, v);
            ::unsetenv(var);
        }
        // Forgets the locale an earlier test chose, so that the next use chooses again from the
        // state set up above.
        Localization::Reset();
    }
    void TearDown() override {
        Localization::Reset();
        Engine::Prefs::DeleteAll();
        for (auto& [var, value] : _saved) ::setenv(var.c_str(), value.c_str(), 1);
        // Later suites must not go on looking for assets in the folder that is removed next.
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        fs::remove_all(_root);
    }
    // The table name is the file name, spaces included, inside a folder named after the locale.
    void Write(const std::string& locale, const std::string& table, const std::string& json) {
        fs::create_directories(_root / "Localization" / locale);
        std::ofstream(_root / "Localization" / locale / (table + ".json")) << json;
    }

    fs::path _root;
    std::vector<std::pair<std::string, std::string>> _saved;
};

}  // namespace

TEST_F(L10n, LookUpIsPendingOnItsFrameAndDoneOnALaterOne) {
    Engine::Runtime rt;
    rt.Step(1.0 / 60);
    ASSERT_TRUE(Localization::SetLocale("de"));
    auto op = Localization::GetLocalizedStringAsync("Text Localization", "[Buy]");
    EXPECT_FALSE(op->IsDone());
    // Until it is done, the operation gives an empty text and not yet the key.
    EXPECT_EQ(op->Result(), "");

    std::string delivered;
    // No frame has this number, so it would show that the callback never ran.
    long deliveredOn = -1;
    // The runtime runs the wait as a sequence, so the callback fires inside a step and not from
    // this call, as the check below confirms.
    rt.StartSequence(Localization::WhenDone(op, [&](const std::string& text) {
        delivered = text;
        deliveredOn = Engine::Time::FrameCount();
    }));
    EXPECT_EQ(delivered, "");
    long asked = Engine::Time::FrameCount();
    rt.Step(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    EXPECT_EQ(op->Result(), "Kaufen");
    EXPECT_EQ(delivered, "Kaufen");
    // The frame number was taken before the step, so the answer belongs to the frame right after
    // the one that asked.
    EXPECT_EQ(deliveredOn, asked + 1);
}

TEST_F(L10n, MissingKeyOrTableGivesTheKey) {
    Engine::Runtime rt;
    Engine::LogCapture log;
    // No locale, preference or system setting is given here, so English applies, which is why the
    // warning below names "en".
    auto missingKey = Localization::GetLocalizedStringAsync("Text Localization", "[NotEnoughtMoney]");
    auto missingTable = Localization::GetLocalizedStringAsync("Region Localization", "[US-CA]");
    rt.Step(1.0 / 60);
    // Failures are answered on a later frame as well, so a caller can wait for them in the same
    // way as for a success.
    for (auto& op : {missingKey, missingTable}) {
        ASSERT_TRUE(op->IsDone());
        EXPECT_FALSE(op->Succeeded());
        EXPECT_EQ(op->Result(), op->Key());
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No string table \"Region Localization\" for locale en"));
    // The direct call needs no frame and falls back to the key in the same way.
    EXPECT_EQ(Localization::GetLocalizedString("Text Localization", "[Missing]"), "[Missing]");
}

TEST_F(L10n, LocaleChangeRelocalizesALabel) {
    Engine::Runtime rt;
    auto* obj = rt.CreateObject("Answer");
    obj->AddComponent<Engine::RectTransform>();
    auto* label = obj->AddComponent<Engine::Label>();
    auto* localized = obj->AddComponent<Engine::LocalizedLabel>();
    // Setting the entry starts the look-up; the component then writes the answer to the Label on
    // the same object.
    localized->SetEntry("Text Localization", "[Yes]");
    EXPECT_TRUE(localized->Pending());
    rt.Step(1.0 / 60);
    EXPECT_EQ(label->Text(), "Yes");

    std::vector<std::string> changes;
    auto id = Localization::OnLocaleChanged.Add([&](const std::string& l) { changes.push_back(l); });
    ASSERT_TRUE(Localization::SetLocale("de_DE.UTF-8"));
    // Listeners receive the name of the folder that was found, not the system-style code that was
    // passed in.
    EXPECT_EQ(changes, std::vector<std::string>{"de"});
    EXPECT_EQ(label->Text(), "Yes");  // the answer comes a frame later
    rt.Step(1.0 / 60);
    EXPECT_EQ(label->Text(), "Ja");
    // The event outlives this test while the listener refers to a local vector, so it has to be
    // removed before the vector goes.
    Localization::OnLocaleChanged.Remove(id);

    // Switched off while a look-up waits: it stops; switching on asks again.
    Localization::SetLocale("en");
    obj->SetActive(false);
    rt.Step(1.0 / 60);
    // The locale is already English, but the label keeps its old text as long as the object is
    // off.
    EXPECT_EQ(label->Text(), "Ja");
    obj->SetActive(true);
    rt.Step(1.0 / 60);
    EXPECT_EQ(label->Text(), "Yes");
}

TEST_F(L10n, ResolvesCodesToKnownFoldersOnly) {
    struct Case {
        const char* code;
        const char* expected;  // "" for none
    };
    // Case, underscore or hyphen, encoding and modifier do not matter. A region without a folder
    // falls back to its language, so "de-AT" gives "de", but it never moves to another region:
    // "pt-PT" finds no "pt" and is not given "pt-BR". Path parts, empty parts and a single letter
    // give nothing.
    for (Case c : {Case{"de", "de"}, Case{"DE", "de"}, Case{"de_DE.UTF-8", "de"}, Case{"de-AT@euro", "de"},
                   Case{"pt_BR", "pt-BR"}, Case{"pt-PT", ""}, Case{"fr", ""}, Case{"../en", ""},
                   Case{"en/../de", ""}, Case{"..", ""}, Case{"", ""}, Case{"e", ""}, Case{"en--US", ""}}) {
        // Having no result becomes "" here, so one comparison covers both kinds of row.
        auto r = Localization::Resolve(c.code);
        EXPECT_EQ(r.value_or(""), c.expected) << c.code;
    }
    EXPECT_EQ(Localization::AvailableLocales(), (std::vector<std::string>{"de", "en", "pt-BR"}));
}

TEST_F(L10n, ChoosesTheLocaleFromPreferenceThenSystemThenEnglish) {
    struct Case {
        const char* preference;  // null: not set
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    // LC_ALL wins over LANG even when it holds "C", which means English and does not pass the
    // choice on to LANG. The unknown preference "xx" is skipped, and the system setting decides.
    for (Case c : {Case{nullptr, nullptr, nullptr, "en"}, Case{nullptr, nullptr, "de_DE.UTF-8", "de"},
                   Case{nullptr, "pt_BR.UTF-8", "de_DE.UTF-8", "pt-BR"}, Case{nullptr, "C", "de_DE", "en"},
                   Case{"de", "pt_BR", nullptr, "de"}, Case{"xx", nullptr, "de", "de"},
                   Case{nullptr, nullptr, "fr_FR.UTF-8", "en"}}) {
        // Once chosen, a locale is kept, so each row needs a reset. The choice is made when Locale
        // is called, which lets the inputs be set after the reset.
        Localization::Reset();
        Engine::Prefs::DeleteAll();
        if (c.preference) Engine::Prefs::SetString(Localization::PreferenceKey, c.preference);
        // Null removes the variable altogether, which is not the same as setting it to an empty
        // text.
        c.lcAll ? ::setenv("LC_ALL", c.lcAll, 1) : ::unsetenv("LC_ALL");
        c.lang ? ::setenv("LANG", c.lang, 1) : ::unsetenv("LANG");
        EXPECT_EQ(Localization::Locale(), c.expected)
            << (c.preference ? c.preference : "-") << " " << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(L10n, ArgumentOverridesAndBadCodesAreRefused) {
    // A stored preference must lose against a locale that is set explicitly.
    Engine::Prefs::SetString(Localization::PreferenceKey, "pt-BR");
    ASSERT_TRUE(Localization::SetLocale("de"));
    EXPECT_EQ(Localization::Locale(), "de");
    Engine::LogCapture log;
    EXPECT_FALSE(Localization::SetLocale("../../etc"));
    EXPECT_FALSE(Localization::SetLocale("fr"));
    // A refused code leaves the current locale as it was.
    EXPECT_EQ(Localization::Locale(), "de");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Unknown locale"));
}

TEST_F(L10n, TableNamesCannotLeaveTheLocaleFolder) {
    // The file exists and "../en/secret" would lead straight to it, so getting the key back proves
    // that the name was refused and not that the file was missing.
    Write("en", "secret", R"({"[Yes]": "leaked"})");
    fs::create_directories(_root / "Localization" / "en" / "sub");
    std::ofstream(_root / "Localization" / "en" / "sub" / "t.json") << R"({"[Yes]": "leaked"})";
    Engine::LogCapture log;
    EXPECT_EQ(Localization::GetLocalizedString("../en/secret", "[Yes]"), "[Yes]");
    EXPECT_EQ(Localization::GetLocalizedString("sub/t", "[Yes]"), "[Yes]");
    // The same file under its plain name is an ordinary table, so the test files are known to be
    // readable.
    EXPECT_EQ(Localization::GetLocalizedString("secret", "[Yes]"), "leaked");
    // One error for each refused name; a table that is merely missing gives a warning instead.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}
