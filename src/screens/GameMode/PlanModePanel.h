#pragma once
// Shown while plan mode is on; the idle sub-mode controller switches its object.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace TQ::UI {

class PlanModePanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::IPlanModePanel {
public:
    void SetShown(bool shown) override;
};

}  // namespace TQ::UI
