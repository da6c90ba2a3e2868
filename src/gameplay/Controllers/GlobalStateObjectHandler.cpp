/*
 * Switches scene objects on and off as the game state changes. Initialize subscribes to the state
 * handler and then applies the state already current; GameStateChanged picks a row of the table
 * and remembers its index, and SetActiveObjects does the switching. The table comes from the
 * reflected fields or from SetTable, and both reset the index, which would otherwise point into a
 * table that is gone.
 */
#include "gameplay/Controllers/GlobalStateObjectHandler.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

void GlobalStateObjectHandler::Initialize(EntitySystem& system) {
    _lastData = -1;
    TQ::GameStates::GameStateHandler* states = nullptr;
    if (!system.TryGetEntityComponent(states, true) || !states) return;
    states->OnGameStateChanged += [this](const std::string& state) { GameStateChanged(state); };
    // The start state was announced before this host booted.
    if (!states->CurrentState().empty()) GameStateChanged(states->CurrentState());
}

void GlobalStateObjectHandler::GameStateChanged(const std::string& state) {
    // The old row goes off before the new one goes on, so an object both rows activate ends up on.
    // What the old row had switched off is not switched back on here.
    if (const ObjectStateData* last = LastData()) SetActiveObjects(false, last->ObjectToActivate);
    auto row = std::find_if(_objectStateData.begin(), _objectStateData.end(), [&](const ObjectStateData& d) { return d.State == state; });
    // For a state without a row the previous objects are already off by now. The index stays, so
    // the next change switches them off once more.
    if (row == _objectStateData.end()) return;
    SetActiveObjects(true, row->ObjectToActivate);
    // Applied after the activation, so an object named in both lists of one row ends up off.
    SetActiveObjects(false, row->ObjectToDeactivate);
    _lastData = int(row - _objectStateData.begin());
}

void GlobalStateObjectHandler::SetActiveObjects(bool active, const std::vector<Engine::Ref<Engine::GameObject>>& objects) {
    for (const auto& ref : objects) {
        Engine::GameObject* object = ref.Get();
        if (!object) continue;
        if (auto* main = object->GetComponent<TQ::Gameplay::Services::IMainPanel>()) main->SetOpenMenu(active);
        else object->SetActive(active);
    }
}

void GlobalStateObjectHandler::Reflect(Engine::TypeBuilder<GlobalStateObjectHandler>& t) {
    t.Custom([](GlobalStateObjectHandler& h, const Engine::Json& fields) {
        auto it = fields.find("_objectStateData");
        // With the field absent or not an array, the current table and index are kept. Inside the
        // array a row that is no object is skipped, and a missing list counts as empty.
        if (it == fields.end() || !it->is_array()) return;
        h._objectStateData.clear();
        auto refs = [](const Engine::Json& row, const char* name) {
            std::vector<Engine::Ref<Engine::GameObject>> out;
            if (auto list = row.find(name); list != row.end() && list->is_array())
                for (const auto& r : *list) {
                    Engine::Ref<Engine::GameObject> ref;
                    ref.Read(r);
                    out.push_back(std::move(ref));
                }
            return out;
        };
        for (const auto& row : *it) {
            if (!row.is_object()) continue;
            h._objectStateData.push_back({row.value("State", std::string()), refs(row, "ObjectToActivate"), refs(row, "ObjectToDeactivate")});
        }
        h._lastData = -1;
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::GlobalStateObjectHandler, "TQ.Gameplay.Controllers.GlobalStateObjectHandler", IEntityComponentInit);
