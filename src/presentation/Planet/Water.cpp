#include "presentation/Planet/Water.h"

ENGINE_TYPE(Water, "Water", Engine::Component);
