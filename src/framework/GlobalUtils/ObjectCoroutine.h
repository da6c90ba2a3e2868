#pragma once
// A host for sequences separate from their owner, optionally one per key.
#include <map>

#include "engine/scene/Component.h"
#include "engine/sequences/Sequence.h"

class ObjectCoroutine : public Engine::Component {
public:
    // A new object "CoroutineHelper" under the transform's object, carrying the host.
    static ObjectCoroutine* CreateFor(Engine::Transform& transform);

    Engine::SequenceId StartNew(Engine::Sequence sequence, bool stopAll = false);
    // Replaces the sequence running under the key.
    Engine::SequenceId StartNew(Engine::Sequence sequence, const Engine::Transform* key);
    void StopFor(const Engine::Transform* key);
    void StopAll();

    bool IsRunning(const Engine::Transform* key) const;

private:
    std::map<const Engine::Transform*, Engine::SequenceId> _coroutines;
};
