#pragma once
// Which periodic components run in which game state. On every state change the first row
// of the table that lists the state sets every ticker on or off, with per-class
// exceptions; a state no row lists stops them all.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

class TickableEntity;

namespace TQ::Gameplay::Controllers {

class GlobalTickSystem : public Engine::Object, public IEntityComponentInit {
public:
    struct TickException {
        // Short class name of a ticker ("PlaneCreator").
        std::string ExceptionType;
        bool Active = false;
    };
    struct TickStateData {
        std::vector<std::string> States;
        std::vector<TickException> TickExceptions;
        bool ActiveTick = false;
    };

    // Queries
    const std::vector<TickableEntity*>& TickableEntities() const { return _tickableEntities; }
    const std::vector<TickStateData>& Table() const { return _tickStateData; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void GameStateChanged(const std::string& state);
    void SetActiveTick(bool active, const std::vector<TickException>* exceptions);
    void SetTable(std::vector<TickStateData> table) { _tickStateData = std::move(table); }

    static void Reflect(Engine::TypeBuilder<GlobalTickSystem>& t);

private:
    std::vector<TickStateData> _tickStateData;
    std::vector<TickableEntity*> _tickableEntities;
};

}  // namespace TQ::Gameplay::Controllers
