/*
 * Loads a planet without the game around it and can write its changed regions back. The session
 * builds a runtime with a system handler and a planet, attaches the loader and mesh factory, and
 * initializes them; the importer then serves for saving.
 */
#include "PlanetSession.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "presentation/Planet/PlanetMeshFactory.h"
#include "world/Generation/CountriesDataWriter.h"

namespace Generators {

using namespace TQ::Gameplay::Planet;

// The old text is read in full before the output stream opens, because opening it empties that
// same file.
void AuthoringMeshImporter::UpdateCountries(PlanetSystem& planet) {
    const std::string resource = std::string(PATH) + PlanetName() + "/LOD0/CountriesData";
    auto file = Engine::Assets::Resolve(resource);
    auto text = Engine::Assets::ReadText(resource);
    if (!file || !text) throw std::runtime_error("No country data at " + resource);
    std::string out = CountriesDataWriter::Write(*text, planet.Regions);
    std::ofstream(*file, std::ios::binary) << out;
}

// The importer needs its planet name and physics flag, and the planet its components, before
// Initialize runs. Without withHandler, Handler() stays null.
PlanetSession::PlanetSession(const std::string& planetName, bool withHandler) {
    auto* systemsObject = _runtime.CreateObject("Systems");
    _systems = systemsObject->AddComponent<SystemHandler>();
    auto* planetObject = _runtime.CreateObject("Planet");
    _planet = planetObject->AddComponent<PlanetSystem>();
    _importer = std::make_shared<AuthoringMeshImporter>();
    _importer->SetPlanetName(planetName);
    _importer->SetCreatePhysics(true);
    _planet->Add(_importer);
    _planet->Add(std::make_shared<PlanetMeshFactory>());
    if (withHandler) {
        _handler = _planet->Add(std::make_shared<CountryHandler>());
    }
    _systems->AddSystem(systemsObject);
    _systems->AddSystem(planetObject);
    _planet->Initialize(*_systems);
}

PlanetSession::~PlanetSession() = default;

}  // namespace Generators
