/*
 * Registers SystemExample as a component and an ISystem, adding no behaviour.
 */
#include "framework/SystemHandler/SystemExample.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(SystemExample, "SystemExample", Engine::Component, ISystem);
