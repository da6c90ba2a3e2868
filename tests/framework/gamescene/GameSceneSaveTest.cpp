// The shipped game scene saves and restores the player's money. Each start of the game
// runs in a process of its own, as every start on a phone does: nothing held in memory
// (the save queue, caches, singletons, the quitting flag) reaches the next start; only
// the data directory does.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/StorageHealth.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/UITestDriver.h"
#include "engine/scene/Runtime.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveLoad/SaveObserver.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"

using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {

// What one start found wrong, a line each.
struct Findings {
    void Expect(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
    std::string text;
};

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// Runs one start of the game in a child process; returns its findings, or how it died.
std::string InOwnProcess(const std::function<void(Findings&)>& start) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed\n";
    pid_t pid = ::fork();
    if (pid < 0) return "fork failed\n";
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(600);  // a hung start ends as a signal instead of stalling the run
        Findings findings;
        try {
            start(findings);
        } catch (const std::exception& e) {
            findings.Expect(false, std::string("threw: ") + e.what());
        }
        WriteAll(fds[1], findings.text);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text = ReadAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) text += "the start ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "the start exited abnormally\n";
    return text;
}

std::filesystem::path AssetsRoot() {
    const char* env = std::getenv("ORB_ASSETS");
    return env ? std::filesystem::path(env) : std::filesystem::path(ORB_SOURCE_ASSETS);
}

bool MentionsSaving(const std::string& line) {
    std::string lower;
    for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("save") != std::string::npos || lower.find("wallet") != std::string::npos;
}

// The game over the shipped assets and a data directory, headless, with the game scene
// (build index 1) loaded before the first frame.
class Game {
public:
    explicit Game(const std::filesystem::path& dataDir) : dataDir(dataDir) {
        Engine::LogOutput::SetConsole(false);
        Engine::Assets::SetRoot(AssetsRoot());
        Engine::Assets::ClearCache();
        Engine::DataDirectory::Set(dataDir);
        TestSupport::CreateOrchestrator(runtime);
        loaded = runtime.LoadBuildScenes() && runtime.LoadSceneNow(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(0.25);
    }
    std::string SaveText() const {
        std::ifstream in(dataDir / "save.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Saved(const std::string& key) const { return SaveText().find("\"Slot0_" + key + "\"") != std::string::npos; }
    // The scene's wallet: the singleton, on the object that carries its save observer.
    Wallet* SceneWallet(Findings& f) {
        Wallet* wallet = Wallet::Instance();
        f.Expect(wallet != nullptr, "no wallet");
        if (!wallet) return nullptr;
        f.Expect(wallet->gameObject()->GetComponent<TQ::Gameplay::SaveLoad::SaveObserver>() != nullptr,
                 "the wallet is not the scene's wallet with its save observer");
        return wallet;
    }
    static std::string Soft(const Wallet& wallet) { return wallet.Get(ResourceType::Soft).Value().ToString(); }
    void ExpectNoSaveErrors(Findings& f) const {
        for (const auto& line : log.Lines())
            f.Expect(line.level != Engine::LogLevel::Error || !MentionsSaving(line.text), "error: " + line.text);
    }

    std::filesystem::path dataDir;
    Engine::LogCapture log;
    Engine::Runtime runtime;
    bool loaded = false;
};

class GameSceneSave : public ::testing::Test {
protected:
    // A later start that only reads the soft balance back.
    std::string SoftAtNextStart(const std::string& expected) {
        return InOwnProcess([&](Findings& f) {
            Game game(dir);
            f.Expect(game.loaded, "the game scene did not load");
            if (!game.loaded) return;
            if (Wallet* wallet = game.SceneWallet(f))
                f.Expect(Game::Soft(*wallet) == expected, "soft balance " + Game::Soft(*wallet) + ", expected " + expected);
            game.ExpectNoSaveErrors(f);
        });
    }

    TestSupport::TempDir temp{"orb-gamescene"};
    const std::filesystem::path dir = temp.Path();
};

}  // namespace

TEST_F(GameSceneSave, FlushOnFrameOneAndAtQuitRestoresTheWalletAtTheNextStart) {
    std::string first = InOwnProcess([&](Findings& f) {
        Game game(dir);
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        // The planet reads saved records while it starts, so the observer boots first.
        int observer = game.log.IndexOf("Initializing system EntitySaveObserver (");
        int planet = game.log.IndexOf("Initializing system Planet (");
        f.Expect(observer >= 0 && planet > observer, "the entity save observer does not boot before the planet");

        Wallet* wallet = game.SceneWallet(f);
        if (!wallet) return;
        wallet->Add(ResourceType::Soft, BigNumber(1500.0f));
        f.Expect(!game.Saved("Wallet"), "the wallet reached the file before any flush");
        game.Frames(1);
        f.Expect(game.Saved("Wallet"), "save.json holds no \"Slot0_Wallet\" after the frame-1 flush");

        // Queued only: the next periodic flush is on frame 302, so the quit writes these.
        wallet->Add(ResourceType::Soft, 700.0f);
        game.Frames(23);  // 6 s of play: the time actions queue their table after 5 s
        f.Expect(!game.Saved("TimeActions"), "the time actions reached the file before the quit");
        game.runtime.Quit();
        f.Expect(game.Saved("TimeActions"), "the quit flush did not write the time actions");
        game.ExpectNoSaveErrors(f);
    });
    EXPECT_EQ(first, "");
    EXPECT_EQ(SoftAtNextStart("2.2K"), "");
}

TEST_F(GameSceneSave, WalletLivesOnAcrossASceneReloadAndKeepsSaving) {
    std::string first = InOwnProcess([&](Findings& f) {
        Game game(dir);
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        Wallet* wallet = game.SceneWallet(f);
        if (!wallet) return;
        wallet->Add(ResourceType::Soft, 100.0f);
        game.Frames(1);
        wallet->Add(ResourceType::Soft, 50.0f);  // not flushed: a wallet loaded from the file would hold 100

        f.Expect(game.runtime.LoadSceneNow(1), "the game scene did not load again");
        game.Frames(1);
        f.Expect(Wallet::Instance() == wallet, "the reload replaced the wallet");
        f.Expect(Game::Soft(*wallet) == "150", "soft balance after the reload " + Game::Soft(*wallet) + ", expected 150");
        f.Expect(game.runtime.FindObjectsOfType<Wallet>(true).size() == 1, "the reloaded scene's wallet did not go");

        wallet->Add(ResourceType::Soft, 25.0f);  // still observed after the reload
        game.runtime.Quit();
        game.ExpectNoSaveErrors(f);
    });
    EXPECT_EQ(first, "");
    EXPECT_EQ(SoftAtNextStart("175"), "");
}

namespace {
// One version of a file on disk: every atomic write makes a new inode.
std::string Version(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return "missing";
    return std::to_string(st.st_ino) + "/" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}
}  // namespace

// The periodic flush and the quit write nothing while nothing changed: no fsync for
// nothing, and the backup keeps the older generation.
TEST_F(GameSceneSave, AnUnchangedGameWritesNoAutosave) {
    std::string first = InOwnProcess([&](Findings& f) {
        Game game(dir);
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        Wallet* wallet = game.SceneWallet(f);
        if (!wallet) return;
        wallet->Add(ResourceType::Soft, 100.0f);
        game.Frames(1);
        wallet->Add(ResourceType::Soft, 20.0f);
        game.Frames(24);  // the time actions queue their table after 5 s
        game.Frames(302);  // the next periodic flush writes both
        f.Expect(game.Saved("TimeActions") && game.Saved("Wallet"), "the changes did not reach the file");
        const std::string save = Version(dir / "save.json"), backup = Version(dir / "save.json.bak");
        f.Expect(backup != "missing", "the second write kept no backup");

        // Three periodic flushes (every 301 frames of 0.25 s) and the quit, all without a change;
        // the time actions queue their unchanged table every 5 s meanwhile.
        game.Frames(3 * 301);
        f.Expect(Version(dir / "save.json") == save, "an unchanged game rewrote save.json");
        game.runtime.Quit();
        f.Expect(Version(dir / "save.json") == save, "the quit rewrote an unchanged save.json");
        f.Expect(Version(dir / "save.json.bak") == backup, "the backup was replaced by the same generation");
        game.ExpectNoSaveErrors(f);
    });
    EXPECT_EQ(first, "");
    EXPECT_EQ(SoftAtNextStart("120"), "");
}

// A save that does not reach the disk is told in the information dialog, once; the game goes
// on and later failures are logged only.
TEST_F(GameSceneSave, AFailedSaveIsToldOnScreenOnce) {
    // A folder in the temporary file's place fails every write, for root too.
    std::filesystem::create_directories(dir / "save.json.tmp" / "taken");
    std::string first = InOwnProcess([&](Findings& f) {
        Engine::Localization::SetLocale("en");
        Game game(dir);
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        Wallet* wallet = game.SceneWallet(f);
        if (!wallet) return;
        Engine::UITestDriver ui(game.runtime);
        wallet->Add(ResourceType::Soft, 100.0f);
        game.Frames(1);
        f.Expect(Engine::StorageHealth::Failures() == 1, "the failed flush was not counted");
        game.Frames(2);
        f.Expect(ui.Active("UI/Content/InformationPanel"), "the failure is not on screen");
        const std::string message = ui.Text("UI/Content/InformationPanel/Window/Message");
        f.Expect(message.find("Your progress could not be saved.") == 0, "message: " + message);
        f.Expect(message.find("Is a directory") != std::string::npos, "the message lacks the reason: " + message);
        f.Expect(ui.Text("UI/Content/InformationPanel/Window/Header") == "Attention!", "header: " + ui.Text("UI/Content/InformationPanel/Window/Header"));
        f.Expect(ui.Click("UI/Content/InformationPanel/Window/Close"), "the dialog does not close");

        wallet->Add(ResourceType::Soft, 5.0f);
        game.Frames(302);  // the next periodic flush fails again
        f.Expect(Engine::StorageHealth::Failures() == 2, "the second flush did not fail");
        f.Expect(!ui.Active("UI/Content/InformationPanel"), "the failure was told twice");
    });
    EXPECT_EQ(first, "");
}
