#pragma once
// Sprites: a rectangle of an RGBA texture. Textures are plain pixel buffers; the
// window backend uploads each one once (keyed by its address) and again when its
// version changes. Headless runs only keep the pixels.
//
// Sprites named in data are written "Atlas/Path:name" or "Atlas/Path#index"
// (a SpriteAtlas asset and one of its sprites) and resolved through Sprite::Find.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Engine {

class SpriteTexture {
public:
    SpriteTexture(int width, int height, std::vector<unsigned char> rgba);
    // Decodes a PNG (or any format stb_image reads); null on failure.
    static std::shared_ptr<SpriteTexture> FromFile(std::string_view resourcePath);
    // A 1x1 white texture: the default of images without a sprite.
    static const std::shared_ptr<SpriteTexture>& White();

    // Unique for the process's lifetime, so uploads can be keyed by it.
    std::uint64_t Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<unsigned char>& Pixels() const { return _pixels; }
    // Bumped whenever the pixels change, so uploads can refresh.
    int Version() const { return _version; }
    glm::vec4 PixelAt(int x, int y) const;

    std::vector<unsigned char>& EditPixels() {
        ++_version;
        return _pixels;
    }

private:
    int _width;
    int _height;
    std::vector<unsigned char> _pixels;
    int _version = 1;
    std::uint64_t _id;
};

class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<SpriteTexture> texture, glm::vec4 pixelRect);
    // The whole texture as a sprite.
    static std::shared_ptr<Sprite> FromTexture(std::string name, std::shared_ptr<SpriteTexture> texture);
    // "Atlas/Path:name" or "Atlas/Path#index"; null (with an error log) when unknown.
    static std::shared_ptr<Sprite> Find(std::string_view reference);

    const std::string& Name() const { return _name; }
    const SpriteTexture* Texture() const { return _texture.get(); }
    const std::shared_ptr<SpriteTexture>& SharedTexture() const { return _texture; }
    // x, y, width, height in texture pixels, y down from the texture's top.
    const glm::vec4& PixelRect() const { return _rect; }
    glm::vec2 Size() const { return {_rect.z, _rect.w}; }
    // Normalised uv of the top-left and bottom-right corners.
    glm::vec2 UvMin() const;
    glm::vec2 UvMax() const;
    // The reference it was found by, kept so data written back names it again.
    const std::string& Reference() const { return _reference; }
    void SetReference(std::string r) { _reference = std::move(r); }

private:
    std::string _name;
    std::shared_ptr<SpriteTexture> _texture;
    glm::vec4 _rect;
    std::string _reference;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Engine

// Sprite fields in data: a reference string, or null. A sprite made in code has no reference;
// it is written as a token that only this process resolves, so deep copies keep it.
namespace nlohmann {
template <>
struct adl_serializer<std::shared_ptr<Engine::Sprite>> {
    static void from_json(const json& j, std::shared_ptr<Engine::Sprite>& s);
    static void to_json(json& j, const std::shared_ptr<Engine::Sprite>& s);
};
}  // namespace nlohmann
