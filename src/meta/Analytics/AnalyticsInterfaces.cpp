// Registration of the analytics interfaces that look-ups name.
#include "engine/core/TypeReflection.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"

ENGINE_TYPE(TQ::Analytics::IAnalyticEventsTracker, "TQ.Analytics.IAnalyticEventsTracker");
