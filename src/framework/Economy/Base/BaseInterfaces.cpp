// Registrations of the base interfaces that data and look-ups name.
#include "engine/core/TypeRegistry.h"
#include "engine/core/TypeReflection.h"
#include "framework/Economy/Base/IChangeNotifier.h"
#include "framework/Economy/Base/IItem.h"
#include "framework/Economy/Base/IQueueTracker.h"

namespace TQ::Gameplay::Base {

ENGINE_TYPE(IItem, "TQ.Gameplay.Base.IItem");
ENGINE_TYPE(IChangeNotifier, "TQ.Gameplay.Base.IChangeNotifier");
ENGINE_TYPE(IQueueTracker, "TQ.Gameplay.Base.IQueueTracker");

}  // namespace TQ::Gameplay::Base
