/*
 * Registers a marker component that reads no fields of its own from data.
 */
#include "engine/render/InstancedSprite.h"

#include "engine/core/TypeReflection.h"

namespace Engine {

void InstancedSprite::Reflect(TypeBuilder<InstancedSprite>&) {}

}  // namespace Engine

ENGINE_TYPE(Engine::InstancedSprite, "Engine.InstancedSprite", Engine::Component);
