#pragma once
// Cosmetics that dress the capitals' orblings, by country key.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"

struct GenerationCountry {
    std::string Name;  // the key of the country it dresses
    std::string Flag;  // sprite references
    glm::vec4 CountryColor{1.0f};
    std::string FaceMaterial;
    Engine::TemplateRef HatPrefab;
};

void from_json(const Engine::Json& j, GenerationCountry& c);
void to_json(Engine::Json& j, const GenerationCountry& c);

class GenerationCountryPack : public Engine::Object {
public:
    std::vector<GenerationCountry> Countries;
    static void Reflect(Engine::TypeBuilder<GenerationCountryPack>& t);
};
