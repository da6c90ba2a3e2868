/*
 * Stores the authored countries, filled from JSON through the reflection hook or by SetCountries.
 * Countries copies each one on the way out, while Regions hands out the stored pointers, so a
 * write through one of those changes the authored data.
 */
#include "world/Countries/CountryHolder.h"

#include "engine/core/TypeReflection.h"

std::vector<std::shared_ptr<ICountry>> CountryHolder::Countries() const {
    std::vector<std::shared_ptr<ICountry>> out;
    out.reserve(_countries.size());
    for (const auto& c : _countries) out.push_back(Country::CopyFrom(*c));
    return out;
}

std::vector<std::shared_ptr<IRegion>> CountryHolder::Regions() const {
    std::vector<std::shared_ptr<IRegion>> out;
    for (const auto& c : _countries)
        for (const auto& r : c->Regions()) out.push_back(r);
    return out;
}

void CountryHolder::SetCountries(const std::vector<std::shared_ptr<Country>>& countries) {
    _countries.clear();
    for (const auto& c : countries) {
        auto copy = Country::CopyFrom(*c);
        if (copy->Name() == "UNDEFINED") copy->UpdateValues(copy->Name(), copy->Name(), copy->LoadFlag());
        _countries.push_back(copy);
    }
}

void CountryHolder::Reflect(Engine::TypeBuilder<CountryHolder>& t) {
    t.Custom([](CountryHolder& holder, const Engine::Json& j) {
        auto it = j.find("_countries");
        // A missing or non-array member returns before the clear, so the current list survives; an
        // empty array empties it.
        if (it == j.end() || !it->is_array()) return;
        holder._countries.clear();
        for (const auto& c : *it) holder._countries.push_back(Country::FromJson(c));
    });
}

ENGINE_TYPE(CountryHolder, "CountryHolder");
