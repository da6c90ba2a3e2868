#pragma once
// A sequence host that lives across scene loads, for sequences whose starter may go away.
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class OwnerlessCoroutineRunner : public Engine::Component {
public:
    static OwnerlessCoroutineRunner* Instance() { return _instance.Get(); }

    void Awake() override;

private:
    static inline Engine::WeakRef<OwnerlessCoroutineRunner> _instance;
};
