/*
 * Turns command-line arguments into an AppOptions value. Parse walks the arguments once, splits
 * off an inline "=value", matches the flag and checks its value with the helpers above it.
 * Failures are not thrown but written as a sentence into the error field, and the walk goes on
 * only while Ok() holds. An option's value is stored only after it has passed its check.
 */
#include "engine/app/AppOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Engine {
namespace {
// The whole text must be the number: "12x" stops early and fails, as do a leading space or plus
// sign, a value too large for T, and a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    // stod throws when there is no number or it is out of range, which becomes a plain false here.
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        // stod stops quietly at trailing text and accepts "inf" and "nan", so both are ruled out
        // here.
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// What the user typed, quoted and cut to EchoLimit characters (never inside a UTF-8
// sequence), control characters shown as '?'.
std::string Echo(const std::string& text) {
    std::string out;
    size_t i = 0;
    for (size_t chars = 0; i < text.size() && chars < AppOptions::EchoLimit; ++chars) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the sequence length: 0xC3 means 2 bytes, which are copied together
        // and count as one character. A stray continuation byte counts as 1.
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text would otherwise push i past it.
        len = std::min(len, text.size() - i);
        if (c < 0x80) out += std::isprint(c) ? static_cast<char>(c) : '?';
        else out.append(text, i, len);
        i += len;
    }
    if (i < text.size()) out += "...";
    return "\"" + out + "\"";
}

// Locale codes name a folder under assets/Localization, so only tag characters pass; screen
// names of the screenshot mode follow the same rule.
bool ValidLocale(const std::string& code) {
    // Neither '.' nor '/' gets through, so a code such as "../x" is refused and an accepted one
    // stays a single path element.
    if (code.empty() || code.size() > 16) return false;
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}
}  // namespace

AppOptions AppOptions::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is the program's name, not an option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size() && o.Ok(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". Arguments without
        // the leading "--" stay whole.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            // "--frames=" yields an empty value, not a missing one, so it fails its check without
            // using up the next argument.
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Moves i on when it takes the next argument, so a branch may call it only once. That
        // argument is taken as it stands, even if it begins with "--". An empty result means the
        // error is already set.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            o.error = flag + " needs a value";
            return std::nullopt;
        };
        auto noValue = [&] {
            if (inlineValue) o.error = flag + " takes no value";
        };

        if (flag == "--help" || flag == "-h") {
            noValue();
            o.help = true;
        } else if (flag == "--headless") {
            noValue();
            o.headless = true;
        } else if (flag == "--frames") {
            auto v = value();
            long n = 0;
            if (v && (!ParseNumber(*v, n) || n < 1)) o.error = "--frames needs a whole number of at least 1, got " + Echo(*v);
            else if (v) o.frames = n;
        } else if (flag == "--dt") {
            auto v = value();
            double d = 0;
            if (v && (!ParseDouble(*v, d) || d <= 0.0 || d > 10.0)) o.error = "--dt needs seconds above 0 and at most 10, got " + Echo(*v);
            else if (v) {
                o.dt = d;
                // Records that the step was given explicitly, which the value of dt alone cannot
                // show.
                o.fixedDt = true;
            }
        } else if (flag == "--data-dir") {
            auto v = value();
            if (v && v->empty()) o.error = "--data-dir needs a directory";
            else if (v) o.dataDir = *v;
        } else if (flag == "--seed") {
            auto v = value();
            std::uint64_t s = 0;
            if (v && !ParseNumber(*v, s)) o.error = "--seed needs a whole number, got " + Echo(*v);
            else if (v) o.seed = s;
        } else if (flag == "--locale") {
            auto v = value();
            if (v && !ValidLocale(*v)) o.error = "--locale needs a code such as en or pt-BR, got " + Echo(*v);
            else if (v) o.locale = *v;
        } else if (flag == "--screenshot") {
            auto v = value();
            if (v && v->empty()) o.error = "--screenshot needs a file name";
            else if (v) o.screenshot = *v;
        } else if (flag == "--screenshot-mode") {
            auto v = value();
            if (v && !ValidLocale(*v)) o.error = "--screenshot-mode needs a screen name such as hud, got " + Echo(*v);
            else if (v) o.screenshotMode = *v;
        } else if (flag == "--window-size") {
            auto v = value();
            auto x = v ? v->find('x') : std::string::npos;
            int w = 0, h = 0;
            // The npos test must come first, because x + 1 would wrap to 0. "540x960" splits at 3
            // into 540 and 960, while "64x64x2" fails as its second part is "64x2".
            if (v && (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) || w < 64 ||
                      h < 64 || w > 8192 || h > 8192))
                o.error = "--window-size needs WIDTHxHEIGHT in pixels (64 to 8192), got " + Echo(*v);
            else if (v) o.windowSize = {w, h};
        } else if (flag == "--show-fps") {
            noValue();
            o.showFps = true;
        } else {
            // Echoes the original argument, including any "=value" already cut from flag.
            o.error = "unknown argument " + Echo(args[i]);
        }
    }
    return o;
}

// The flags and defaults here are plain text, so a change in Parse or in a default has to be
// repeated by hand.
std::string AppOptions::Usage() {
    return "Usage: orbconquest [options]\n"
           "  --help              show this text\n"
           "  --headless          run without a window (no display needed)\n"
           "  --frames N          run N frames, then quit\n"
           "  --dt SECONDS        length of one frame (default 0.016667 headless); in the window a\n"
           "                      fixed frame time in place of the real one\n"
           "  --data-dir DIR      keep saves and settings in DIR (default $XDG_DATA_HOME/orbconquest,\n"
           "                      or ~/.local/share/orbconquest)\n"
           "  --seed N            seed of the random generator\n"
           "  --locale CODE       language of the texts, for example en\n"
           "  --screenshot FILE   write the window as PNG after the last frame (--frames, default 1)\n"
           "  --show-fps          show the frame-time overlay (F3 in the window switches it)\n"
           "  --window-size WxH   size of the window in pixels, default 540x960\n"
           "  --screenshot-mode SCREEN\n"
           "                      fill the screens of SCREEN with fixed values once the game has\n"
           "                      started (developer switch; an unknown SCREEN lists the known ones)\n";
}

}  // namespace Engine
