#pragma once
// Stretches a screen container up to the top edge of the device's safe area when it starts:
// upper anchor (1, safe top / screen height), no offsets; the lower anchor stays as authored.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"

class PinToSafeArea : public Engine::Component {
public:
    void Start() override;
    // Applies the rule with the given screen height and safe area (x, y, width, height in
    // pixels from the bottom-left).
    void Pin(float screenHeight, float safeY, float safeHeight);
};
