/*
 * Loads code and message pairs from the asset's JSON and answers look-ups by a scan in list order,
 * so of two entries with the same code the earlier one wins.
 */
#include "gameplay/Controllers/Log/LogData.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

std::optional<std::string> LogData::GetMessageByKey(const std::string& code) const {
    for (const auto& e : _logs)
        if (e.EventKey == code) return e.Message;
    return std::nullopt;
}

void LogData::Reflect(Engine::TypeBuilder<LogData>& t) {
    t.Custom([](LogData& d, const Engine::Json& fields) {
        auto it = fields.find("_logs");
        if (it == fields.end()) return;
        if (!it->is_array()) {
            Engine::Log::Error("LogData: _logs must be a list");
            return;
        }
        // Cleared only once the field is known to be a list, so a missing or malformed one leaves
        // the earlier entries in place.
        d._logs.clear();
        for (const auto& e : *it) {
            // An absent field reads as a null Json, which fails is_string.
            if (!e.is_object() || !e.value("EventKey", Engine::Json()).is_string() || !e.value("Message", Engine::Json()).is_string()) {
                Engine::Log::Error("LogData: skipped the entry {}", e.dump());
                continue;
            }
            d._logs.push_back({e["EventKey"].get<std::string>(), e["Message"].get<std::string>()});
        }
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::LogData, "TQ.Gameplay.Controllers.LogData");
