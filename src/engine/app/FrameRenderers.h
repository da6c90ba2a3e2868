#pragma once
// Drawing hooks of the window build. Layers register a renderer; the SDL backend calls
// them every frame in ascending order (ties in the order added), after clearing the window
// and starting the Dear ImGui frame, before the ImGui draw data is rendered. Renderers may
// issue OpenGL calls or fill ImGui draw lists. The headless backend calls none.
//   FrameRenderers::Add(order, fn) -> id,  Remove(id),  Run(info),  Count()
#include <cstdint>
#include <functional>

namespace Engine {

struct FrameInfo {
    int width = 0;   // drawable pixels
    int height = 0;
    float deltaTime = 0.0f;  // real seconds of the frame
    // Counts the GL contexts the process made; GPU objects of an older one are gone.
    std::uint64_t context = 0;
};

class FrameRenderers {
public:
    using Renderer = std::function<void(const FrameInfo&)>;

    static std::uint64_t Add(int order, Renderer renderer);
    static bool Remove(std::uint64_t id);
    static void Run(const FrameInfo& info);
    static size_t Count();
};

}  // namespace Engine
