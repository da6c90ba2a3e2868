#pragma once
// An off-screen surface a camera can draw into: always a colour attachment, plus what a
// post pass reads: a depth texture, and a depth-normals texture the opaque passes fill
// (view-space normal octahedral in red and green, view depth over the far plane in 16 bits
// across blue and alpha; (0.5, 0.5, 1, 1) where nothing opaque was drawn). Headless it
// only keeps its size; the window build backs it with a framebuffer and can read its
// pixels back.
#include <cstdint>
#include <memory>

namespace Engine {

class RenderTarget {
public:
    enum Attachment : unsigned { Color = 1u, Depth = 2u, Normals = 4u };

    RenderTarget(int width, int height, unsigned attachments = Color) : _width(width), _height(height), _attachments(attachments | Color) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    unsigned Attachments() const { return _attachments; }
    bool Has(Attachment a) const { return (_attachments & a) != 0; }
    // Bumped on resize, so a drawing backend rebuilds its surface.
    std::uint64_t Version() const { return _version; }

    void Resize(int width, int height) {
        if (width == _width && height == _height) return;
        _width = width;
        _height = height;
        ++_version;
    }

private:
    int _width;
    int _height;
    unsigned _attachments;
    std::uint64_t _version = 1;
};

}  // namespace Engine
