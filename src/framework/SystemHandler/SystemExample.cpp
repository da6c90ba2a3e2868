#include "framework/SystemHandler/SystemExample.h"

ENGINE_TYPE(SystemExample, "SystemExample", Engine::Component, ISystem);
