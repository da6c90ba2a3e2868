#pragma once
// The two country lists that take countries out of ordinary play, loaded once from the
// resource folder "CountrySettings". Entries are country names or keys; entry 0 of the
// blacklist is the key of the placeholder country holding ownerless regions.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "world/Countries/ICountry.h"

class CountryBlacklist : public Engine::Object {
public:
    // "" when the index is out of range.
    const std::string& Get(int index) const;
    bool Contains(const std::string& identifier) const;
    const std::vector<std::string>& Identifiers() const { return _countryIdentifiers; }
    void SetIdentifiers(std::vector<std::string> ids) { _countryIdentifiers = std::move(ids); }
    static void Reflect(Engine::TypeBuilder<CountryBlacklist>& t);

private:
    std::vector<std::string> _countryIdentifiers;
};

class CountryVoidList : public Engine::Object {
public:
    bool Contains(const std::string& identifier) const;
    void SetIdentifiers(std::vector<std::string> ids) { _countryIdentifiers = std::move(ids); }
    static void Reflect(Engine::TypeBuilder<CountryVoidList>& t);

private:
    std::vector<std::string> _countryIdentifiers;
};

// The planet holds one (PlanetSystem::Exceptor); its lists are read on first use.
class CountryExceptor {
public:
    static constexpr const char* Folder = "CountrySettings";

    // The lists match a country by its key, never by its display name: a player may
    // rename a country to any text, a key cannot be chosen.
    bool IsBlacklisted(const ICountry& country) const;
    // Writes the list to the debug log first. Callers pass keys.
    bool IsBlacklistedByName(const std::string& countryName) const;
    bool IsVoidlisted(const ICountry& country) const;
    bool IsVoidlistedByName(const std::string& countryName) const;
    // The placeholder country's key; "" when there is no blacklist.
    std::string GetUndefinedCountry() const;

    // Lists given instead of the folder's (tests).
    void SetLists(std::shared_ptr<CountryBlacklist> blackList, std::shared_ptr<CountryVoidList> voidList);

private:
    void Load() const;

    // Read from the folder on first use; reading does not change the answers.
    mutable bool _loaded = false;
    mutable std::shared_ptr<CountryBlacklist> _black;
    mutable std::shared_ptr<CountryVoidList> _voids;
};
