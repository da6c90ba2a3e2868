#pragma once
// An RGBA8 texture kept on the CPU. Pixel (0, 0) is the first stored pixel; a
// coordinate (u, v) in [0, 1] maps onto columns and rows. Version() is bumped by Apply().
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class WrapMode { Repeat = 0, Clamp = 1 };

class Texture2D {
public:
    Texture2D(int width, int height);
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
    // Decodes a PNG resource ("Planets/Earth/LOD0/Materials/country_palette"); null when missing.
    static std::shared_ptr<Texture2D> Load(const std::string& resourcePath);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    FilterMode Filter() const { return _filter; }
    WrapMode Wrap() const { return _wrap; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::uint64_t Version() const { return _version; }
    // Colour of a pixel in [0, 1]; coordinates outside the texture follow the wrap mode.
    glm::vec4 GetPixel(int x, int y) const;
    // Sampled with bilinear filtering at a normalised coordinate, whatever the filter mode.
    glm::vec4 GetPixelBilinear(float u, float v) const;
    // Sampled as the texture's filter mode says.
    glm::vec4 Sample(float u, float v) const;

    void SetName(std::string name) { _name = std::move(name); }
    void SetFilter(FilterMode filter) { _filter = filter; }
    void SetWrap(WrapMode wrap) { _wrap = wrap; }
    void SetPixel(int x, int y, const glm::vec4& color);
    void Apply() { ++_version; }

private:
    int WrapCoord(int c, int size) const;

    int _width;
    int _height;
    std::string _name;
    std::vector<std::uint8_t> _pixels;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Repeat;
    std::uint64_t _version = 1;
};

}  // namespace Engine
