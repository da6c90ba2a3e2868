// The developer console on a headless runtime, drawn into the recording GUI. Most of it
// exists only in developer builds (ORB_DEVELOPER); the device build has no console at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RecordingGui.h"
#include "framework/Dev/DevTools.h"
#include "framework/Dev/DevWalletModule.h"
#include "framework/Economy/Currency/Wallet.h"
#include "support/TempDir.h"

using Engine::RecordingGui;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::Gameplay::Dev::DevModule;
using TQ::Gameplay::Dev::DevTools;
using TQ::Gameplay::Dev::DevWalletModule;

namespace {

// A module that counts how often it was shown and hidden.
class CountingModule : public DevModule {
public:
    // The name is both the button text in the main window and the title of the module's own
    // window.
    explicit CountingModule(std::string name = "Counting") : _name(std::move(name)) {}
    std::string Name() const override { return _name; }
    void DrawUI(Engine::ImmediateGui& gui) override { gui.Label(_name + " page"); }
    void OnShown() override { ++shown; }
    void OnHidden() override { ++hidden; }
    int shown = 0, hidden = 0;

private:
    std::string _name;
};
// Modules are added and removed by type, so telling two of them apart takes two classes.
class Second : public CountingModule {
public:
    Second() : CountingModule("Second") {}
};
class Third : public CountingModule {
public:
    Third() : CountingModule("Third") {}
};

// Holds the runtime, the recording GUI and a private asset folder. No console is made here: each
// test decides first which module list is in place and then calls GetInstance, which reads it.
class Console : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        runtime = std::make_unique<Engine::Runtime>();
        Engine::Input::SetScreenSize({1024.0f, 768.0f});  // a drawing scale of 1
    }
    void TearDown() override {
        // The runtime goes first, while the asset root it was used with is still set.
        runtime.reset();
        Engine::Assets::SetRoot(previousRoot);
    }
    // Steps the game and then runs one GUI pass. A click or typed text queued on gui beforehand is
    // taken up in this pass, but its result may be drawn one pass later, which is why many tests
    // call Frame twice.
    void Frame() {
        runtime->Step(1.0 / 60.0);
        Engine::GuiPass::Run(*runtime, gui);
    }
    // The key goes down in one frame and up in the next, so one call toggles the console once.
    void PressF1() {
        Engine::Input::InjectKeyDown(DevTools::OpenKey);
        Frame();
        Engine::Input::InjectKeyUp(DevTools::OpenKey);
        Frame();
    }
    // Writes DevModules.txt into a folder of its own and reads the assets from there.
    void UseModuleList(const std::string& text) {
        Engine::Assets::SetRoot(assets.Path());
        // Binary mode keeps line ends exactly as given, so a test can supply Windows line ends on
        // any platform.
        std::ofstream(assets.Path() / "DevModules.txt", std::ios::binary) << text;
    }
    // Returns null when no wallet page is listed; the module stays owned by the console.
    DevWalletModule* WalletModule() {
        for (DevModule* m : DevTools::Modules())
            if (auto* w = dynamic_cast<DevWalletModule*>(m)) return w;
        return nullptr;
    }
    // The console shown with the wallet page open.
    void OpenWalletPage() {
        ASSERT_NE(DevTools::GetInstance(), nullptr);
        PressF1();
        // Window 0 is the main window, and a module's window number is its place in the list plus
        // one, so the wallet page, listed first, is window 1. The first frame handles the click
        // and the second draws the page.
        gui.Click("Wallet", 0);
        Frame();
        Frame();
        ASSERT_NE(gui.FindWindow(1), nullptr);
    }

    std::filesystem::path previousRoot;
    TestSupport::TempDir assets{"orb-dev-assets"};
    std::unique_ptr<Engine::Runtime> runtime;
    RecordingGui gui;
};

// This has to be a macro because GTEST_SKIP returns from the function it stands in; inside a
// helper it would not end the test.
#define DEVELOPER_BUILD_ONLY() \
    if (!DevTools::InAuthoringEnvironment()) GTEST_SKIP() << "the console exists in developer builds only"

}  // namespace

TEST_F(Console, ADeviceBuildHasNoConsoleAndF1DoesNothing) {
    if (DevTools::InAuthoringEnvironment()) GTEST_SKIP() << "a developer build has the console";
    EXPECT_EQ(DevTools::GetInstance(), nullptr);
    // The scene's console object removes itself.
    runtime->CreateObject("DevTools")->AddComponent<DevTools>();
    // One frame is enough for both the component and its object to disappear.
    Frame();
    EXPECT_EQ(runtime->FindObjectOfType<DevTools>(true), nullptr);
    EXPECT_EQ(runtime->Find("DevTools", true), nullptr);
    PressF1();
    EXPECT_EQ(gui.WindowCount(), 0);
    EXPECT_TRUE(DevTools::Modules().empty());
}

TEST_F(Console, F1TogglesTheConsoleAndThreeModulesMakeTheMainWindow220High) {
    DEVELOPER_BUILD_ONLY();
    DevTools* console = DevTools::GetInstance();
    ASSERT_NE(console, nullptr);
    // Asking again must return the same console, not build another.
    EXPECT_EQ(DevTools::GetInstance(), console);
    ASSERT_EQ(DevTools::Modules().size(), 1u);  // the shipped list names the wallet page
    DevTools::AddModule<Second>();
    DevTools::AddModule<Third>();
    DevTools::AddModule<Second>();  // listed already
    ASSERT_EQ(DevTools::Modules().size(), 3u);
    // The check also accepts derived types: no plain CountingModule was added, just Second and
    // Third.
    EXPECT_TRUE(DevTools::ContainsModule<CountingModule>());

    // A new console starts hidden, so no window appears before the key is pressed.
    Frame();
    EXPECT_EQ(gui.WindowCount(), 0);
    PressF1();
    const auto* main = gui.FindWindow(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->text, "DevTools");
    EXPECT_EQ(main->rect.x, 5);
    EXPECT_EQ(main->rect.y, 5);
    EXPECT_EQ(main->rect.width, 250);
    EXPECT_EQ(main->rect.height, 220);
    EXPECT_EQ(main->scale, 1.0f);
    std::vector<std::string> buttons;
    // Buttons come in list order, with the shipped module ahead of those added later and no second
    // button for the repeated Second.
    for (const auto* item : gui.InWindow(0)) buttons.push_back(item->text);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Wallet", "Second", "Third"}));

    PressF1();
    EXPECT_EQ(gui.WindowCount(), 0);
    DevTools::RemoveModule<Third>();
    EXPECT_EQ(DevTools::Modules().size(), 2u);
}

TEST_F(Console, DrawingIsScaledByTheLargerScreenSide) {
    DEVELOPER_BUILD_ONLY();
    // In portrait the height is the larger side: 2048 / 1024 gives a scale of 2, and the width of
    // 1080 plays no part.
    Engine::Input::SetScreenSize({1080.0f, 2048.0f});
    DevTools::GetInstance();
    PressF1();
    ASSERT_NE(gui.FindWindow(0), nullptr);
    EXPECT_FLOAT_EQ(gui.FindWindow(0)->scale, 2.0f);
    // The scale is put back after the console drew.
    EXPECT_FLOAT_EQ(gui.Scale(), 1.0f);
}

TEST_F(Console, OneModuleWindowAtATime) {
    DEVELOPER_BUILD_ONLY();
    // An empty list keeps the shipped wallet page out, so Second is module 0 with window 1 and
    // Third is module 1 with window 2.
    UseModuleList("");
    DevTools::GetInstance();
    DevTools::AddModule<Second>();
    DevTools::AddModule<Third>();
    auto* second = dynamic_cast<Second*>(DevTools::Modules()[0]);
    auto* third = dynamic_cast<Third*>(DevTools::Modules()[1]);
    PressF1();
    gui.Click("Second", 0);
    Frame();
    Frame();
    EXPECT_TRUE(second->Show());
    const auto* page = gui.FindWindow(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text, "Second");
    // The main window starts at 5 and is 250 wide, so 260 leaves a gap of 5 between the two.
    EXPECT_EQ(page->rect.x, 260);
    EXPECT_EQ(page->rect.width, 300);
    EXPECT_EQ(page->rect.height, 400);
    EXPECT_NE(gui.Find(RecordingGui::Kind::Label, "Second page", 1), nullptr);

    // Opening Third must close Second by itself. Second then counts one showing and one hiding, so
    // neither callback ran twice.
    gui.Click("Third", 0);
    Frame();
    Frame();
    EXPECT_FALSE(second->Show());
    EXPECT_TRUE(third->Show());
    EXPECT_EQ(gui.FindWindow(1), nullptr);
    ASSERT_NE(gui.FindWindow(2), nullptr);
    EXPECT_EQ((std::pair{second->shown, second->hidden}), (std::pair{1, 1}));

    // The open module's own button closes it.
    gui.Click("Third", 0);
    Frame();
    Frame();
    EXPECT_FALSE(third->Show());
    // Only the main window is left; closing a module does not close the console.
    EXPECT_EQ(gui.WindowCount(), 1);
    EXPECT_EQ((std::pair{third->shown, third->hidden}), (std::pair{1, 1}));
}

TEST_F(Console, TheModuleListSkipsCommentsAndUnknownNames) {
    DEVELOPER_BUILD_ONLY();
    Engine::LogCapture log;
    // The wallet line with a trailing comment is dropped whole, not cut at the slashes, so the
    // list ends up empty. Blank lines and a name that matches no type are passed over without an
    // error.
    UseModuleList("// TQ.Gameplay.Dev.DevWalletModule\r\nTQ.Gameplay.Dev.DevWalletModule // later\r\n\r\nNo.Such.Module\n");
    DevTools::GetInstance();
    EXPECT_TRUE(DevTools::Modules().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(Console, AnAbstractModuleIsLoggedAndSkipped) {
    DEVELOPER_BUILD_ONLY();
    Engine::LogCapture log;
    // The abstract base is a known type that cannot be created, so unlike an unknown name it is
    // logged as an error. The line after it must still be read.
    UseModuleList("TQ.Gameplay.Dev.DevModule\nTQ.Gameplay.Dev.DevWalletModule");
    DevTools::GetInstance();
    ASSERT_EQ(DevTools::Modules().size(), 1u);
    EXPECT_EQ(DevTools::Modules()[0]->Name(), "Wallet");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "TQ.Gameplay.Dev.DevModule"));
}

TEST_F(Console, AMissingModuleListIsLogged) {
    DEVELOPER_BUILD_ONLY();
    Engine::LogCapture log;
    // The folder is empty here, as UseModuleList was not called. The console must still come up,
    // just without modules.
    Engine::Assets::SetRoot(assets.Path());
    ASSERT_NE(DevTools::GetInstance(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "DevModules.txt not found!"));
    EXPECT_TRUE(DevTools::Modules().empty());
}

TEST_F(Console, ASecondConsoleRemovesItselfAndTheFirstLivesOnAcrossScenes) {
    DEVELOPER_BUILD_ONLY();
    DevTools* first = DevTools::GetInstance();
    runtime->CreateObject("Another")->AddComponent<DevTools>();
    Frame();
    // Checks identity, not just the count: the newcomer has to go and the first console has to
    // stay.
    EXPECT_EQ(runtime->FindObjectsOfType<DevTools>(true), std::vector<DevTools*>{first});
    // The next scene holds no objects, so a console found afterwards can only be the one carried
    // over. Its module list must not be loaded a second time either.
    ASSERT_TRUE(runtime->LoadSceneNow(Engine::Json{{"name", "Next"}, {"objects", Engine::Json::array()}}, "Next"));
    Frame();
    EXPECT_EQ(DevTools::GetInstance(), first);
    EXPECT_EQ(DevTools::Modules().size(), 1u);
}

TEST_F(Console, PlusAndMinusWalkTheCurrenciesRoundInBothDirections) {
    DEVELOPER_BUILD_ONLY();
    OpenWalletPage();
    auto* page = WalletModule();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(gui.Find(RecordingGui::Kind::Label, "Soft", 1), nullptr);
    const auto* minus = gui.Find(RecordingGui::Kind::Button, "-", 1);
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->maxWidth, 24);
    // "-" on the first currency selects the last.
    gui.Click("-", 1);
    // The index changes in the pass that handles the click, while the label above shows the new
    // currency in the following pass.
    Frame();
    // There are three currencies, so stepping back from 0 wraps to 2; stepping forward from 2
    // wraps to 0.
    EXPECT_EQ(page->ResourceTypeIndex(), 2);
    Frame();
    EXPECT_NE(gui.Find(RecordingGui::Kind::Label, "Advertise_skip", 1), nullptr);
    // "+" on the last selects the first.
    gui.Click("+", 1);
    Frame();
    EXPECT_EQ(page->ResourceTypeIndex(), 0);
    gui.Click("+", 1);
    Frame();
    EXPECT_EQ(page->ResourceTypeIndex(), 1);
}

TEST_F(Console, AddPaysTheTypedWholeNumberIntoTheWallet) {
    DEVELOPER_BUILD_ONLY();
    Wallet* wallet = Wallet::Instance();
    ASSERT_NE(wallet, nullptr);
    OpenWalletPage();
    // The field starts out with 50, so Add can be used without typing.
    const auto* field = gui.Find(RecordingGui::Kind::TextField, "50", 1);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(gui.Find(RecordingGui::Kind::Button, "Add", 1)->enabled);
    gui.Click("Add", 1);
    Frame();
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value().ToString(), "50");

    // Selecting Hard and typing are both queued for the same frame, and Add is clicked in a later
    // one, when both have taken effect.
    gui.Click("+", 1);
    gui.Type("12", 1);
    Frame();
    gui.Click("Add", 1);
    Frame();
    EXPECT_EQ(wallet->Get(ResourceType::Hard).Value().ToString(), "12");
    // Paying into the second currency must leave the first untouched.
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value().ToString(), "50");
}

TEST_F(Console, ALetterInTheValueMakesAddUnusableAndANegativeNumberChangesNothing) {
    DEVELOPER_BUILD_ONLY();
    Wallet* wallet = Wallet::Instance();
    OpenWalletPage();
    gui.Type("5a", 1);
    // The first frame takes the text in, the second draws the button in the state that follows
    // from it.
    Frame();
    Frame();
    const auto* add = gui.Find(RecordingGui::Kind::Button, "Add", 1);
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->enabled);
    // A click on the disabled button has to be ignored, so the balance stays at 0.
    gui.Click("Add", 1);
    Frame();
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value().ToString(), "0");
    // The rest of the page is usable again after the button.
    EXPECT_TRUE(gui.Find(RecordingGui::Kind::Button, "+", 1)->enabled);

    // A negative number is a valid whole number, so Add stays enabled, but paying it in leaves the
    // balance at 0.
    gui.Type("-30", 1);
    Frame();
    Frame();
    EXPECT_TRUE(gui.Find(RecordingGui::Kind::Button, "Add", 1)->enabled);
    gui.Click("Add", 1);
    Frame();
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value().ToString(), "0");
}

TEST(DevWalletModule, WholeNumbersAreSignAndDigitsWithin32Bits) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Spaces around the number and one leading sign are accepted; a space inside, a second sign, a
    // decimal point or a sign alone is not. Both ends of the 32-bit range parse, and 2147483648,
    // one past the top, gives no value instead of wrapping.
    const Case cases[] = {{"50", 50},      {" 7 ", 7},          {"+8", 8},     {"-30", -30}, {"5a", std::nullopt},
                          {"", std::nullopt}, {"-", std::nullopt}, {"1.5", std::nullopt}, {"--1", std::nullopt},
                          {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"-2147483648", INT32_MIN},
                          {"1 2", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(DevWalletModule::ParseWholeNumber(c.text), c.value) << c.text;
}
