/*
 * Decides which members of a batch can show and turns them into index ranges to draw. ViewOf takes
 * the frustum planes from the camera, Shows tests one member's sphere and normal cone against
 * them, and Ranges joins surviving neighbours into runs. The tests err towards drawing, so a
 * hidden member may stay in.
 */
#include "engine/render/gl/GLCulling.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Engine::GL {

View ViewOf(const Camera& camera) {
    View v;
    // Transposed so that m[i] is a row: the inside of the frustum is where w + x, w - x and the
    // like are not negative.
    glm::mat4 m = glm::transpose(camera.ViewProjectionMatrix());
    for (int i = 0; i < 3; ++i) {
        v.planes[2 * i] = m[3] + m[i];
        v.planes[2 * i + 1] = m[3] - m[i];
    }
    v.eye = camera.transform().Position();
    v.forward = camera.transform().Forward();
    v.orthographic = camera.Orthographic();
    return v;
}

bool Shows(const Member& m, const View& view, float shrink, bool faces) {
    glm::vec3 c = m.center * shrink;
    // The planes are not normalised, so the radius is scaled by the plane normal's length. For
    // plane (2, 0, 0, 4), centre (-3, 0, 0) and padded radius 0.5, -2 < -1 means outside.
    float r = m.radius * shrink * 1.02f + 1e-4f;
    for (const auto& p : view.planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r * glm::length(glm::vec3(p))) return false;
    if (!faces || m.coneSin > 1) return true;
    // With coneSin 0.5 (30 degrees) and a dot of 0.6 (53 degrees), every normal is within 83
    // degrees of the view direction, so all face away.
    if (view.orthographic) return glm::dot(m.axis, view.forward) <= m.coneSin;
    glm::vec3 to = c - view.eye;
    // The radius covers surface points off the centre: at distance 10, radius 1 and coneSin 0.5,
    // the member is dropped once the dot exceeds 6.5.
    return glm::dot(m.axis, to) - r <= m.coneSin * (glm::length(to) + r);
}

void Ranges(const Batch& batch, const View& view, float shrink, bool faces, bool rims, std::vector<GLsizei>& counts,
            std::vector<const void*>& offsets) {
    counts.clear();
    offsets.clear();
    size_t runFirst = 0, runEnd = 0;
    bool open = false;
    auto close = [&] {
        if (open && runEnd > runFirst) {
            counts.push_back(GLsizei(runEnd - runFirst));
            offsets.push_back(reinterpret_cast<const void*>(runFirst * sizeof(std::uint32_t)));
        }
        open = false;
    };
    for (const Member& m : batch.members) {
        size_t first = rims ? m.rimFirst : m.indexFirst, count = rims ? m.rimCount : m.indexCount;
        if (!count) continue;
        if (!Shows(m, view, shrink, faces)) {
            close();
            continue;
        }
        // Ranges 0-5 and 6-11 merge into count 12 at offset 0. A following visible range at index
        // 18 starts a new run, with byte offset 72.
        if (open && first == runEnd) {
            runEnd += count;
            continue;
        }
        close();
        runFirst = first;
        runEnd = first + count;
        open = true;
    }
    close();
}

}  // namespace Engine::GL
