#pragma once
// The authored world: a data asset holding every country with its regions. Play never
// touches it; readers get deep copies.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "world/Countries/Country.h"

class CountryHolder : public Engine::Object {
public:
    // New deep copies of every authored country, in authored order, at every call.
    std::vector<std::shared_ptr<ICountry>> Countries() const;
    // The authored regions of all countries in order (the authored objects, not copies).
    std::vector<std::shared_ptr<IRegion>> Regions() const;
    size_t CountryCount() const { return _countries.size(); }

    // Authoring: replaces the list by deep copies; a copy named "UNDEFINED" takes that name as its key.
    void SetCountries(const std::vector<std::shared_ptr<Country>>& countries);

    static void Reflect(Engine::TypeBuilder<CountryHolder>& t);

private:
    std::vector<std::shared_ptr<Country>> _countries;
};
