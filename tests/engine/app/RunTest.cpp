/*
 * Tests the frame loop from start to quit, both inside this process and through the built game
 * executable. The in-process tests put small components into a Runtime, hand it with a backend to
 * Application::Run, and afterwards read what the components recorded. Window tests ask for a
 * screenshot and compare pixels of the PNG. The executable tests start the game through a shell
 * and judge its exit code, output and files. The SDL video driver has to be chosen before a window
 * opens, so those tests set it first.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FrameRenderers.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/time/Time.h"

#include <SDL.h>
#include <epoxy/gl.h>

using namespace Engine;

namespace {
// The counts outlive the component, which the quit lifecycle destroys.
struct Record {
    int updates = 0;
    bool quit = false;
    // Copies the value of quit at the moment of destruction, so it ends up true only when the quit
    // callback came before the destroy callback.
    bool destroyedAfterQuit = false;
};

class Counter : public Component {
public:
    // Not owned and not checked for null: a test must set it right after AddComponent, before the
    // first frame runs.
    Record* record = nullptr;
    void Update() override { ++record->updates; }
    void OnApplicationQuit() override { record->quit = true; }
    void OnDestroy() override { record->destroyedAfterQuit = record->quit; }
};

// The process id in the name keeps test processes running side by side off each other's files.
// Nothing is created here, and each test removes what it made.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("orb-app-" + std::to_string(::getpid()) + "-" + name);
}

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    std::array<int, 3> At(int x, int y) const {
        // Rows run from the top, four bytes a pixel. In a 540 wide image, At(5, 950) starts at
        // (950 * 540 + 5) * 4 = 2052020. There is no range check, so tests assert the image size
        // first.
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Image LoadPng(const std::filesystem::path& p) {
    Image img;
    int n = 0;
    // The last argument asks for four channels whatever the file holds, which At relies on. On a
    // failed load rgba stays empty.
    unsigned char* data = stbi_load(p.string().c_str(), &img.w, &img.h, &n, 4);
    if (!data) return img;
    img.rgba.assign(data, data + static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4);
    stbi_image_free(data);
    return img;
}

std::array<int, 3> Background() {
    auto c = SdlBackend::BackgroundColor;
    // Adding 0.5 before the cast rounds to the nearest step instead of cutting off: 0.5 * 255 =
    // 127.5 becomes 128.
    return {static_cast<int>(c[0] * 255 + 0.5f), static_cast<int>(c[1] * 255 + 0.5f), static_cast<int>(c[2] * 255 + 0.5f)};
}

// One step of difference per channel is allowed, for colours rounded differently on their way to
// the screenshot.
bool Near(std::array<int, 3> a, std::array<int, 3> b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1) return false;
    return true;
}

// Goes through the shell, so callers can put env or xvfb-run in front. The caller's output is
// replaced, not appended to, and stays untouched when the command cannot be started.
int RunCommand(const std::string& command, std::string* output = nullptr) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(HeadlessRunTest, RunsTheFramesThenTheQuitLifecycle) {
    Runtime rt;
    Record r;
    rt.CreateObject("C")->AddComponent<Counter>()->record = &r;
    AppOptions o = AppOptions::Parse({"--headless", "--frames", "12", "--dt", "0.25"});
    ASSERT_TRUE(o.Ok());
    HeadlessBackend backend(o.dt);
    int code = Application::Run(o, rt, backend);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(r.updates, 12);
    EXPECT_TRUE(r.destroyedAfterQuit);
    EXPECT_TRUE(rt.HasQuit());
    // Time follows the frames and not the machine: 12 frames of 0.25 s make 3 s.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 3.0);
}

TEST(HeadlessRunTest, TheManualClockAdvancesByTheFrameLength) {
    Runtime rt;
    HeadlessBackend backend(0.5);
    ASSERT_TRUE(backend.Open(rt));
    TimePoint start = Clock::UtcNow();
    // Application::Run is not used here, so the test opens and closes the backend itself and
    // passes each frame's length from BeginFrame to Step. Four frames of 0.5 s move the clock by
    // 2,000,000 microseconds.
    for (int i = 0; i < 4; ++i) rt.Step(backend.BeginFrame(rt));
    EXPECT_EQ(Clock::UtcNow() - start, std::chrono::microseconds(2'000'000));
    backend.Close();
}

TEST(HeadlessRunTest, AQuitRequestEndsTheRunEarly) {
    Runtime rt;
    struct Quitter : Component {
        void Update() override {
            if (Time::FrameCount() == 3) runtime().RequestQuit();
        }
    };
    rt.CreateObject("Q")->AddComponent<Quitter>();
    Record r;
    rt.CreateObject("C")->AddComponent<Counter>()->record = &r;
    HeadlessBackend backend;
    EXPECT_EQ(Application::Run(AppOptions::Parse({"--headless"}), rt, backend), 0);
    // The request comes during frame 3. The counter, created after the quitter, still gets its
    // update in that frame, and no fourth frame starts. There is no frame limit, so only the
    // request ends this run.
    EXPECT_EQ(r.updates, 3);
    EXPECT_TRUE(r.quit);
}

// A player who answered the consent form in an earlier run: the start-up scene goes straight on.
static void StoreConsentAnswer(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::FILE* f = std::fopen((dataDir / "platform.json").string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Without a stored answer the start-up scene could wait at the form, and a run of a few frames
    // would not get to the game scene.
    std::fputs("{\"format\": \"orbconquest-prefs\", \"version\": 1, \"entries\": {\"consent_answered\": {\"type\": \"int\", \"value\": 1}}}", f);
    std::fclose(f);
}

TEST(GameExecutableTest, HeadlessFramesExitZeroAfterLoadingTheGameScene) {
    auto dir = TempFile("data");
    StoreConsentAnswer(dir);
    std::string out;
    int code = RunCommand(std::string(ORB_GAME_EXE) + " --headless --frames 30 --data-dir " + dir.string(), &out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("Loading scene Startup (build index 0)"), std::string::npos) << out;
    EXPECT_NE(out.find("Loading scene Game (build index 1)"), std::string::npos) << out;
    EXPECT_NE(out.find("Application quit"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir);
}

TEST(GameExecutableTest, BadArgumentsExitTwoWithTheUsage) {
    std::string out;
    // Exit code 2 stands for arguments the game refuses, while asking for help counts as success
    // and gives 0.
    EXPECT_EQ(RunCommand(std::string(ORB_GAME_EXE) + " --frames nope", &out), 2);
    EXPECT_NE(out.find("Usage: orbconquest"), std::string::npos);
    EXPECT_EQ(RunCommand(std::string(ORB_GAME_EXE) + " --help", &out), 0);
    EXPECT_NE(out.find("--screenshot FILE"), std::string::npos);
    // An unknown screen of the screenshot mode names the known ones.
    EXPECT_EQ(RunCommand(std::string(ORB_GAME_EXE) + " --headless --frames 1 --screenshot-mode nosuch", &out), 2);
    EXPECT_NE(out.find("no screen nosuch for --screenshot-mode; known: "), std::string::npos) << out;
    EXPECT_NE(out.find("hud"), std::string::npos) << out;
}

TEST(GameExecutableTest, AWindowOfTheAskedSize) {
    // The child process inherits this variable, so the game opens its window without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto shot = TempFile("landscape.png");
    auto dir = TempFile("landscape-data");
    std::string out;
    int code = RunCommand(std::string(ORB_GAME_EXE) + " --window-size 320x200 --frames 2 --dt 0.05 --data-dir " + dir.string() +
                              " --screenshot " + shot.string(), &out);
    EXPECT_EQ(code, 0) << out;
    Image img = LoadPng(shot);
    EXPECT_EQ(img.w, 320);
    EXPECT_EQ(img.h, 200);
    std::filesystem::remove(shot);
    std::filesystem::remove_all(dir);
}

TEST(WindowTest, ScreenshotShowsTheBackgroundAndTheRenderersDrawing) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto shot = TempFile("window.png");
    int calls = 0;
    // A renderer that paints a red square at the bottom right, through plain OpenGL.
    auto id = FrameRenderers::Add(0, [&](const FrameInfo& info) {
        ++calls;
        // The scissor box limits glClear to the square; without it the whole window would turn
        // red. OpenGL counts y from the bottom, so y = 0 is the window's lower edge.
        glEnable(GL_SCISSOR_TEST);
        glScissor(info.width - 100, 0, 100, 100);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left enabled, the box would also clip whatever is cleared or drawn after this renderer.
        glDisable(GL_SCISSOR_TEST);
    });
    {
        Runtime rt;
        SdlBackend backend;
        backend.SetFixedFrameTime(1.0 / 60.0);
        AppOptions o = AppOptions::Parse({"--frames", "5", "--screenshot", shot.string()});
        ASSERT_EQ(Application::Run(o, rt, backend), 0);
    }
    // The renderer holds a reference to the local calls, so it must be unregistered before this
    // test returns.
    FrameRenderers::Remove(id);
    EXPECT_EQ(calls, 5);
    Image img = LoadPng(shot);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);
    EXPECT_TRUE(Near(img.At(270, 480), Background()));
    EXPECT_TRUE(Near(img.At(5, 950), Background()));
    // The square covers x 440 to 539 and, counted from the top as in the image, y 860 to 959, so
    // this point lies inside it.
    EXPECT_TRUE(Near(img.At(530, 950), (std::array<int, 3>{255, 0, 0})));
    std::filesystem::remove(shot);
}

namespace {
// Pixels of the top left corner, where the frame-time overlay sits, that are not background.
int OverlayPixels(const Image& img) {
    // The area is 172 by 32 pixels, 5504 in all. Text covers only part of it, so the test asks for
    // more than 500 when the overlay is shown.
    int n = 0;
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 180; ++x)
            if (!Near(img.At(x, y), Background())) ++n;
    return n;
}
}  // namespace

TEST(WindowTest, TheFrameTimeOverlayIsOffUnlessAskedForAndF3SwitchesIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto shot = TempFile("overlay.png");
    struct Case {
        std::vector<std::string> args;
        bool pressF3;
        bool shown;
    };
    for (const Case& c : {Case{{}, false, false}, Case{{"--show-fps"}, false, true}, Case{{}, true, true},
                          Case{{"--show-fps"}, true, false}}) {
        struct F3 : Component {
            void Update() override {
                // Pushed once, in frame 2, which leaves later frames to handle the key before the
                // run ends at frame 5. A second press would switch the overlay back.
                if (Time::FrameCount() != 2) return;
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_F3;
                SDL_PushEvent(&e);
            }
        };
        AppOptions o = AppOptions::Parse(c.args);
        ASSERT_TRUE(o.Ok());
        // Set directly, because the cases list only the switch under test.
        o.frames = 5;
        o.screenshot = shot.string();
        {
            Runtime rt;
            if (c.pressF3) rt.CreateObject("F3")->AddComponent<F3>();
            SdlBackend backend;
            backend.SetFixedFrameTime(1.0 / 60.0);
            backend.SetShowFrameTime(o.showFps);
            ASSERT_EQ(Application::Run(o, rt, backend), 0);
        }
        Image img = LoadPng(shot);
        ASSERT_EQ(img.w, 540);
        if (c.shown) EXPECT_GT(OverlayPixels(img), 500) << "--show-fps " << o.showFps << ", F3 " << c.pressF3;
        else EXPECT_EQ(OverlayPixels(img), 0) << "--show-fps " << o.showFps << ", F3 " << c.pressF3;
    }
    std::filesystem::remove(shot);
}

TEST(WindowTest, SmokeUnderXvfb) {
    if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    auto shot = TempFile("xvfb.png");
    auto dir = TempFile("xdata");
    StoreConsentAnswer(dir);
    std::string out;
    // xvfb-run needs the X11 video driver, not the offscreen one.
    int code = RunCommand("env -u SDL_VIDEODRIVER xvfb-run -a " + std::string(ORB_GAME_EXE) + " --frames 20 --dt 0.05 --screenshot " + shot.string() +
                       " --data-dir " + dir.string(),
                   &out);
    ASSERT_EQ(code, 0) << out;
    Image img = LoadPng(shot);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);
    // The game scene draws the planet in the middle of a dark sky, the light ad banner across
    // the bottom 75 px and the UI above it (a sky corner right of the country choice).
    auto centre = img.At(270, 480), corner = img.At(535, 860), banner = img.At(5, 950);
    EXPECT_FALSE(Near(centre, corner)) << "nothing drawn in the middle of the window";
    // Sums of three channels run from 0 to 765: below 120 means under 40 a channel on average,
    // above 600 means over 200.
    EXPECT_LT(corner[0] + corner[1] + corner[2], 120);
    EXPECT_GT(banner[0] + banner[1] + banner[2], 600) << "no banner at the bottom";
    std::filesystem::remove(shot);
    std::filesystem::remove_all(dir);
}

// With a fixed frame time the window's frames and its wall clock follow the frame count,
// not the machine's speed.
TEST(WindowTest, AFixedFrameTimeDrivesTheFramesAndTheClock) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Watch : Component {
        std::vector<TimePoint>* seen = nullptr;
        std::vector<float>* deltas = nullptr;
        void Update() override {
            // The vectors belong to the test, because the component is gone by the time they are
            // checked.
            seen->push_back(Clock::UtcNow());
            deltas->push_back(Time::UnscaledDeltaTime());
        }
    };
    std::vector<TimePoint> seen;
    std::vector<float> deltas;
    {
        Runtime rt;
        auto* w = rt.CreateObject("W")->AddComponent<Watch>();
        w->seen = &seen;
        w->deltas = &deltas;
        AppOptions o = AppOptions::Parse({"--frames", "8", "--dt", "0.25"});
        ASSERT_TRUE(o.Ok() && o.fixedDt);
        SdlBackend backend;
        backend.SetFixedFrameTime(o.dt);
        ASSERT_EQ(Application::Run(o, rt, backend), 0);
        // Read while the runtime still exists: 8 frames of 0.25 s make 2 s.
        EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 2.0);
    }
    ASSERT_EQ(seen.size(), 8u);
    // Eight readings have seven gaps between them, so first and last lie 1.75 s apart.
    EXPECT_EQ(seen.back() - seen.front(), std::chrono::microseconds(7 * 250'000));
    for (float d : deltas) EXPECT_FLOAT_EQ(d, 0.25f);
}

TEST(WindowTest, ClosingTheWindowRunsTheQuitLifecycle) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Closer : Component {
        void Update() override {
            if (Time::FrameCount() != 3) return;
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    };
    Record r;
    Runtime rt;
    rt.CreateObject("Closer")->AddComponent<Closer>();
    rt.CreateObject("C")->AddComponent<Counter>()->record = &r;
    SdlBackend backend;
    backend.SetFixedFrameTime(1.0 / 60.0);
    // No frame limit is given, so the close event is what ends this run.
    EXPECT_EQ(Application::Run(AppOptions::Parse({}), rt, backend), 0);
    EXPECT_EQ(r.updates, 3);  // the close is seen at the start of frame 4
    EXPECT_TRUE(r.quit);
    EXPECT_TRUE(r.destroyedAfterQuit);
}

// A quit signal ends the run like closing the window: the frame loop stops at the next frame
// and the quit lifecycle runs, in both backends; afterwards the earlier handlers are back.
struct SignalCase {
    int signal;
    bool window;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << sigabbrev_np(c.signal) << (c.window ? " window" : " headless"); }

class QuitSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(QuitSignalTest, RunsTheQuitLifecycle) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Raiser : Component {
        int signal = 0;
        void Update() override {
            // raise returns only after the handler has run, so the signal is already noted when
            // frame 3 goes on.
            if (Time::FrameCount() == 3) ::raise(signal);
        }
    };
    // Passing no new action only reads the current one, kept here to compare with the handler
    // after the run.
    struct sigaction before {};
    ::sigaction(GetParam().signal, nullptr, &before);
    Record r;
    {
        Runtime rt;
        rt.CreateObject("Raiser")->AddComponent<Raiser>()->signal = GetParam().signal;
        rt.CreateObject("C")->AddComponent<Counter>()->record = &r;
        std::unique_ptr<Backend> backend;
        if (GetParam().window) {
            // The fixed frame time is set while the concrete type is at hand, before the window
            // moves into the Backend pointer both cases share.
            auto window = std::make_unique<SdlBackend>();
            window->SetFixedFrameTime(1.0 / 60.0);
            backend = std::move(window);
        } else {
            backend = std::make_unique<HeadlessBackend>();
        }
        LogCapture log;
        // The limit of 100 frames is a stop for a request that goes unnoticed: the run would then
        // end by itself and fail the count of 3 below.
        EXPECT_EQ(Application::Run(AppOptions::Parse({"--frames", "100"}), rt, *backend), 0);
        EXPECT_TRUE(log.Contains(std::string("Quitting on signal ") + std::to_string(GetParam().signal)));
        EXPECT_TRUE(rt.HasQuit());
    }
    EXPECT_EQ(r.updates, 3);  // seen at the start of frame 4
    EXPECT_TRUE(r.quit);
    EXPECT_TRUE(r.destroyedAfterQuit);
    struct sigaction after {};
    ::sigaction(GetParam().signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // The noted signal number is cleared by the end of the run, so it does not carry over into the
    // next case in this process.
    EXPECT_EQ(Application::QuitSignal(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGINT, false}, SignalCase{SIGHUP, false},
                                           SignalCase{SIGTERM, true}, SignalCase{SIGINT, true}, SignalCase{SIGHUP, true}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. sigabbrev_np leaves out the "SIG", so SIGTERM with a window
                             // becomes "TERMWindow".
                             return std::string(sigabbrev_np(info.param.signal)) + (info.param.window ? "Window" : "Headless");
                         });
