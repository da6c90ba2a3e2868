#pragma once
// Marks the water surface: the sphere collider at sea level that rays tell from land.
#include "engine/scene/Component.h"

class Water : public Engine::Component {};
