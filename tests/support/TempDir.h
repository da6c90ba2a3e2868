/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#pragma once
// A fresh folder under /tmp for one test, removed with the object.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace TestSupport {

class TempDir {
public:
    explicit TempDir(const std::string& prefix) {
        // mkdtemp overwrites the six X in place, so the string must be writable and holds the real
        // path afterwards.
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for " + prefix);
        _path = pattern;
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace TestSupport
