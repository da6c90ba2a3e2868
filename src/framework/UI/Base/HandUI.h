#pragma once
// The tutorial's pointing hand, found by class.
#include "engine/scene/Component.h"
#include "framework/UI/Base/IUIElementType.h"

namespace TQ::UI {

class HandUI : public Engine::Component, public IUIElementType {
public:
    HandUI() = default;
};

}  // namespace TQ::UI
