#pragma once
// The web browser: addresses go to Debian's xdg-open, started with an argument vector (no
// shell sees the address). Only http and https addresses and the game's privacy note as a
// file URL are opened. Started openers are reaped by Poll.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Browser {
public:
    static constexpr std::string_view PrivacyNoteFile = "PRIVACY.md";

    // http://, https:// (any case), or a file:// address of the privacy note; no spaces or
    // control characters.
    static bool IsAllowed(std::string_view url);
    // The argument vector handed to the opener.
    static std::vector<std::string> Arguments(const std::string& url) { return {"xdg-open", url}; }

    ~Browser();
    // Starts xdg-open; false when the address is refused or the program did not start.
    bool Open(const std::string& url);
    // Collects openers that ended.
    void Poll();

private:
    std::vector<int> _children;
};

}  // namespace Engine
