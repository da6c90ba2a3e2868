#pragma once
// Scene objects bound to game states: on every state change the objects the previous row
// switched on go off, then the first row naming the new state switches its objects on and
// off. An object carrying the main HUD panel is not switched itself: the panel's open flag
// follows instead, so its side bars slide in and out.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

namespace TQ::Gameplay::Controllers {

class GlobalStateObjectHandler : public Engine::Object, public IEntityComponentInit {
public:
    struct ObjectStateData {
        std::string State;
        std::vector<Engine::Ref<Engine::GameObject>> ObjectToActivate;
        std::vector<Engine::Ref<Engine::GameObject>> ObjectToDeactivate;
    };

    // Queries
    // The row applied last; null before the first.
    const ObjectStateData* LastData() const { return _lastData < 0 ? nullptr : &_objectStateData[size_t(_lastData)]; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void GameStateChanged(const std::string& state);
    static void SetActiveObjects(bool active, const std::vector<Engine::Ref<Engine::GameObject>>& objects);
    void SetTable(std::vector<ObjectStateData> table) {
        _objectStateData = std::move(table);
        _lastData = -1;
    }

    static void Reflect(Engine::TypeBuilder<GlobalStateObjectHandler>& t);

private:
    std::vector<ObjectStateData> _objectStateData;
    int _lastData = -1;
};

}  // namespace TQ::Gameplay::Controllers
