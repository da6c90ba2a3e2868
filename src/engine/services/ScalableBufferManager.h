#pragma once
// The resolution factor of the 3D scene. The window build draws the scene into a render
// target of factor x window size and stretches it over the window; the UI stays at full
// size. Factors are kept within (0, 1]; headless nothing draws, the factor is only kept.
namespace Engine {

class ScalableBufferManager {
public:
    float WidthScaleFactor() const { return _width; }
    float HeightScaleFactor() const { return _height; }
    // How often ResizeBuffers changed a factor.
    int Resizes() const { return _resizes; }

    void ResizeBuffers(float widthScale, float heightScale) {
        float w = Clamp(widthScale), h = Clamp(heightScale);
        if (w == _width && h == _height) return;
        _width = w;
        _height = h;
        ++_resizes;
    }

private:
    static float Clamp(float v) { return !(v > 0.05f) ? 0.05f : (v > 1.0f ? 1.0f : v); }

    float _width = 1.0f;
    float _height = 1.0f;
    int _resizes = 0;
};

}  // namespace Engine
