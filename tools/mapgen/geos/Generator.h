#pragma once
// The planet content generator: from the fetched map, flag and name packages to the
// committed planet under assets/.
#include <filesystem>
#include <string>

namespace MapGen {

struct GeneratorOptions {
    std::filesystem::path inputs;  // folder the fetch script filled
    std::filesystem::path policy;  // policy.json
    std::filesystem::path out;     // repository root: assets/ and docs/ are written below it
    bool flags = true;
};

class Generator {
public:
    explicit Generator(GeneratorOptions options) : _options(std::move(options)) {}
    // Throws on bad input; prints one progress line per stage.
    void Run();

private:
    GeneratorOptions _options;
};

}  // namespace MapGen
