/*
 * Starts the system's opener for addresses that pass IsAllowed and keeps the child's process id.
 * Poll has to be called now and then, since an ended child stays a zombie until it is collected.
 */
#include "engine/services/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only the text is lowered, so the prefix must be given in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool Browser::IsAllowed(std::string_view url) {
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    if (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://"))
        return url.size() > url.find("://") + 3;
    if (StartsWithNoCase(url, "file:///")) {
        // The part after the last slash must equal the file name exactly, case included.
        auto name = url.substr(url.rfind('/') + 1);
        return name == PrivacyNoteFile;
    }
    return false;
}

Browser::~Browser() {
    // Openers still running are left to finish; collect any that already ended.
    Poll();
}

bool Browser::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("The browser opens only web addresses and the privacy note; refused: {}", url.substr(0, 200));
        return false;
    }
    auto args = Arguments(url);
    // These pointers refer to the strings in args, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("xdg-open could not be started: {}", std::strerror(rc));
        return false;
    }
    _children.push_back(pid);
    return true;
}

void Browser::Poll() {
    _children.erase(std::remove_if(_children.begin(), _children.end(),
                                   [](int pid) {
                                       int status = 0;
                                       // 0 means still running; an ended child or an error takes
                                       // the id off the list.
                                       return waitpid(pid, &status, WNOHANG) != 0;
                                   }),
                    _children.end());
}

}  // namespace Engine
