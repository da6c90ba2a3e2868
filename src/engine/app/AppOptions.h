#pragma once
// Command line of the game:
//   --help  --headless  --frames N  --dt SECONDS  --data-dir DIR  --seed N  --locale CODE
//   --screenshot FILE  --show-fps  --window-size WxH  --screenshot-mode SCREEN
// Values may follow as the next argument or after '=' (--frames=300).
// Parse never exits; it reports the first problem in `error`, which quotes at most
// EchoLimit characters of what was typed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct AppOptions {
    static constexpr size_t EchoLimit = 40;

    bool help = false;
    bool headless = false;
    std::optional<long> frames;           // stop after N frames (quit lifecycle runs)
    double dt = 1.0 / 60.0;               // frame length in seconds (headless; the window with fixedDt)
    bool fixedDt = false;                 // --dt given: the window runs on it too, not on real time
    std::optional<std::string> dataDir;   // in place of $XDG_DATA_HOME/orbconquest
    std::optional<std::uint64_t> seed;    // seeds Random::Global()
    std::string locale;                   // empty: the game's default
    std::optional<std::string> screenshot;  // PNG after the last frame (window only)
    bool showFps = false;                 // the window's frame-time overlay from the start
    std::string screenshotMode;           // screens filled with fixed values; empty: off
    std::array<int, 2> windowSize{540, 960};  // width, height of the window in pixels
    std::string error;                    // empty when the line was valid

    bool Ok() const { return error.empty(); }

    static AppOptions Parse(const std::vector<std::string>& args);  // without the program name
    static AppOptions Parse(int argc, char** argv);
    static std::string Usage();
};

}  // namespace Engine
