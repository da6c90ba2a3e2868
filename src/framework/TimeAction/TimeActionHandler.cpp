/*
 * Keeps the table of running time actions, grouped by type, and moves it through play and saving.
 * Initialize empties the table, subscribes to the systems' requests and asks for stored data; Load
 * then swaps in the restored table and hands each list to its system. Update counts down, runs
 * callbacks, reports the remaining actions and periodically announces a save. The table sits
 * behind a shared pointer that save values also hold, so its contents are replaced but the pointer
 * is not.
 */
#include "framework/TimeAction/TimeActionHandler.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"

namespace TQ::Gameplay::TimeActions {
namespace {

// Writes an array of type and actions pairs, not an object keyed by type, so the order of the
// types survives a round trip.
Engine::Json TableJson(const TimeActionHandler::Table& table) {
    Engine::Json out = Engine::Json::array();
    for (const auto& [type, list] : table) {
        Engine::Json actions = Engine::Json::array();
        for (const auto& a : list) actions.push_back(*a);
        out.push_back(Engine::Json{{"type", type}, {"actions", std::move(actions)}});
    }
    return out;
}

TimeActionHandler::Table TableFrom(const Engine::Json& json) {
    // Malformed input leaves this function as an exception, here or from at() and get(); Load
    // catches it.
    if (!json.is_array()) throw std::invalid_argument("not a list of action types");
    TimeActionHandler::Table table;
    for (const auto& entry : json) {
        TimeActionList list;
        for (const auto& a : entry.at("actions")) list.push_back(std::make_shared<TimeAction>(a.get<TimeAction>()));
        table.emplace_back(entry.at("type").get<std::string>(), std::move(list));
    }
    return table;
}

}  // namespace

TimeActionHandler::TimeActionHandler() : _actions(std::make_shared<Table>()) {}

void TimeActionHandler::Reflect(Engine::TypeBuilder<TimeActionHandler>& t) { t.Field("_saveTime", &TimeActionHandler::_saveTime); }

// Null means the type has not appeared in the table. A type whose actions have all finished keeps
// its entry and yields an empty list.
const TimeActionList* TimeActionHandler::ActionsOf(const std::string& type) const {
    for (const auto& [t, list] : *_actions)
        if (t == type) return &list;
    return nullptr;
}

// The reference holds only until another type is appended, since that may reallocate the table.
TimeActionList& TimeActionHandler::ListOf(const std::string& type) {
    for (auto& [t, list] : *_actions)
        if (t == type) return list;
    return _actions->emplace_back(type, TimeActionList{}).second;
}

Engine::SaveValue TimeActionHandler::LiveTable() const {
    // The lambda captures the shared pointer and not the handler, and builds the JSON when it is
    // called rather than now.
    return Engine::SaveValue::Live([table = _actions] { return TableJson(*table); }, "TQ.Gameplay.TimeActions.TimeActionTable");
}

void TimeActionHandler::Initialize(EntitySystem& system) {
    _finishedActions.clear();
    _actionSystems.clear();
    _actions->clear();
    if (SystemHandler* handler = system.Systems()) {
        for (ITimeActionSystem* s : SystemHandlerExtension::GetEntitiesOfType<ITimeActionSystem>(*handler)) {
            s->OnTimeActionRequest().Add([this](std::shared_ptr<TimeAction> action) { TimeActionRequest(std::move(action)); });
            // The first system of a type wins. A later one with the same type can still request
            // actions, but Load and UpdateData go to the first.
            _actionSystems.try_emplace(s->Type(), s);
        }
    }
    // Must be set before OnLoadRequest is raised, because Load returns at once while the flag is
    // false.
    _initialized = true;
    _timer = _saveTime;
    _currentSaveData = SaveLoad::SaveData(SaveKey, LiveTable());
    OnLoadRequest.Invoke(*this);
}

void TimeActionHandler::TimeActionRequest(std::shared_ptr<TimeAction> action) {
    // The save and update code dereference stored actions unchecked, so null is kept out here.
    if (!action) return;
    ListOf(action->Type()).push_back(std::move(action));
}

void TimeActionHandler::Load(const SaveLoad::SaveData& data) {
    if (!_initialized || data.Data.IsNull()) return;
    Table table;
    try {
        // Parsed into a local table first, so an unreadable record leaves the running actions
        // untouched.
        table = TableFrom(data.Data.AsJson());
    } catch (const std::exception& e) {
        Engine::Log::Error("Save record {} could not be read ({}); keeping the current time actions.", data.Key, e.what());
        return;
    }
    *_actions = std::move(table);
    _currentSaveData = SaveLoad::SaveData(SaveKey, LiveTable());
    for (const auto& [type, list] : *_actions) {
        auto it = _actionSystems.find(type);
        if (it == _actionSystems.end()) {
            Engine::Log::Warning("Stored time actions of type \"{}\" have no system; they are kept and not run.", type);
            continue;
        }
        it->second->Load(list);
    }
}

void TimeActionHandler::Update(float delta, EntitySystem&) {
    // Types added by callbacks during the walk wait for the next frame; the table
    // is reached by index because appending may move it.
    const size_t typeCount = _actions->size();
    for (size_t i = 0; i < typeCount; ++i) {
        // Copied, because a callback that adds a new type may move the table and invalidate a
        // reference.
        const std::string type = (*_actions)[i].first;
        auto system = _actionSystems.find(type);
        if (system == _actionSystems.end()) continue;
        // Expired actions are gathered first and their callbacks run afterwards, since a callback
        // may append to the very list being walked. An action added that way to this type starts
        // counting next frame but is already in this frame's UpdateData.
        _finishedActions.clear();
        for (const auto& action : (*_actions)[i].second) {
            action->DecreaseTime(delta);
            // Exactly zero is not expired: a start time of 2 with steps of 0.5 reaches 0 on the
            // fourth frame and finishes on the fifth, at -0.25. A start time of 0 finishes on the
            // first positive step, as the division gives negative infinity.
            if (action->Value() < 0.0f) _finishedActions.push_back(action);
        }
        for (const auto& action : _finishedActions) {
            if (action->OnFinished()) action->OnFinished()(*action);
            // Looked up again after the callback, which may have moved the table. _finishedActions
            // still holds the action, so erasing it here does not destroy it mid-loop.
            auto& list = (*_actions)[i].second;
            std::erase(list, action);
        }
        system->second->UpdateData((*_actions)[i].second);
    }
    _timer -= delta;
    if (_timer <= 0.0f) {
        // The overshoot is dropped: with a period of 5, a timer of 0.1 and a step of 0.3 give
        // -0.2, and the next period is again 5, not 4.8.
        _timer = _saveTime;
        OnDataChanged.Invoke(*this);
    }
}

}  // namespace TQ::Gameplay::TimeActions

ENGINE_TYPE(TQ::Gameplay::TimeActions::ITimeActionSystem, "TQ.Gameplay.TimeActions.ITimeActionSystem", IEntityComponent);
ENGINE_TYPE(TQ::Gameplay::TimeActions::TimeActionHandler, "TQ.Gameplay.TimeActions.TimeActionHandler", Engine::Object,
            IEntityComponentInit, IEntityComponentUpdate, TQ::Gameplay::SaveLoad::ISaveSubject);
