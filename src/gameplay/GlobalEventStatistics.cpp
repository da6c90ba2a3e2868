/*
 * Counts how often each event code is triggered and converts the counts to and from a save record.
 * Initialize clears the counts, subscribes to the event tracker and raises the load request last,
 * since clearing after a load would wipe the restored counts.
 */
#include "gameplay/GlobalEventStatistics.h"

#include "engine/core/Log.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/GameplayEventTracker.h"

namespace TQ::Gameplay {

int GlobalEventStatistics::Count(const std::string& code) {
    // Uses find because operator[] would add a zero entry for an unknown code, which would then be
    // saved.
    auto it = _statistics.find(code);
    return it == _statistics.end() ? 0 : it->second;
}

void GlobalEventStatistics::Initialize(EntitySystem& system) {
    _statistics = Statistics{};
    Controllers::GameplayEventTracker* bus = nullptr;
    if (system.Systems() && SystemHandlerExtension::TryGetEntitySystemComponent(*system.Systems(), bus) && bus)
        bus->OnEventTriggered += [this](const std::string& code, const Base::EventArgs& args) { EventTriggered(code, args); };
    OnLoadRequest.Invoke(*this);
}

void GlobalEventStatistics::EventTriggered(const std::string& code, const Base::EventArgs&) {
    // A new code starts at 0, so its first event gives 1. Listeners of OnDataChanged already see
    // the raised count.
    int count = ++_statistics[code];
    OnDataChanged.Invoke(*this);
    if (_debug) Engine::Log::Message("{} : {}", code, count);
}

void GlobalEventStatistics::Load(const SaveLoad::SaveData& data) {
    if (data.Data.Tag() != Engine::SaveTag::Record) return;
    Engine::Json json = data.Data.AsJson();
    if (!json.is_object()) return;
    // Filled aside so that loading is all or nothing: {"a": 1, "b": "x"} leaves the current counts
    // untouched.
    Statistics loaded;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().is_number_integer()) return;
        loaded[it.key()] = it.value().get<int>();
    }
    _statistics = std::move(loaded);
}

SaveLoad::SaveData GlobalEventStatistics::GetData() {
    return SaveLoad::SaveData(SaveKey, Engine::SaveValue::Record(Engine::Json(_statistics), "map<string,int>"), 0);
}

void GlobalEventStatistics::Reflect(Engine::TypeBuilder<GlobalEventStatistics>& t) { t.Field("_debug", &GlobalEventStatistics::_debug); }

}  // namespace TQ::Gameplay

ENGINE_TYPE(TQ::Gameplay::GlobalEventStatistics, "TQ.Gameplay.GlobalEventStatistics", IEntityComponentInit);
