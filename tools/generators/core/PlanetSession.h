#pragma once
// A planet loaded headless through the game's own loader, with colliders on its border
// objects, for the generators and the content checks. The importer's UpdateCountries
// writes the live regions' armies, power and buildings back into the country data.
#include <memory>
#include <string>

#include "engine/scene/Runtime.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetSystem.h"

namespace Generators {

class AuthoringMeshImporter : public TQ::Gameplay::Planet::MeshImporterComponent {
public:
    // The authoring form of the loader's hook: rewrites "Planets/<name>/LOD0/CountriesData".
    void UpdateCountries(TQ::Gameplay::Planet::PlanetSystem& planet);
};

class PlanetSession {
public:
    // withHandler also starts the country handler (and the country lists it reads).
    explicit PlanetSession(const std::string& planetName, bool withHandler = false);
    ~PlanetSession();

    TQ::Gameplay::Planet::PlanetSystem& Planet() const { return *_planet; }
    AuthoringMeshImporter& Importer() const { return *_importer; }
    TQ::Gameplay::Planet::CountryHandler* Handler() const { return _handler; }
    bool Loaded() const { return _planet && _planet->Initialized; }

private:
    Engine::Runtime _runtime;
    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* _planet = nullptr;
    std::shared_ptr<AuthoringMeshImporter> _importer;
    TQ::Gameplay::Planet::CountryHandler* _handler = nullptr;
};

}  // namespace Generators
