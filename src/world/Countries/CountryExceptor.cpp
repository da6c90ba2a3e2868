#include "world/Countries/CountryExceptor.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace {
struct Lists {
    bool loaded = false;
    std::shared_ptr<CountryBlacklist> black;
    std::shared_ptr<CountryVoidList> voids;
};
Lists& State() {
    static Lists lists;
    return lists;
}
}  // namespace

const std::string& CountryBlacklist::Get(int index) const {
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

void CountryExceptor::Load() {
    auto& s = State();
    if (s.loaded) return;
    s.loaded = true;
    if (!s.black) {
        auto all = Engine::Assets::LoadAll<CountryBlacklist>(Folder);
        if (!all.empty()) s.black = all.front();
    }
    if (!s.voids) {
        auto all = Engine::Assets::LoadAll<CountryVoidList>(Folder);
        if (!all.empty()) s.voids = all.front();
    }
}

bool CountryExceptor::IsBlacklisted(const ICountry& country) {
    Load();
    auto& s = State();
    return s.black && s.black->Contains(country.Key());
}

bool CountryExceptor::IsBlacklistedByName(const std::string& countryName) {
    Load();
    auto& s = State();
    if (!s.black) return false;
    Engine::Log::Message("Blacklist: {}", fmt::join(s.black->Identifiers(), ", "));
    return s.black->Contains(countryName);
}

bool CountryExceptor::IsVoidlisted(const ICountry& country) { return IsVoidlistedByName(country.Key()); }

bool CountryExceptor::IsVoidlistedByName(const std::string& countryName) {
    Load();
    auto& s = State();
    return s.voids && s.voids->Contains(countryName);
}

std::string CountryExceptor::GetUndefinedCountry() {
    Load();
    auto& s = State();
    return s.black ? s.black->Get(0) : std::string();
}

void CountryExceptor::SetLists(std::shared_ptr<CountryBlacklist> blackList, std::shared_ptr<CountryVoidList> voidList) {
    auto& s = State();
    s.black = std::move(blackList);
    s.voids = std::move(voidList);
    s.loaded = true;
}

void CountryExceptor::Reset() { State() = Lists{}; }

ENGINE_TYPE(CountryBlacklist, "CountryBlacklist");
ENGINE_TYPE(CountryVoidList, "CountryVoidList");
