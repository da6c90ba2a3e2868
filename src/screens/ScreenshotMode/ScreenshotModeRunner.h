#pragma once
// Applies the requested screenshot fixture once, in the first frame after the scene's
// systems have booted; does nothing while screenshot mode is off.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace TQ::UI {

class ScreenshotModeRunner : public Engine::Component {
public:
    bool Applied() const { return _applied; }

    void Update() override;

private:
    bool _applied = false;
};

}  // namespace TQ::UI
