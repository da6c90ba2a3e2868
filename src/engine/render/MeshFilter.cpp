#include "engine/render/MeshFilter.h"

ENGINE_TYPE(Engine::MeshFilter, "Engine.MeshFilter", Engine::Component);
