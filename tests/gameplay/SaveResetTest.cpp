// The save reset in the shipped game scene, through the settings panel and the dialog. Each
// start runs in a process of its own (only the data directory reaches the next start): a
// start that approves a country and earns money, a start that resets, a start that checks
// what the reset left.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/SaveClearer.h"
#include "support/GameSceneSession.h"
#include "support/OwnProcess.h"
#include "support/TempDir.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"

using TestSupport::Findings;
using TestSupport::InOwnProcess;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using namespace TQ::Gameplay::Controllers;

namespace {

// The game over the shipped assets and a data directory, headless, the game scene loaded.
struct Session : TestSupport::GameSceneSession {
    using GameSceneSession::GameSceneSession;
    // Reads the bytes as they are on disk. A file that does not exist gives an empty string, so
    // callers need no separate check.
    std::string File(const char* name) const {
        std::ifstream in(dataDir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A plain text search for the key with its slot prefix and both quotes. The closing quote
    // keeps "Player" from matching a longer key that begins the same way. A missing save file
    // counts as not saved.
    bool Saved(const std::string& key) const { return File("save.json").find("\"Slot0_" + key + "\"") != std::string::npos; }
    // Gives the balance as the game formats it, so 1500 reads "1.5K" and 40 reads "40". It goes
    // through the wallet singleton and therefore needs no session object.
    static std::string Soft() { return Wallet::Instance()->Get(ResourceType::Soft).Value().ToString(); }
};

class SaveReset : public ::testing::Test {
protected:
    // A first start: a country approved, 1500 coins, everything written at the quit.
    void PlayFirstStart() {
        // The child process reports its findings as text, and an empty string means that each
        // expectation held. That is why the body uses f.Expect and the comparison with "" is made
        // out here.
        ASSERT_EQ(InOwnProcess([&](Findings& f) {
            Session game(dir);
            f.Expect(game.loaded, "the game scene did not load");
            // Expect notes a finding and carries on, so anything the following lines depend on
            // needs its own return.
            if (!game.loaded) return;
            auto* player = game.Controller<PlayerCountryHandler>();
            auto* countries = TQ::Gameplay::Planet::CountryHandler::From(game.runtime.FindObjectOfType<SystemHandler>());
            f.Expect(player && countries && player->Selecting(), "no country selection at the first start");
            if (!player || !countries) return;
            // Takes the first country that has at least two regions and is not blacklisted, then
            // stops, so that exactly one is selected when the approval comes.
            for (const auto& c : countries->Countries())
                if (c->Regions().size() >= 2 && !countries->Exceptor().IsBlacklisted(*c)) {
                    player->SelectCountryByKey(c->Key());
                    break;
                }
            player->ApprovePlayerCountry();
            Wallet::Instance()->Add(ResourceType::Soft, 1500.0f);
            game.Frames(3);
            game.runtime.Quit();
        }), "");
    }

    // Declared before dir, because members are initialised in declaration order and dir takes its
    // path from this object. Each test gets a directory of its own, shared by the starts within
    // it.
    TestSupport::TempDir temp{"orb-reset"};
    const std::filesystem::path dir = temp.Path();
};

}  // namespace

TEST_F(SaveReset, RefusingChangesNothingAndConfirmingWipesReloadsAndKeepsTheBalances) {
    PlayFirstStart();
    std::string second = InOwnProcess([&](Findings& f) {
        Session game(dir);
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        auto* player = game.Controller<PlayerCountryHandler>();
        // Proves that the first start really left a saved game. Without this, the missing country
        // after the reset would show nothing.
        f.Expect(player && !player->Selecting() && player->PlayerCountry(), "the saved country was not loaded");
        f.Expect(Session::Soft() == "1.5K", "soft balance at the second start " + Session::Soft());
        // One fight counted, so the event's argument is told apart from nothing.
        auto* statistics = game.Controller<TQ::Gameplay::GlobalEventStatistics>();
        // Raises the fight count to 1, the number the reset event is expected to carry further
        // down.
        if (statistics) statistics->EventTriggered("player_fight", nullptr);
        std::vector<std::pair<std::string, int>> events;
        auto* bus = game.Controller<GameplayEventTracker>();
        f.Expect(bus != nullptr, "no event bus");
        if (!bus) return;
        bus->OnEventTriggered += [&](const std::string& code, const TQ::Gameplay::Base::EventArgs& args) {
            // Other gameplay events share this bus. The filter keeps codes containing "save",
            // which covers a confirmed reset as well as a rejection.
            if (code.find("save") == std::string::npos) return;
            // Without exactly one argument the value is -1, which cannot be confused with a real
            // count. An expected entry is therefore {"reset_save", 1}.
            int fights = args && args->size() == 1 ? std::any_cast<int>((*args)[0]) : -1;
            events.emplace_back(code, fights);
        };
        game.Frames(1);
        // Taken after a frame has run and before the first click, so that the later comparison
        // covers just what the refusal does.
        const std::string saveBefore = game.File("save.json");
        // The address serves as the scene's identity: a reload builds a new object. After the
        // reload it is compared but not dereferenced.
        Engine::GameObject* sceneRoot = game.runtime.Find("SystemHandler");

        f.Expect(game.driver.Click("UI/Content/SettingsButton"), "the settings button took no click");
        f.Expect(game.driver.Click("UI/Content/SettingsPanel/Window/ClearSaves"), "the clear-saves button took no click");
        f.Expect(game.driver.Active("UI/Content/ConfirmationPanel"), "no confirmation dialog");
        f.Expect(game.driver.Text("UI/Content/ConfirmationPanel/Window/Message") == "Are you sure?", "question " + game.driver.Text("UI/Content/ConfirmationPanel/Window/Message"));
        f.Expect(game.driver.Text("UI/Content/ConfirmationPanel/Window/Confirm/Text") == "Yes", "answer label " + game.driver.Text("UI/Content/ConfirmationPanel/Window/Confirm/Text"));
        // Refused: nothing raised, nothing deleted, the scene stays.
        f.Expect(game.driver.Click("UI/Content/ConfirmationPanel/Window/Cancel"), "cancel took no click");
        // A reload shows up only after frames have run, so the refusal gets the same two frames as
        // the confirmation below before the scene is compared.
        game.Frames(2);
        f.Expect(events.empty(), "a refusal raised an event");
        f.Expect(game.File("save.json") == saveBefore && game.Saved("Player"), "a refusal changed the save file");
        // The fallback of -1 tells a deleted preference from one that is stored as 1.
        f.Expect(Engine::Prefs::GetInt("Music_SETTING", -1) == 1, "a refusal changed the settings");
        f.Expect(game.runtime.Find("SystemHandler") == sceneRoot, "a refusal reloaded the scene");

        // The settings panel is still open after the refusal, so the settings button is not
        // clicked again.
        f.Expect(game.driver.Click("UI/Content/SettingsPanel/Window/ClearSaves"), "the clear-saves button took no second click");
        f.Expect(game.driver.Click("UI/Content/ConfirmationPanel/Window/Confirm"), "confirm took no click");
        // Checked without running a frame, so the event has to be raised during the click itself.
        // The whole list is compared, which also rules out a second event.
        f.Expect(events == (std::vector<std::pair<std::string, int>>{{"reset_save", 1}}), "events after confirming: " + std::to_string(events.size()));
        // Wiped at once; the wallet's record is written again with it.
        f.Expect(!game.Saved("Player") && !game.Saved("Earth"), "the save file still holds the game");
        f.Expect(game.Saved("Wallet"), "the wallet's balances are not on disk after the reset");
        // Has to be checked before the next frames: the reloaded scene writes its default settings
        // back, and the file would then contain these keys again.
        f.Expect(game.File("prefs.json").find("_SETTING") == std::string::npos, "the preferences were not deleted");
        game.Frames(2);
        f.Expect(game.runtime.Find("SystemHandler") != sceneRoot, "the scene was not loaded again");
        // The controller is looked up again because the earlier pointer belonged to the scene that
        // has been replaced.
        player = game.Controller<PlayerCountryHandler>();
        f.Expect(player && player->Selecting() && !player->PlayerCountry(), "the reloaded scene does not choose a country");
        f.Expect(game.driver.Active("UI/Content/SelectCountryPanel"), "the country choice is not shown");
        f.Expect(Session::Soft() == "1.5K", "soft balance after the reset " + Session::Soft());
        // The reloaded settings start from their defaults again.
        f.Expect(Engine::Prefs::GetInt("Music_SETTING", -1) == 1, "the settings were not replayed after the reset");
        // No quit: what the reset wrote must already be on disk.
    });
    EXPECT_EQ(second, "");

    // A new process shares no memory with the previous one, so the country choice and the balance
    // seen here can only come from the files the reset left.
    std::string third = InOwnProcess([&](Findings& f) {
        Session game(dir);
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        auto* player = game.Controller<PlayerCountryHandler>();
        f.Expect(player && player->Selecting(), "the start after the reset does not choose a country");
        f.Expect(Session::Soft() == "1.5K", "soft balance at the start after the reset " + Session::Soft());
    });
    EXPECT_EQ(third, "");
}

// Starts on an empty data directory, without the first start. The final balance of "40" is
// therefore the amount added below, carried through the reset.
TEST_F(SaveReset, TheOfferResetsAtOnceAndTheRejectionOnlyTellsIt) {
    std::string run = InOwnProcess([&](Findings& f) {
        Session game(dir);
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        auto* clearer = game.Controller<TQ::Gameplay::SaveClearer>();
        f.Expect(clearer != nullptr, "no save clearer in the Controllers host");
        if (!clearer) return;
        f.Expect(clearer->EventNames() == std::vector<std::string>{"reset_save", "reset_save_from_offer", "reject_save_reset"}, "event names");
        std::vector<std::string> events;
        // Listens at the clearer itself, not at the bus, and keeps just the codes in the order
        // they are raised.
        clearer->OnEvent() += [&](const std::string& code, const TQ::Gameplay::Base::EventArgs&) { events.push_back(code); };
        Wallet::Instance()->Add(ResourceType::Soft, 40.0f);
        game.Frames(1);
        Engine::GameObject* sceneRoot = game.runtime.Find("SystemHandler");
        clearer->RejectSaveClear();
        // Gives a reload the chance to happen before the root object is compared; a rejection must
        // leave it the same.
        game.Frames(1);
        f.Expect(events == std::vector<std::string>{"reject_save_reset"}, "a rejection raised something else");
        f.Expect(game.runtime.Find("SystemHandler") == sceneRoot, "a rejection reloaded the scene");
        clearer->ClearSaveFromOffer();
        // The rejection from before is still in the list, so the newest entry is the one to look
        // at.
        f.Expect(events.back() == "reset_save_from_offer", "the offer's reset raised something else");
        f.Expect(!game.driver.Active("UI/Content/ConfirmationPanel"), "the offer's reset asked first");
        game.Frames(2);
        f.Expect(game.runtime.Find("SystemHandler") != sceneRoot, "the offer's reset did not reload the scene");
        f.Expect(Session::Soft() == "40", "soft balance after the offer's reset " + Session::Soft());
    });
    EXPECT_EQ(run, "");
}

TEST(SaveClearerTexts, TheDialogTextsAreLocalizedAndMissingEntriesShowTheirKeys) {
    Engine::Localization::SetLocale("de");
    Engine::Runtime runtime;
    TQ::Gameplay::SaveClearer clearer;
    // Before Initialize the clearer answers with its built-in English texts, although the locale
    // is already German.
    EXPECT_EQ(clearer.Message(), "Are you sure?");
    EXPECT_EQ(clearer.Confirm(), "Yes");
    // Swaps the confirm key for one without an entry. This must come before Initialize so that the
    // new key is the one looked up; the message key stays as it was, which gives one found and one
    // missing text.
    Engine::TypeRegistry::Instance().ReadFields(clearer, {{"_confirmLocalizationKey", "[NoSuchKey]"}});
    EntitySystem* host = runtime.CreateObject("Host")->AddComponent<EntitySystem>();
    Engine::LogCapture log;
    clearer.Initialize(*host);
    for (int i = 0; i < 4; ++i) runtime.Step(1.0 / 60.0);
    EXPECT_EQ(clearer.Message(), "Bist du sicher?");
    EXPECT_EQ(clearer.Confirm(), "[NoSuchKey]");
    // The locale is global state, so it is put back for the tests that follow.
    Engine::Localization::Reset();
}
