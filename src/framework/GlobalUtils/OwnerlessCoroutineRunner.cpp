/*
 * On Awake, makes itself the shared instance, replacing any earlier one, and keeps its object
 * across scene loads.
 */
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"

void OwnerlessCoroutineRunner::Awake() {
    _instance = this;
    runtime().DontDestroyOnLoad(gameObject());
}

ENGINE_TYPE(OwnerlessCoroutineRunner, "OwnerlessCoroutineRunner", Engine::Component);
