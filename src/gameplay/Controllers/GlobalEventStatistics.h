#pragma once
// Saved counts of every code raised on the gameplay event bus since the save began. Each
// scene's component holds its own table; readers reach it through the entity hosts.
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
    int Count(const std::string& code) const;
    int PlayerFightsCount() const { return Count("player_fight"); }
    int PlayerLevel() const { return Count("player_fight_win"); }
    int PlanesShootDown() const { return Count("shoot_down_plane"); }
    int DestroyedCountries() const { return Count("country_destroyed"); }
    int InspectedRegions() const { return Count("region_inspected"); }
    int NukeUses() const { return Count("nuke"); }
    const Statistics& All() const { return _statistics; }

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
    Statistics _statistics;
};

}  // namespace TQ::Gameplay
