#include "framework/GlobalUtils/AnimationEventDestroy.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"

void AnimationEventDestroy::DestroyObject() { runtime().Destroy(gameObject()); }

ENGINE_TYPE(AnimationEventDestroy, "AnimationEventDestroy", Engine::Component);
