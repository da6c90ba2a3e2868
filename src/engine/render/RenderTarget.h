#pragma once
// An off-screen surface a camera can draw into: always a colour attachment, plus what a
// post pass reads: a depth texture, and a depth-normals texture the opaque passes fill
// (view-space normal octahedral in red and green, view depth over the far plane in 16 bits
// across blue and alpha; (0.5, 0.5, 1, 1) where nothing opaque was drawn). Headless it
// only keeps its size; the window build backs it with a framebuffer and can read its
// pixels back. The colour attachment has a format and a filter (RGBA 8 bits, bilinear
// unless set).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace Engine {

class RenderTarget {
public:
    enum Attachment : unsigned { Color = 1u, Depth = 2u, Normals = 4u };
    // Formats of the colour attachment, named as scenes name them ("ARGB32", "ARGBHalf"...).
    enum class ColorFormat {
        ARGB32,
        ARGBHalf,
        ARGBFloat,
        RGB565,
        ARGB4444,
        ARGB1555,
        ARGB2101010,
        RGB111110Float,
        R8,
        RG16,
        RHalf,
        RGHalf,
        RFloat,
        RGFloat,
    };
    // "Default" and "BGRA32" are 8-bit RGBA, "DefaultHDR" half floats; nothing for other names.
    static std::optional<ColorFormat> ParseColorFormat(std::string_view name);
    // "Point", "Bilinear", and "Trilinear" as bilinear (a render target has no mip levels).
    static std::optional<FilterMode> ParseFilterMode(std::string_view name);

    RenderTarget(int width, int height, unsigned attachments = Color)
        : _width(width), _height(height), _attachments(attachments | Color), _version(NextVersion()) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    unsigned Attachments() const { return _attachments; }
    bool Has(Attachment a) const { return (_attachments & a) != 0; }
    // Changed on every resize, format or filter change, so a drawing backend rebuilds its
    // surface. Never repeated across targets: a target made where a freed one lived is not
    // taken for it.
    std::uint64_t Version() const { return _version; }
    ColorFormat Format() const { return _format; }
    FilterMode Filter() const { return _filter; }

    void SetFormat(ColorFormat format) {
        if (format == _format) return;
        _format = format;
        _version = NextVersion();
    }
    void SetFilter(FilterMode filter) {
        if (filter == _filter) return;
        _filter = filter;
        _version = NextVersion();
    }

    void Resize(int width, int height) {
        if (width == _width && height == _height) return;
        _width = width;
        _height = height;
        _version = NextVersion();
    }

private:
    static std::uint64_t NextVersion();

    int _width;
    int _height;
    unsigned _attachments;
    ColorFormat _format = ColorFormat::ARGB32;
    FilterMode _filter = FilterMode::Bilinear;
    std::uint64_t _version;
};

}  // namespace Engine
