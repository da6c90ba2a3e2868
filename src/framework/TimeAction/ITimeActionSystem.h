#pragma once
// A system that starts time actions of one type: it raises OnTimeActionRequest
// with a new action, gets its restored actions through Load and the running ones
// after each frame's countdown through UpdateData.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/EntitySystem/IEntityComponent.h"
#include "framework/TimeAction/TimeAction.h"

namespace TQ::Gameplay::TimeActions {

using TimeActionList = std::vector<std::shared_ptr<TimeAction>>;

class ITimeActionSystem : public virtual IEntityComponent {
public:
    // Restored actions of this type: re-attach callbacks, rebuild own state.
    virtual void Load(const TimeActionList& actions) = 0;
    virtual void UpdateData(const TimeActionList& actions) = 0;
    virtual Engine::Event<std::shared_ptr<TimeAction>>& OnTimeActionRequest() = 0;
    virtual std::string Type() const = 0;
};

}  // namespace TQ::Gameplay::TimeActions
