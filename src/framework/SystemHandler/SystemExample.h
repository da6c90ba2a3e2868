#pragma once
// An empty system, the template for new ones.
#include "engine/scene/Component.h"
#include "framework/SystemHandler/ISystem.h"

class SystemExample : public Engine::Component, public ISystem {
public:
    void Initialize(SystemHandler&) override {}
};
