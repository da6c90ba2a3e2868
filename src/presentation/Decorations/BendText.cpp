/*
 * Moves a label's vertices onto an arc and writes them to its mesh, but only when something has
 * changed. Each rebuild starts from the plain vertices, so bends never add up. Update compares the
 * text's version and the four settings with the snapshot kept by the last Rebuild.
 */
#include "presentation/Decorations/BendText.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/render/WorldText.h"
#include "engine/scene/GameObject.h"

ENGINE_TYPE(TweenableObject::BendText, "TweenableObject.BendText", Engine::Component);

namespace TweenableObject {

void BendText::Reflect(Engine::TypeBuilder<BendText>& t) {
    t.Field("isActive", &BendText::isActive)
        .Field("flip", &BendText::flip)
        .Field("radius", &BendText::radius)
        .Field("spread", &BendText::spread);
}

void BendText::OnEnable() { Rebuild(); }

void BendText::Update() {
    auto* text = gameObject()->GetComponent<Engine::WorldText>();
    if (!text) return;
    const Seen now{text->Version(), isActive, flip, radius, spread};
    if (!(now == _seen)) Rebuild();
}

void BendText::OnDisable() {
    if (auto* text = gameObject()->GetComponent<Engine::WorldText>()) text->RestorePlain();
    _seen = {};
}

void BendText::Rebuild() {
    auto* text = gameObject()->GetComponent<Engine::WorldText>();
    if (!text) return;
    const auto& plain = text->PlainVertices();
    std::vector<glm::vec3> bent = plain;
    const float width = text->Size().x;
    // Otherwise the plain copy is written unchanged. The width test also prevents a division by
    // zero below.
    if (isActive && width > 0.0f && radius > 0.0f) {
        const float side = flip ? -1.0f : 1.0f;
        for (const auto& ch : text->Characters()) {
            if (!ch.visible) continue;
            // The character's place across the width picks its angle on the arc.
            const float angle = glm::radians(ch.baseline.x / width * spread);
            // With width 10, spread 60 and radius 10, a character at x = 5 gets 30 degrees: it
            // lands at x = 5 and drops by about 1.34.
            const float s = std::sin(angle), c = std::cos(angle);
            // Over the top of a circle below the text, or under a circle above it when flipped.
            const glm::vec2 onArc{radius * s, ch.baseline.y + side * radius * (c - 1.0f)};
            // Unflipped, characters right of the middle turn clockwise, down the slope; flipping
            // reverses this.
            const float turn = -side * angle;
            const float ts = std::sin(turn), tc = std::cos(turn);
            for (int k = 0; k < 4; ++k) {
                const glm::vec3& v = plain[size_t(ch.firstVertex + k)];
                // Corners are turned about the character's baseline point, so its shape stays
                // rigid and only its place and tilt change.
                const glm::vec2 o{v.x - ch.baseline.x, v.y - ch.baseline.y};
                bent[size_t(ch.firstVertex + k)] = {onArc.x + o.x * tc - o.y * ts, onArc.y + o.x * ts + o.y * tc, v.z};
            }
        }
    }
    // Both stay 0 for an empty mesh. Otherwise every vertex counts, including those of characters
    // the bend skipped.
    _minHeight = _maxHeight = 0.0f;
    if (!bent.empty()) {
        auto [lo, hi] = std::minmax_element(bent.begin(), bent.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.y < b.y; });
        _minHeight = lo->y, _maxHeight = hi->y;
    }
    text->TextMesh()->SetVertices(std::move(bent));
    // Stored last, so that Update stays idle until the text or a setting differs from what was
    // just drawn.
    _seen = {text->Version(), isActive, flip, radius, spread};
}

}  // namespace TweenableObject
