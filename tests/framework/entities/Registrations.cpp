/*
 * Registers the test components by name with their base classes, which lets look-ups walk the
 * bases and scene data create them.
 */
#include "EntityFixture.h"
#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Probe, "Tests.Probe", IEntityComponentInit, IEntityComponentUpdate, IEntityComponentDisable, IEntityComponentDestroy);
ENGINE_TYPE(ProbeChild, "Tests.ProbeChild", Probe);
ENGINE_TYPE(Marker, "Tests.Marker", IEntityComponent);
ENGINE_TYPE(Ticker, "Tests.Ticker", TickableEntity);
ENGINE_TYPE(OtherTicker, "Tests.OtherTicker", Ticker);
ENGINE_TYPE(Pulse, "Tests.Pulse", TickableEntity);
