#pragma once
// What one Render() did, for the bench and the frame-time overlay.

namespace Engine {

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;          // merged draws of several renderers
    int batchedRenderers = 0; // renderers drawn inside those
    int instancedDraws = 0;   // instanced draws (meshes and sprites)
    long instances = 0;       // drawn inside those
    long triangles = 0;
    int uploads = 0;          // buffers and textures sent this frame
    double sceneMicros = 0;   // gathering and batching, the part before the first draw
    double drawMicros = 0;    // inside the draw calls: the driver's share of the CPU time
    double renderMicros = 0;  // the whole of Render(), draw calls included
};

}  // namespace Engine
