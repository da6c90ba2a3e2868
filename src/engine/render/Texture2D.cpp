/*
 * Holds pixels as rows of four bytes and reads them back as colours from 0 to 1. Reads go through
 * WrapCoord(), so coordinates outside the texture still give a colour, while SetPixel() ignores
 * them. Writes leave the version alone until Apply() is called.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace Engine {

Texture2D::Texture2D(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _pixels(size_t(_width) * _height * 4, 255) {}

// A side below 1 becomes 1. The buffer is cut or filled with 255 to fit, so pixel reads stay
// inside it.
Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _pixels(std::move(rgba)) {
    _pixels.resize(size_t(_width) * _height * 4, 255);
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& resourcePath) {
    auto bytes = Assets::ReadBytes(resourcePath);
    if (!bytes) bytes = Assets::ReadBytes(resourcePath + ".png");
    if (!bytes) return nullptr;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the decoder return RGBA whatever the file holds, which the w * h
    // * 4 copy below relies on.
    unsigned char* data = stbi_load_from_memory(bytes->data(), int(bytes->size()), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture {} could not be decoded", resourcePath);
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, std::vector<std::uint8_t>(data, data + size_t(w) * h * 4));
    stbi_image_free(data);
    auto slash = resourcePath.find_last_of('/');
    texture->SetName(slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
    return texture;
}

int Texture2D::WrapCoord(int c, int size) const {
    if (_wrap == WrapMode::Clamp) return std::clamp(c, 0, size - 1);
    // The remainder of a negative number is negative in C++: with size 4, -1 gives -1 and becomes
    // 3.
    int m = c % size;
    return m < 0 ? m + size : m;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    size_t i = (size_t(WrapCoord(y, _height)) * _width + WrapCoord(x, _width)) * 4;
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f, _pixels[i + 3] / 255.0f};
}

glm::vec4 Texture2D::GetPixelBilinear(float u, float v) const {
    // Texel centres sit at (i + 0.5) / size.
    float x = u * _width - 0.5f;
    // With width 4, u = 0.5 gives x = 1.5, an even blend of columns 1 and 2.
    float y = v * _height - 0.5f;
    int x0 = int(std::floor(x));
    int y0 = int(std::floor(y));
    float fx = x - x0;
    float fy = y - y0;
    glm::vec4 top = GetPixel(x0, y0) * (1 - fx) + GetPixel(x0 + 1, y0) * fx;
    glm::vec4 bottom = GetPixel(x0, y0 + 1) * (1 - fx) + GetPixel(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

glm::vec4 Texture2D::Sample(float u, float v) const {
    if (_filter == FilterMode::Bilinear) return GetPixelBilinear(u, v);
    // u = 1 lands one past the last column: Repeat reads column 0, Clamp the last one.
    return GetPixel(int(std::floor(u * _width)), int(std::floor(v * _height)));
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    size_t i = (size_t(y) * _width + x) * 4;
    for (int c = 0; c < 4; ++c)
        _pixels[i + c] = std::uint8_t(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
}

}  // namespace Engine
