/*
 * Registers SocialATE with the engine's reflection as a component.
 */
#include "services/Attribution/SocialATE.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(TQ::SDK::SocialATE, "TQ.SDK.SocialATE", Engine::Component);
