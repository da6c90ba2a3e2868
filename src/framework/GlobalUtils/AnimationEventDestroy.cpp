/*
 * Ties the animation event name "DestroyObject" to the method, so a clip raising it removes the
 * object that carries this component.
 */
#include "framework/GlobalUtils/AnimationEventDestroy.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"

void AnimationEventDestroy::DestroyObject() { runtime().Destroy(gameObject()); }

ENGINE_TYPE(AnimationEventDestroy, "AnimationEventDestroy", Engine::Component);
ENGINE_REGISTER(Engine::AnimationEvents::Add<AnimationEventDestroy>("DestroyObject", &AnimationEventDestroy::DestroyObject));
