#pragma once
// Counts every time action down in game time, finishes the expired ones, reports
// the running ones to their system each frame, and saves the table under
// "TimeActions" every _saveTime seconds (the queued value is the live table, so a
// flush writes the state of its own moment).
// Stored types without a system stay in the table untouched, with a warning; a
// type added by a callback during the walk is walked from the next frame on.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"
#include "framework/TimeAction/ITimeActionSystem.h"

namespace TQ::Gameplay::TimeActions {

class TimeActionHandler : public Engine::Object,
                          public IEntityComponentInit,
                          public IEntityComponentUpdate,
                          public SaveLoad::SaveSubjectEvents {
public:
    static constexpr const char* SaveKey = "TimeActions";
    // Types in the order they first appeared, each with its actions in start order.
    using Table = std::vector<std::pair<std::string, TimeActionList>>;

    TimeActionHandler();

    const Table& Actions() const { return *_actions; }
    const TimeActionList* ActionsOf(const std::string& type) const;

    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void TimeActionRequest(std::shared_ptr<TimeAction> action);

    // ISaveSubject
    std::string Key() const override { return SaveKey; }
    int Slot() const override { return 0; }
    bool Active() const override { return true; }
    void Load(const SaveLoad::SaveData& data) override;
    SaveLoad::SaveData GetData() override { return _currentSaveData; }

    static void Reflect(Engine::TypeBuilder<TimeActionHandler>& t);

private:
    TimeActionList& ListOf(const std::string& type);
    Engine::SaveValue LiveTable() const;

    float _saveTime = 5.0f;
    // Shared with the queued save value, which may outlive the handler.
    std::shared_ptr<Table> _actions;
    std::unordered_map<std::string, ITimeActionSystem*> _actionSystems;
    bool _initialized = false;
    TimeActionList _finishedActions;
    SaveLoad::SaveData _currentSaveData;
    float _timer = 0.0f;
};

}  // namespace TQ::Gameplay::TimeActions
