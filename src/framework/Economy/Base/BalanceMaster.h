#pragma once
// The named balance curves of the game, from the asset "Balance/BalanceMaster".
// Ids are unique by first occurrence: groups are searched in order and the first
// entry with the id wins; later duplicates are never reached.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Base/Progression.h"

namespace TQ::Gameplay::Base {

class BalanceEntry {
public:
    const std::string& ID() const { return id; }
    const Base::Progression& Progression() const { return progression; }

    friend void from_json(const nlohmann::json& j, BalanceEntry& e);
    friend void to_json(nlohmann::json& j, const BalanceEntry& e);

private:
    std::string id;
    Base::Progression progression;
};

class BalanceEntryGroup {
public:
    const std::string& Name() const { return name; }
    const std::vector<BalanceEntry>& Entries() const { return entries; }

    friend void from_json(const nlohmann::json& j, BalanceEntryGroup& g);
    friend void to_json(nlohmann::json& j, const BalanceEntryGroup& g);

private:
    std::string name;  // a heading for authors
    std::vector<BalanceEntry> entries;
};

class BalanceMaster : public Engine::Object {
public:
    static constexpr const char* kResourcePath = "Balance/BalanceMaster";

    // The curve `id` at x. Callers in play pass x = regions owned - start regions + 1.
    // A missing asset or id is logged and gives the neutral 1.
    static float GetValue(std::string_view id, float x);
    // The loaded asset, or null.
    static std::shared_ptr<BalanceMaster> Instance();

    const std::vector<BalanceEntryGroup>& EntryGroups() const { return entryGroups; }
    // The first entry with this id, or null.
    const BalanceEntry* GetEntry(std::string_view id) const;

    static void Reflect(Engine::TypeBuilder<BalanceMaster>& t);

private:
    std::vector<BalanceEntryGroup> entryGroups;
    // Found ids: (group index, entry index).
    mutable std::map<std::string, std::pair<size_t, size_t>, std::less<>> hash;
};

}  // namespace TQ::Gameplay::Base
