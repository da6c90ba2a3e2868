/*
 * Looks up balance curves by id and evaluates them, with the groups read from JSON. GetValue loads
 * the asset, asks GetEntry for the curve and passes x to its progression. GetEntry remembers where
 * it found an id, so repeated requests skip the scan.
 */
#include "framework/Economy/Base/BalanceMaster.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Base {

ENGINE_TYPE(BalanceMaster, "TQ.Gameplay.Base.BalanceMaster");

void BalanceMaster::Reflect(Engine::TypeBuilder<BalanceMaster>& t) { t.Field("entryGroups", &BalanceMaster::entryGroups); }

// Absent keys take defaults, so an entry without an id gets an empty one and a default
// progression.
void from_json(const nlohmann::json& j, BalanceEntry& e) {
    e.id = j.value("id", std::string());
    e.progression = j.value("progression", Base::Progression());
}

void to_json(nlohmann::json& j, const BalanceEntry& e) { j = nlohmann::json{{"id", e.id}, {"progression", e.progression}}; }

void from_json(const nlohmann::json& j, BalanceEntryGroup& g) {
    g.name = j.value("name", std::string());
    g.entries = j.value("entries", std::vector<BalanceEntry>());
}

void to_json(nlohmann::json& j, const BalanceEntryGroup& g) {
    j = nlohmann::json{{"name", g.name}, {"entries", g.entries}};
}

std::shared_ptr<BalanceMaster> BalanceMaster::Instance() { return Engine::Assets::Load<BalanceMaster>(kResourcePath); }

const BalanceEntry* BalanceMaster::GetEntry(std::string_view id) const {
    // The stored indices are used unchecked, so entryGroups must keep its content and order once
    // an id has been looked up.
    if (auto it = hash.find(id); it != hash.end()) return &entryGroups[it->second.first].Entries()[it->second.second];
    for (size_t g = 0; g < entryGroups.size(); ++g) {
        const auto& entries = entryGroups[g].Entries();
        for (size_t e = 0; e < entries.size(); ++e) {
            if (entries[e].ID() == id) {
                // Only hits are remembered; an unknown id scans all groups again on the next
                // request.
                hash.emplace(std::string(id), std::make_pair(g, e));
                return &entries[e];
            }
        }
    }
    return nullptr;
}

// The shared pointer is held until the return, which keeps the asset alive while entry points into
// it.
float BalanceMaster::GetValue(std::string_view id, float x) {
    // Prices and incomes multiply by this: a neutral 1 keeps the game running on bad data.
    auto master = Instance();
    if (!master) {
        Engine::Log::Error("Balance file is not found!");
        return 1;
    }
    const BalanceEntry* entry = master->GetEntry(id);
    if (!entry) {
        Engine::Log::Error("Entry with id {} is not found!", id);
        return 1;
    }
    return entry->Progression().GetValue(x);
}

}  // namespace TQ::Gameplay::Base
