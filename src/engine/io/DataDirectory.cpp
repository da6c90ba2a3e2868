/*
 * Holds the process-wide data folder and checks that it can be used. The folder is worked out from
 * the environment on first access and stays until it is set again, which also raises a counter
 * that holders of cached contents can compare. Creating the folder and probing it for writes are
 * separate steps, and the probe needs the folder to exist.
 */
#include "engine/io/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/StorageHealth.h"

namespace Engine {
namespace {
struct State {
    std::filesystem::path directory = DataDirectory::Default();
    // Starts at 1, so a caller whose remembered value is 0 sees a difference at its first
    // comparison.
    unsigned generation = 1;
};
State& Current() {
    static State state;
    return state;
}
}  // namespace

std::filesystem::path DataDirectory::Default() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "orbconquest";
    // An empty HOME counts as unset. With HOME=/home/user the result is
    // /home/user/.local/share/orbconquest.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "orbconquest";
    return std::filesystem::current_path() / "orbconquest";
}

const std::filesystem::path& DataDirectory::Get() { return Current().directory; }

void DataDirectory::Set(std::filesystem::path directory) {
    auto& s = Current();
    s.directory = std::move(directory);
    // Counts even when the same folder is set again.
    ++s.generation;
}

unsigned DataDirectory::Generation() { return Current().generation; }

bool DataDirectory::Ensure() {
    std::error_code ec;
    std::filesystem::create_directories(Get(), ec);
    // The error code decides, because create_directories also returns false when the folder
    // already exists.
    if (ec) {
        Log::Error("Data directory {} could not be created: {}", Get().string(), ec.message());
        return false;
    }
    return true;
}

bool DataDirectory::CheckWritable() {
    // The process id keeps two running instances from using the same probe file.
    const auto probe = Get() / (".write-check-" + std::to_string(::getpid()));
    std::string error;
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
    } else {
        const char byte = '\n';
        // The sync matters because some write errors only show up when the data is flushed.
        if (::write(fd, &byte, 1) != 1 || ::fsync(fd) != 0) error = std::strerror(errno);
        // The descriptor is closed in either case, but an earlier error is kept as the reason.
        if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
        ::unlink(probe.c_str());
    }
    if (error.empty()) return true;
    StorageHealth::ReportFailure("the data directory " + Get().string() + " takes no writes (" + error + ")");
    return false;
}

}  // namespace Engine
