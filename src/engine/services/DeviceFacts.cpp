/*
 * Makes and caches the installation's random id. DeviceId tries the cached value, then the stored
 * file, then a new id it writes out; a change of data directory generation starts that search
 * again.
 */
#include "engine/services/DeviceFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"

namespace Engine {
namespace {

// Uppercase digits are refused because NewId writes lowercase; a text that fails is replaced by a
// new id.
bool IsDeviceId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string NewId() {
    std::random_device source;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Each word gives eight digits, lowest four bits first: 0x1234abcd becomes "dcba4321".
        std::uint32_t word = source();
        for (int k = 0; k < 8; ++k) id += kHex[(word >> (4 * k)) & 15];
    }
    return id;
}

}  // namespace

std::string DeviceFacts::DeviceId() {
    static unsigned generation = 0;
    static std::string cached;
    if (generation == DataDirectory::Generation() && !cached.empty()) return cached;
    generation = DataDirectory::Generation();
    const auto path = DataDirectory::Get() / DeviceIdFile;
    std::string stored;
    {
        std::ifstream in(path);
        std::getline(in, stored);
    }
    if (IsDeviceId(stored)) {
        ::chmod(path.c_str(), 0600);
        return cached = stored;
    }
    // Cached before the write, so a failed write still leaves one id for the whole run.
    cached = NewId();
    if (DataDirectory::Ensure()) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && ::write(fd, cached.data(), cached.size()) == ssize_t(cached.size());
        if (fd >= 0) ::close(fd);
        if (!ok) Log::Warning("The device id could not be stored; this run uses a new one");
    }
    return cached;
}


}  // namespace Engine
