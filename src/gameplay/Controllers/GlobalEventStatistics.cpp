/*
 * Keeps a table of how often each code was raised on the gameplay event bus and carries it through
 * the save. Initialize empties the table, subscribes to the bus and then asks for a load; after
 * that each raised code adds one and announces the change. Load builds a complete new table before
 * it replaces the current one, and GetData writes the table out under the same key.
 */
#include "gameplay/Controllers/GlobalEventStatistics.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SMLogger.h"
#include "gameplay/Controllers/GameplayEventTracker.h"

namespace TQ::Gameplay {

int GlobalEventStatistics::Count(const std::string& code) const {
    // Looked up with find, so asking for a code never raised adds no zero entry to the table or
    // the save.
    auto it = _statistics.find(code);
    return it == _statistics.end() ? 0 : it->second;
}

void GlobalEventStatistics::Initialize(EntitySystem& system) {
    _statistics = Statistics{};
    Controllers::GameplayEventTracker* bus = nullptr;
    if (system.Systems() && SystemHandlerExtension::TryGetEntitySystemComponent(*system.Systems(), bus) && bus)
        bus->OnEventTriggered += [this](const std::string& code, const Base::EventArgs& args) { EventTriggered(code, args); };
    // Comes last: a Load run in answer to this request fills the table, which the reset above
    // would otherwise wipe.
    OnLoadRequest.Invoke(*this);
}

void GlobalEventStatistics::EventTriggered(const std::string& code, const Base::EventArgs&) {
    // A code seen for the first time starts from 0 and becomes 1. The count is raised before
    // OnDataChanged, so listeners read the new value.
    int count = ++_statistics[code];
    OnDataChanged.Invoke(*this);
    if (_debug) Engine::Log::Message("{} : {}", code, count);
}

void GlobalEventStatistics::Load(const SaveLoad::SaveData& data) {
    if (data.Data.IsNull()) return;
    if (data.Data.Tag() != Engine::SaveTag::Record) {
        Engine::Log::Error("Save record {} holds {} value, not event counts; the stored counts are not used", data.Key,
                           Game::SaveSystem::Core::SMLogger::WithArticle(data.Data.TypeName()));
        return;
    }
    Engine::Json json = data.Data.AsJson();
    if (!json.is_object()) {
        Engine::Log::Error("Save record {} is {}, not a table of event counts; the stored counts are not used", data.Key,
                           Game::SaveSystem::Core::SMLogger::WithArticle(json.type_name()));
        return;
    }
    // Filled apart from _statistics, so one bad entry rejects the whole record: with "nuke" at 2
    // and "player_fight" at 1.5, neither is taken over.
    Statistics loaded;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const auto& v = it.value();
        // The value is read as long long so that 3000000000 is refused here instead of being cut
        // down to an int.
        if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int>::min() ||
            v.get<long long>() > std::numeric_limits<int>::max()) {
            Engine::Log::Error("Save record {}: the count of \"{}\" holds {}; the stored counts are not used", data.Key, it.key(),
                               v.is_number_integer() ? "the out-of-range " + v.dump()
                                                     : Game::SaveSystem::Core::SMLogger::WithArticle(v.type_name()));
            return;
        }
        loaded[it.key()] = v.get<int>();
    }
    _statistics = std::move(loaded);
}

SaveLoad::SaveData GlobalEventStatistics::GetData() {
    // Written as a Record because Load turns away any other tag.
    return SaveLoad::SaveData(SaveKey, Engine::SaveValue::Record(Engine::Json(_statistics), "map<string,int>"), 0);
}

void GlobalEventStatistics::Reflect(Engine::TypeBuilder<GlobalEventStatistics>& t) { t.Field("_debug", &GlobalEventStatistics::_debug); }

}  // namespace TQ::Gameplay

ENGINE_TYPE(TQ::Gameplay::GlobalEventStatistics, "TQ.Gameplay.GlobalEventStatistics", IEntityComponentInit);
