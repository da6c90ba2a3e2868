#pragma once
// Saved counts of every code raised on the gameplay event bus since the save began. The
// table is class-wide so any code can read the named counters without a reference.
#include <map>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"
#include "gameplay/Base/IEventCreator.h"

namespace TQ::Gameplay {

class GlobalEventStatistics : public Engine::Object, public IEntityComponentInit, public SaveLoad::SaveSubjectEvents {
public:
    using Statistics = std::map<std::string, int>;
    static constexpr const char* SaveKey = "GlobalEventStatistics";

    // Queries: 0 for a code never raised.
    static int Count(const std::string& code);
    static int PlayerFightsCount() { return Count("player_fight"); }
    static int PlayerLevel() { return Count("player_fight_win"); }
    static int PlanesShootDown() { return Count("shoot_down_plane"); }
    static int DestroyedCountries() { return Count("country_destroyed"); }
    static int InspectedRegions() { return Count("region_inspected"); }
    static int NukeUses() { return Count("nuke"); }
    static const Statistics& All() { return _statistics; }

    std::string Key() const override { return SaveKey; }
    int Slot() const override { return 0; }
    bool Active() const override { return true; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void EventTriggered(const std::string& code, const Base::EventArgs& args);
    // A stored map replaces the table; anything else leaves it as it is.
    void Load(const SaveLoad::SaveData& data) override;
    SaveLoad::SaveData GetData() override;

    static void Reflect(Engine::TypeBuilder<GlobalEventStatistics>& t);

private:
    bool _debug = false;
    static inline Statistics _statistics;
};

}  // namespace TQ::Gameplay
