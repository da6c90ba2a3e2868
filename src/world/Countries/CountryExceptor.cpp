/*
 * Answers whether a country is on the blacklist or the void list, by exact match against the
 * list's identifiers. The lists are loaded on the first question and kept; SetLists replaces them
 * and stops that loading. An absent list has no members, so its checks answer false.
 */
#include "world/Countries/CountryExceptor.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

const std::string& CountryBlacklist::Get(int index) const {
    // The result is a reference, so the empty answer for an index out of range needs an object
    // that outlives the call.
    static const std::string none;
    return index >= 0 && size_t(index) < _countryIdentifiers.size() ? _countryIdentifiers[index] : none;
}

bool CountryBlacklist::Contains(const std::string& identifier) const {
    return std::find(_countryIdentifiers.begin(), _countryIdentifiers.end(), identifier) != _countryIdentifiers.end();
}

void CountryBlacklist::Reflect(Engine::TypeBuilder<CountryBlacklist>& t) {
    t.Field("_countryIdentifiers", &CountryBlacklist::_countryIdentifiers);
}

bool CountryVoidList::Contains(const std::string& identifier) const {
    return std::find(_countryIdentifiers.begin(), _countryIdentifiers.end(), identifier) != _countryIdentifiers.end();
}

void CountryVoidList::Reflect(Engine::TypeBuilder<CountryVoidList>& t) {
    t.Field("_countryIdentifiers", &CountryVoidList::_countryIdentifiers);
}

void CountryExceptor::Load() const {
    if (_loaded) return;
    // Set first, so a missing asset is looked up once and not on each query.
    _loaded = true;
    if (!_black) {
        auto all = Engine::Assets::LoadAll<CountryBlacklist>(Folder);
        if (!all.empty()) _black = all.front();
    }
    if (!_voids) {
        auto all = Engine::Assets::LoadAll<CountryVoidList>(Folder);
        if (!all.empty()) _voids = all.front();
    }
}

bool CountryExceptor::IsBlacklisted(const ICountry& country) const {
    Load();
    return _black && _black->Contains(country.Key());
}

bool CountryExceptor::IsBlacklistedByName(const std::string& countryName) const {
    Load();
    if (!_black) return false;
    Engine::Log::Message("Blacklist: {}", fmt::join(_black->Identifiers(), ", "));
    return _black->Contains(countryName);
}

bool CountryExceptor::IsVoidlisted(const ICountry& country) const { return IsVoidlistedByName(country.Key()); }

// IsVoidlisted passes a key here, so the argument is matched as a key despite its name.
bool CountryExceptor::IsVoidlistedByName(const std::string& countryName) const {
    Load();
    return _voids && _voids->Contains(countryName);
}

std::string CountryExceptor::GetUndefinedCountry() const {
    Load();
    // The result is also empty when the blacklist exists but has no entries.
    return _black ? _black->Get(0) : std::string();
}

void CountryExceptor::SetLists(std::shared_ptr<CountryBlacklist> blackList, std::shared_ptr<CountryVoidList> voidList) {
    _black = std::move(blackList);
    _voids = std::move(voidList);
    // Makes null lists final too: Load won't fill them from the assets.
    _loaded = true;
}

ENGINE_TYPE(CountryBlacklist, "CountryBlacklist");
ENGINE_TYPE(CountryVoidList, "CountryVoidList");
