#pragma once
// A host component that queues pop-ups exposes its queue so others can wait
// while it is not empty; found among a host's components by QueueName.
#include <string>

#include "engine/core/Event.h"

namespace TQ::Gameplay::Base {

class IQueueTracker {
public:
    virtual ~IQueueTracker() = default;
    virtual int QueueLength() const = 0;
    virtual std::string QueueName() const = 0;
    // Raised with the new length whenever the queue grows or shrinks.
    virtual Engine::Event<int>& OnQueueChanged() = 0;
};

}  // namespace TQ::Gameplay::Base
