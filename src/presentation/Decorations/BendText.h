#pragma once
// Bends a world-space label onto a circle arc: each visible character moves onto the arc
// and turns to follow it. Off (isActive unset, or the component disabled) the label shows
// its plain mesh.
#include <cstdint>

#include "engine/scene/Component.h"

namespace TweenableObject {

class BendText : public Engine::Component {
public:
    bool isActive = true;
    bool flip = false;
    float radius = 10.0f;
    float spread = 60.0f;  // degrees across the label's width

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    // Lowest and highest vertex heights of the last rebuild.
    float MinHeight() const { return _minHeight; }
    float MaxHeight() const { return _maxHeight; }
    static void Reflect(Engine::TypeBuilder<BendText>& t);

private:
    void Rebuild();

    struct Seen {
        std::uint64_t text = 0;
        bool isActive = false, flip = false;
        float radius = 0, spread = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen _seen;
    float _minHeight = 0.0f, _maxHeight = 0.0f;
};

}  // namespace TweenableObject
