// Authoring generators for the committed planet: paints the masks (--masks) and fills
// the country data with armies, army power and buildings, written back in place.
#include <cstdio>
#include <filesystem>
#include <string>

#include "GeneratorConfig.h"
#include "GeneratorRun.h"
#include "PlanetMasks.h"
#include "PlanetSession.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace {

// Prints the help to standard output and hands back exit code 2, which main returns as is, so a
// bad command line can be told from a failed run, which ends with 1.
int Usage() {
    std::puts(
        "usage: generators [--assets DIR] [--planet NAME] [--masks]\n"
        "  --assets DIR   asset root holding Planets/NAME and Balance (default: the source tree's)\n"
        "  --planet NAME  planet folder under Planets/ (default Earth)\n"
        "  --masks        paint the masks into Planets/NAME/Masks first\n"
        "Reads Planets/NAME/Masks/Generators.json and rewrites Planets/NAME/LOD0/CountriesData.json.");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = ORB_SOURCE_ASSETS;
    std::string planetName = "Earth";
    bool masks = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given as the last word has no value, fails the i + 1 < argc test and falls
        // through to Usage. The ++i steps over the value so that it is not read as an option
        // itself.
        if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (arg == "--planet" && i + 1 < argc) planetName = argv[++i];
        else if (arg == "--masks") masks = true;
        else return Usage();
    }
    try {
        Engine::Assets::SetRoot(assets);
        auto config = Generators::GeneratorConfig::Load(planetName);
        Generators::PlanetSession session(planetName);
        if (!session.Loaded()) {
            std::fprintf(stderr, "generators: planet %s did not load\n", planetName.c_str());
            return 1;
        }
        // Painting comes before the run, and the asset cache is emptied in between so that nothing
        // cached before the painting is served to Run.
        if (masks) {
            Generators::PlanetMasks::WriteAll(session.Planet(), config,
                                              assets / Generators::GeneratorConfig::MasksFolder(planetName));
            Engine::Assets::ClearCache();
            Engine::Log::Message("generators: masks written");
        }
        // Run works on the planet in memory, so UpdateCountries has to follow it. An exception
        // from Run skips that call, while masks already painted stay on disk.
        Generators::GeneratorRun::Run(session.Planet(), config, planetName);
        session.Importer().UpdateCountries(session.Planet());
        Engine::Log::Message("generators: country data written");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generators: %s\n", e.what());
        return 1;
    }
    return 0;
}
