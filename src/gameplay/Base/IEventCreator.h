#pragma once
// A component that emits named events of its own; the gameplay event bus forwards them
// unchanged. EventNames lists the codes it raises.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace TQ::Gameplay::Base {

using EventArguments = std::vector<std::any>;
// Null for codes that carry no arguments; every listener must accept it.
using EventArgs = std::shared_ptr<const EventArguments>;
using NamedEvent = Engine::Event<const std::string&, const EventArgs&>;

template <class... T>
EventArgs MakeEventArgs(T&&... values) {
    return std::make_shared<const EventArguments>(EventArguments{std::any(std::forward<T>(values))...});
}

class IEventCreator {
public:
    virtual ~IEventCreator() = default;
    virtual const std::vector<std::string>& EventNames() const = 0;
    virtual NamedEvent& OnEvent() = 0;
};

}  // namespace TQ::Gameplay::Base
