/*
 * Runs the game in a desktop window: it sets up SDL, OpenGL, ImGui and sound, turns window events
 * into game input and presents frames. Open has to succeed before the frame calls. BeginFrame
 * drains the event queue through Handle and returns the length of the step; EndFrame clears, runs
 * the frame renderers, draws ImGui over them, saves requested pictures and swaps. _frameStart ties
 * the two together, since EndFrame derives the CPU time and the frame-rate wait from it. Close
 * undoes Open and also cleans up when Open fails after making the window.
 */
#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <vector>

#include "engine/app/Application.h"
#include "engine/app/FrameRenderers.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ScreenSleep.h"

namespace Engine {
namespace {

// GL contexts made by this process so far.
std::uint64_t s_contexts = 0;
// Letters, digits and F1 to F12 are mapped by distance from the first of their run, so KeyCode
// must list them in the same unbroken order: SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2.
// Keys without an entry give None, which Handle drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, while Input gets left 0, right 1, middle 2.
// Other buttons, such as the side ones, give -1 and are ignored by Handle.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Open(Runtime& runtime) {
    // Quit signals are the application's (they run the quit lifecycle in every backend).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("SDL could not start: {}", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    _window = SDL_CreateWindow("orbconquest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _width, _height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Log::Error("The window could not be created: {}", SDL_GetError());
        // Close calls SDL_Quit only when there is a window, so this path has to do it itself.
        SDL_Quit();
        return false;
    }
    _gl = SDL_GL_CreateContext(_window);
    ++s_contexts;
    if (!_gl) {
        Log::Error("No OpenGL 3.3 core context: {}", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _gl);
    SDL_GL_SetSwapInterval(1);
    // The desktop's screen saver follows the game's sleep switch.
    ScreenSleep::SetApplier([](bool neverSleep) { neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    Log::Message("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(_window, _gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    _imgui = true;

    int w = 0, h = 0;
    // Input works in drawable pixels, which can exceed the window size asked for: 540x960 on a
    // display with a scale of 2 gives 1080x1920.
    SDL_GL_GetDrawableSize(_window, &w, &h);
    Input::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    SDL_StartTextInput();
    // Without a device the game goes on silent (one warning).
    Audio::OpenDevice();
    _audio = true;
    runtime.Platform().UseSystemBrowser();
    // Set near the end of Open, so that the first frame's length leaves out the setup above.
    _lastCounter = SDL_GetPerformanceCounter();
    if (_fixedSeconds > 0.0) {
        // The run starts at the real time and then follows its own frames only.
        _clock = std::make_shared<ManualClock>(SystemClock().UtcNow(), SystemClock().LocalOffsetSeconds(SystemClock().UtcNow()));
        Engine::Clock::Set(_clock);
        Log::Message("Window frames of {:.6f} s", _fixedSeconds);
    }
    ScreenCapture::SetSupported(true);
    return true;
}

// Gives each touch a small number of its own from 1 up. Numbers are not reused: if fingers 1 and 2
// are down and the first lifts and lands again, it becomes 3. Only a finger-down creates an entry;
// a move or lift with no known start gives -1 and is skipped.
int SdlBackend::FingerIndex(std::int64_t sdlFinger, bool create) {
    auto it = _fingers.find(sdlFinger);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    int id = _nextFinger++;
    _fingers[sdlFinger] = id;
    return id;
}

void SdlBackend::Handle(const SDL_Event& e, Runtime& runtime) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    // Window points to drawable pixels (they differ on high-density screens).
    float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    // A window 960 points high with 1920 drawable pixels gives 2, so a click at y 100 lands at
    // 200. A window size of 0 falls back to 1 instead of dividing by zero.
    float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    switch (e.type) {
        case SDL_QUIT: runtime.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: runtime.RequestQuit(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.SetApplicationFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: runtime.SetApplicationFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: runtime.SetApplicationPause(true); break;
                case SDL_WINDOWEVENT_RESTORED: runtime.SetApplicationPause(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: Input::SetScreenSize({static_cast<float>(dw), static_cast<float>(dh)}); break;
                default: break;
            }
            break;
        // Touches also arrive as synthetic mouse events; those are left out so a finger counts once.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectPointerMove({e.motion.x * sx, e.motion.y * sy});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                int b = MapButton(e.button.button);
                glm::vec2 p{e.button.x * sx, e.button.y * sy};
                if (b < 0) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) Input::InjectPointerDown(b, p);
                else Input::InjectPointerUp(b, p);
            }
            break;
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            Input::InjectScroll(y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window from 0 to 1, so they are
            // multiplied by the full drawable size rather than by sx and sy: 0.5 on 1080 pixels is
            // 540.
            glm::vec2 p{e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh)};
            int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) Input::InjectTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) Input::InjectTouchMove(id, p);
            else {
                Input::InjectTouchUp(id, p);
                _fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL send repeated key-downs; only the first counts, or F3 would
            // flicker the overlay. F3 itself still goes on to Input, as MapKey knows it.
            if (e.key.repeat == 0) {
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3) _showFrameTime = !_showFrameTime;
                KeyCode k = MapKey(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN) Input::InjectKeyDown(k);
                else Input::InjectKeyUp(k);
            }
            break;
        case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
        default: break;
    }
}

double SdlBackend::BeginFrame(Runtime& runtime) {
    _frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (_imgui) ImGui_ImplSDL2_ProcessEvent(&e);
        Handle(e, runtime);
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    double real = static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    // The overlay shows what the frames really take, whatever the game's frame length.
    _frameSeconds = static_cast<float>(real);
    // The first frame seeds the average; after that each frame counts for a tenth. With 16 ms
    // smoothed, one frame of 26 ms moves the display to 14.4 + 2.6 = 17 ms.
    _smoothedSeconds = _smoothedSeconds == 0.0f ? _frameSeconds : _smoothedSeconds * 0.9f + _frameSeconds * 0.1f;
    if (_fixedSeconds > 0.0) {
        if (_clock) _clock->AdvanceSeconds(_fixedSeconds);
        return _fixedSeconds;
    }
    // A stall (debugger, dragged window) must not become one giant step.
    return real > 0.25 ? 0.25 : real;
}

bool SdlBackend::EndFrame(Runtime& runtime, const std::string& screenshotPath) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(BackgroundColor[0], BackgroundColor[1], BackgroundColor[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The query opens after the clear and closes after the ImGui draw, so the clear, the
    // screenshots and the swap are left out of the GPU time.
    _gpuTimer.Begin();

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Runs between NewFrame and Render because a renderer may open ImGui windows. Those are only
    // recorded here and drawn below, so they cover what the renderers draw directly with GL. The
    // context count lets a renderer notice that its GPU objects belonged to an earlier context.
    FrameRenderers::Run(FrameInfo{w, h, _frameSeconds, s_contexts});

    if (_showFrameTime) {
        ImGui::SetNextWindowPos(ImVec2(8, 8));
        ImGui::SetNextWindowBgAlpha(0.6f);
        ImGui::Begin("##frametime", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
        float ms = _smoothedSeconds * 1000.0f;
        ImGui::Text("Frame %.2f ms (%.0f fps)", ms, ms > 0.0f ? 1000.0f / ms : 0.0f);
        ImGui::End();
    }

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // CPU time runs from the start of BeginFrame, so it covers the event handling and whatever
    // runs between the two calls, but not the wait in the swap.
    _gpuTimer.End(static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency()));
    _gpuTimer.Collect(runtime.Platform().FrameTimings());

    bool ok = true;
    // Pictures are read from the back buffer, whose content is undefined after the swap, so they
    // come first. Only this one affects the return value.
    if (!screenshotPath.empty()) ok = WriteScreenshot(screenshotPath);
    // Captures asked together with a new size show the next frame, drawn at that size.
    if (!ScreenCapture::ResolutionPending())
        for (const auto& path : ScreenCapture::TakeScreenCaptures()) WriteScreenshot(path.string());
    SDL_GL_SwapWindow(_window);
    if (auto resolution = ScreenCapture::TakeResolution()) {
        // A desktop window keeps its mode: the size changes, the display does not.
        SDL_SetWindowSize(_window, resolution->size.x, resolution->size.y);
    }
    // Frames on real time keep to the game's frame-rate target.
    if (_fixedSeconds <= 0.0) {
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        // SDL_Delay takes whole milliseconds and the cast drops the fraction: a wait of 0.0057 s
        // sleeps 5 ms.
        if (double wait = Application::FrameWait(spent); wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    return ok;
}

bool SdlBackend::WriteScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    if (w <= 0 || h <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL rows run bottom to top.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = static_cast<size_t>(w) * 4;
    // With 960 rows, picture row 0 is copied from GL row 959 and row 959 from GL row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + static_cast<long>(static_cast<size_t>(h - 1 - y) * row), row,
                    flipped.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    // The back buffer's alpha holds whatever drawing left there; forcing every fourth byte to 255
    // keeps the PNG from turning see-through.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("Screenshot {} could not be written", path);
        return false;
    }
    Log::Message("Screenshot written: {} ({}x{})", path, w, h);
    return true;
}

// Timer queries and ImGui's GL objects go while the context lives, the context goes before its
// window, and SDL last. Each handle or flag is cleared once dealt with, so the destructor may call
// this again after an explicit Close, and it also works after an Open that stopped halfway.
void SdlBackend::Close() {
    // The applier calls SDL, so it is removed before SDL shuts down.
    if (_window) ScreenSleep::SetApplier({});
    ScreenCapture::SetSupported(false);
    if (_audio) {
        Audio::UseSilent();
        _audio = false;
    }
    if (_gl) _gpuTimer.Release();
    if (_clock) {
        Engine::Clock::Set(nullptr);
        _clock.reset();
    }
    if (_imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        _imgui = false;
    }
    if (_gl) {
        SDL_GL_DeleteContext(_gl);
        _gl = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_Quit();
    }
}

}  // namespace Engine
