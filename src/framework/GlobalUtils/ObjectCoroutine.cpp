/*
 * Runs sequences on a helper object and keeps, for each key, the id of the one started last.
 * Starting under a key stops that key's earlier sequence first; sequences started without a key
 * are not recorded, so StopFor cannot reach them but StopAll can.
 */
#include "framework/GlobalUtils/ObjectCoroutine.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"

ObjectCoroutine* ObjectCoroutine::CreateFor(Engine::Transform& transform) {
    Engine::GameObject& owner = transform.gameObject();
    Engine::GameObject* helper = owner.runtime().CreateObject("CoroutineHelper", &owner);
    return helper->AddComponent<ObjectCoroutine>();
}

Engine::SequenceId ObjectCoroutine::StartNew(Engine::Sequence sequence, bool stopAll) {
    if (stopAll) StopAll();
    return StartSequence(std::move(sequence));
}

Engine::SequenceId ObjectCoroutine::StartNew(Engine::Sequence sequence, const Engine::Transform* key) {
    StopFor(key);
    Engine::SequenceId id = StartSequence(std::move(sequence));
    // An id of 0 means nothing was started, so no entry is made.
    if (id != 0) _coroutines[key] = id;
    return id;
}

void ObjectCoroutine::StopFor(const Engine::Transform* key) {
    auto it = _coroutines.find(key);
    if (it == _coroutines.end()) return;
    StopSequence(it->second);
    _coroutines.erase(it);
}

void ObjectCoroutine::StopAll() {
    StopAllSequences();
    _coroutines.clear();
}

bool ObjectCoroutine::IsRunning(const Engine::Transform* key) const {
    auto it = _coroutines.find(key);
    // Entries stay in the map after a sequence ends by itself, so the runner is asked whether the
    // id is still running.
    return it != _coroutines.end() && gameObject() && runtime().Sequences().IsRunning(it->second);
}

ENGINE_TYPE(ObjectCoroutine, "ObjectCoroutine", Engine::Component);
