#pragma once
// Checks a generated planet from its files alone: keys, meshes at every detail level,
// middle positions, shared borders, palette, flags, names and the country lists.
#include <filesystem>
#include <string>
#include <vector>

namespace MapGen {

struct ContentReport {
    std::vector<std::string> errors;
    std::vector<std::string> countryLines;  // "DE 16" per country, in data order
    std::vector<std::string> figures;       // measured lines (capital picks)
    int countries = 0;
    int regions = 0;

    bool Passed() const { return errors.empty(); }
    std::string Text() const;
};

class ContentCheck {
public:
    static constexpr int MinRegions = 1100;
    static constexpr int MaxRegions = 1450;

    // assets: the assets folder; planet: the folder name under Planets/.
    static ContentReport Run(const std::filesystem::path& assets, const std::string& planet = "Earth",
                             const std::vector<std::string>& locales = {"en", "de", "fr", "es", "ru"});
};

}  // namespace MapGen
