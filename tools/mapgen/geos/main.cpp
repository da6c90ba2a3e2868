// mapgen: regenerates assets/Planets/Earth and the planet picture from the fetched inputs.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "ContentCheck.h"
#include "Generator.h"
#include "MapRender.h"

namespace {

void Usage() {
    std::puts(
        "usage: mapgen [--inputs DIR] [--out REPO_ROOT] [--policy FILE] [--no-flags]\n"
        "       mapgen --check [--out REPO_ROOT]     check the planet under REPO_ROOT/assets\n"
        "       mapgen --render [--out REPO_ROOT]    redraw REPO_ROOT/docs/planet-earth.png\n"
        "Defaults: inputs = build-mapgen/mapgen-inputs, out = the source tree.");
}

}  // namespace

// Exits with 0 when the content check passes, 1 when it fails or an exception is caught, and 2 on
// a usage error.
int main(int argc, char** argv) {
    const std::filesystem::path source = ORB_MAPGEN_SOURCE;
    MapGen::GeneratorOptions options;
    options.out = source.parent_path().parent_path();
    // Fixed before the arguments are read, so a later --out moves the output but leaves the
    // default inputs and policy under the source tree.
    options.inputs = options.out / "build-mapgen" / "mapgen-inputs";
    options.policy = source / "policy.json";
    bool check = false, render = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances i past the value, so the loop does not read it as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--inputs") options.inputs = value();
        else if (arg == "--out") options.out = value();
        else if (arg == "--policy") options.policy = value();
        else if (arg == "--no-flags") options.flags = false;
        else if (arg == "--check") check = true;
        else if (arg == "--render") render = true;
        else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    try {
        const auto assets = options.out / "assets";
        // A plain run generates, renders and checks; --render skips generating, and --check skips
        // both. If both switches are given, --check wins and nothing is drawn.
        if (!check && !render) MapGen::Generator(options).Run();
        if (!check) MapGen::MapRender::RenderFile(assets, options.out / "docs" / "planet-earth.png");
        // Runs in all modes, so freshly generated content is checked as well.
        const auto report = MapGen::ContentCheck::Run(assets);
        std::fputs(report.Text().c_str(), stdout);
        return report.Passed() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mapgen: %s\n", e.what());
        return 1;
    }
}
