/*
 * Tells each periodic component whether to run in the current game state. Initialize collects the
 * tickers, subscribes to the state handler and applies the state already current; GameStateChanged
 * then picks a row and SetActiveTick hands the result to the tickers. The list must be filled
 * before the first state is applied, because that call walks it. It is gathered once, so a ticker
 * created later is not switched from here.
 */
#include "gameplay/Controllers/GlobalTickSystem.h"

#include <algorithm>
#include <typeinfo>

#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/GlobalUtils/TypeNames.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

void GlobalTickSystem::Initialize(EntitySystem& system) {
    // Cleared before the early return, so a run without a system handler keeps no pointers from an
    // earlier one.
    _tickableEntities.clear();
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    _tickableEntities = SystemHandlerExtension::GetEntitiesOfType<TickableEntity>(*systems);
    TQ::GameStates::GameStateHandler* states = nullptr;
    if (!system.TryGetEntityComponent(states, true) || !states) return;
    states->OnGameStateChanged += [this](const std::string& state) { GameStateChanged(state); };
    // The start state was announced before this host booted.
    if (!states->CurrentState().empty()) GameStateChanged(states->CurrentState());
}

void GlobalTickSystem::GameStateChanged(const std::string& state) {
    // A row can list several states, and the first match wins: if the first and third rows both
    // name a state, the third is never used for it.
    auto row = std::find_if(_tickStateData.begin(), _tickStateData.end(), [&](const TickStateData& d) {
        return std::find(d.States.begin(), d.States.end(), state) != d.States.end();
    });
    // The null list means no exceptions, so no class escapes the stop.
    if (row == _tickStateData.end()) SetActiveTick(false, nullptr);
    else SetActiveTick(row->ActiveTick, &row->TickExceptions);
}

void GlobalTickSystem::SetActiveTick(bool active, const std::vector<TickException>* exceptions) {
    for (TickableEntity* ticker : _tickableEntities) {
        // An exception overrides the row in either direction: with the row off and "PlaneCreator"
        // set to active, that ticker gets true and the others false.
        bool on = active;
        if (exceptions) {
            // This is the name of the object's own class, so an exception naming a base class does
            // not reach the classes derived from it.
            const std::string name = TypeNames::Short(typeid(*ticker));
            auto it = std::find_if(exceptions->begin(), exceptions->end(), [&](const TickException& e) { return e.ExceptionType == name; });
            if (it != exceptions->end()) on = it->Active;
        }
        // Set every time: a ticker with ResetTick restarts its period at each change.
        ticker->SetIsTicking(on);
    }
}

void GlobalTickSystem::Reflect(Engine::TypeBuilder<GlobalTickSystem>& t) {
    t.Custom([](GlobalTickSystem& s, const Engine::Json& fields) {
        auto it = fields.find("_tickStateData");
        if (it == fields.end() || !it->is_array()) return;
        s._tickStateData.clear();
        for (const auto& row : *it) {
            if (!row.is_object()) continue;
            TickStateData data;
            data.States = row.value("States", std::vector<std::string>{});
            // Missing flags read as off, both here and in the exceptions, so a row that gives just
            // its states stops the tickers.
            data.ActiveTick = row.value("ActiveTick", false);
            if (auto ex = row.find("TickExceptions"); ex != row.end() && ex->is_array())
                for (const auto& e : *ex)
                    if (e.is_object()) data.TickExceptions.push_back({e.value("ExceptionType", std::string()), e.value("Active", false)});
            s._tickStateData.push_back(std::move(data));
        }
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::GlobalTickSystem, "TQ.Gameplay.Controllers.GlobalTickSystem", IEntityComponentInit);
