#pragma once
#include "engine/core/Event.h"

namespace TQ::Gameplay::Base {

// A model that announces its own changes; handlers get the notifier.
class IChangeNotifier {
public:
    using OnChangedEvent = Engine::Event<IChangeNotifier&>;

    virtual ~IChangeNotifier() = default;
    virtual OnChangedEvent& OnChanged() = 0;
};

}  // namespace TQ::Gameplay::Base
