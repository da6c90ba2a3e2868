/*
 * Holds granted ids in memory and mirrors them to the save store as one JSON array of strings. The
 * constructor loads the array, Contains searches it, and Add rewrites it whole. Flush must follow
 * Add before a grant counts as kept.
 */
#include "services/InApps/GrantLedger.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/SaveSystem/SaveManager.h"

namespace Vostrand::InApps {

GrantLedger::GrantLedger(Game::SaveSystem::Core::SaveManager& saves) : _saves(saves) {
    _saves.KeepOnReset<std::string>(SaveKey);
    auto text = _saves.Load<std::string>(SaveKey, "[]");
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    auto list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        Engine::Log::Error("The purchase grant ledger is damaged");
        return;
    }
    for (const auto& id : list)
        if (id.is_string()) _ids.push_back(id.get<std::string>());
}

bool GrantLedger::Contains(const std::string& id) const { return std::find(_ids.begin(), _ids.end(), id) != _ids.end(); }

// With "store:1" held, adding "store:2" saves ["store:1","store:2"]; adding "store:1" again saves
// nothing.
void GrantLedger::Add(const std::string& id) {
    if (Contains(id)) return;
    _ids.push_back(id);
    _saves.Save<std::string>(SaveKey, nlohmann::json(_ids).dump());
}

void GrantLedger::Flush() { _saves.SaveCacheToDisk(); }

}  // namespace Vostrand::InApps
