#pragma once
// An off-screen colour and depth surface a camera can draw into. Headless it only keeps
// its size; the window build backs it with a framebuffer and can read its pixels back.
#include <cstdint>
#include <memory>

namespace Engine {

class RenderTarget {
public:
    RenderTarget(int width, int height) : _width(width), _height(height) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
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
    std::uint64_t _version = 1;
};

}  // namespace Engine
