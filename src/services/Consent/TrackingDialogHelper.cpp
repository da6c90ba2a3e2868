/*
 * Registers the component type with the engine under its name.
 */
#include "services/Consent/TrackingDialogHelper.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(TQ::SDK::TrackingDialogHelper, "TQ.SDK.TrackingDialogHelper", Engine::Component);
