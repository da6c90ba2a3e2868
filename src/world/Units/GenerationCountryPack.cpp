/*
 * Converts country cosmetics to and from JSON and exposes the pack's list to reflection. Both
 * directions use the same five field names, so a renamed field must change in both.
 */
#include "world/Units/GenerationCountryPack.h"

#include "engine/core/TypeReflection.h"
#include "world/Countries/JsonMath.h"

void from_json(const Engine::Json& j, GenerationCountry& c) {
    c.Name = j.value("Name", std::string());
    c.Flag = j.value("Flag", std::string());
    // A missing colour or hat leaves the member as it was, white for a fresh entry, whereas
    // missing strings become empty.
    if (auto it = j.find("CountryColor"); it != j.end()) c.CountryColor = WorldJson::Color(*it);
    c.FaceMaterial = j.value("FaceMaterial", std::string());
    if (auto it = j.find("HatPrefab"); it != j.end()) it->get_to(c.HatPrefab);
}

void to_json(Engine::Json& j, const GenerationCountry& c) {
    j = Engine::Json{{"Name", c.Name}, {"Flag", c.Flag}, {"CountryColor", WorldJson::FromColor(c.CountryColor)}, {"FaceMaterial", c.FaceMaterial},
                     {"HatPrefab", c.HatPrefab}};
}

void GenerationCountryPack::Reflect(Engine::TypeBuilder<GenerationCountryPack>& t) {
    t.Field("Countries", &GenerationCountryPack::Countries);
}

ENGINE_TYPE(GenerationCountryPack, "GenerationCountryPack");
