#pragma once
// Culling of batch members: those outside the view, and for convex surfaces those facing
// away from the camera, are left out of the index ranges a batch draws.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include <vector>

#include "engine/render/gl/GLBatcher.h"

namespace Engine {
class Camera;
}

namespace Engine::GL {

// What a frame's camera sees, for dropping batch members that cannot show.
struct View {
    glm::vec4 planes[6];
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    bool orthographic = false;
};

View ViewOf(const Camera& camera);
// False when the member lies outside the view, or (surfaces of a convex body, which
// hide their own far side) when all of it faces away from the camera. `shrink` scales
// it about the origin as the mesh shader does.
bool Shows(const Member& m, const View& view, float shrink, bool faces);
// The members' index ranges that show, neighbours merged; all of them as one range
// when every member shows.
void Ranges(const Batch& batch, const View& view, float shrink, bool faces, bool rims, std::vector<GLsizei>& counts,
            std::vector<const void*>& offsets);

}  // namespace Engine::GL
