/*
 * Registers Water, a component with no members of its own, by name.
 */
#include "presentation/Planet/Water.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Water, "Water", Engine::Component);
