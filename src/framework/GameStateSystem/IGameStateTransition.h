#pragma once
// A source of game-state transition keys. The state handler subscribes the graph's
// nodes to OnTransition; TransitionKeys lists the keys the source declares (it may
// raise others, as cut-scene names do).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

namespace TQ::GameStates {

using StateDataMap = std::map<std::string, Engine::Json>;
// Data handed along with a key; null when the raise carries none.
using StateData = std::shared_ptr<const StateDataMap>;

class IGameStateTransition {
public:
    using TransitionEvent = Engine::Event<const std::string&, const StateData&>;

    virtual ~IGameStateTransition() = default;

    virtual TransitionEvent& OnTransition() = 0;
    virtual std::vector<std::string> TransitionKeys() const = 0;
};

}  // namespace TQ::GameStates
