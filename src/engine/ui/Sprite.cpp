/*
 * Loads RGBA textures, cuts sprites out of them and converts between sprites and the strings that
 * name them in data. Reading JSON goes to Sprite::Find, which splits the reference and asks an
 * atlas or decodes an image file. Sprites without a reference take another path: writing stores a
 * weak pointer in a process-wide table under a token, and reading looks that token up again.
 */
#include "engine/ui/Sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"

#include <nlohmann/json.hpp>

namespace Engine {

SpriteTexture::SpriteTexture(int width, int height, std::vector<unsigned char> rgba)
    : _width(width), _height(height), _pixels(std::move(rgba)) {
    static std::uint64_t next = 0;
    _id = ++next;
    // Pads a short buffer with zeros and cuts a long one, so it holds exactly four bytes per
    // pixel, as the indexing in PixelAt requires.
    _pixels.resize(static_cast<size_t>(width) * height * 4, 0);
}

std::shared_ptr<SpriteTexture> SpriteTexture::FromFile(std::string_view resourcePath) {
    auto bytes = Assets::ReadBytes(resourcePath);
    if (!bytes) {
        Log::Error("Texture {} not found", resourcePath);
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; n only receives the file's
    // own channel count.
    unsigned char* data = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture {} could not be decoded", resourcePath);
        return nullptr;
    }
    // The pixels must be copied before stb_image's buffer is freed on the next line.
    std::vector<unsigned char> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<SpriteTexture>(w, h, std::move(px));
}

const std::shared_ptr<SpriteTexture>& SpriteTexture::White() {
    static auto white = std::make_shared<SpriteTexture>(1, 1, std::vector<unsigned char>{255, 255, 255, 255});
    return white;
}

// Coordinates outside the texture give transparent black. Inside, a width of 4 puts pixel (1, 2)
// at byte (2 * 4 + 1) * 4 = 36.
glm::vec4 SpriteTexture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return glm::vec4(0);
    const unsigned char* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

Sprite::Sprite(std::string name, std::shared_ptr<SpriteTexture> texture, glm::vec4 pixelRect)
    : _name(std::move(name)), _texture(std::move(texture)), _rect(pixelRect) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::string name, std::shared_ptr<SpriteTexture> texture) {
    // The size is read before texture is moved from; a null texture gives an empty rect.
    glm::vec4 rect(0, 0, texture ? texture->Width() : 0, texture ? texture->Height() : 0);
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect);
}

glm::vec2 Sprite::UvMin() const {
    if (!_texture) return {0, 0};
    return {_rect.x / _texture->Width(), _rect.y / _texture->Height()};
}

// A rect at x = 32, 32 wide, in a texture 128 wide runs from u = 0.25 to 0.5.
glm::vec2 Sprite::UvMax() const {
    if (!_texture) return {1, 1};
    return {(_rect.x + _rect.z) / _texture->Width(), (_rect.y + _rect.w) / _texture->Height()};
}

std::shared_ptr<Sprite> Sprite::Find(std::string_view reference) {
    SpritePtr found;
    // The last separator counts, so earlier ones stay in the path: "UI/Icons#3" is the atlas
    // "UI/Icons" and index 3.
    auto colon = reference.find_last_of(":#");
    if (colon != std::string_view::npos) {
        auto atlas = Assets::Load<SpriteAtlas>(reference.substr(0, colon));
        std::string_view key = reference.substr(colon + 1);
        if (atlas) {
            if (reference[colon] == '#') {
                // from_chars leaves index alone when no number can be read, and Get answers -1
                // with null.
                int index = -1;
                std::from_chars(key.data(), key.data() + key.size(), index);
                found = atlas->Get(index);
            } else {
                found = atlas->Get(key);
            }
        }
    } else {
        // A plain image file is one sprite; keep one per path so it is decoded once.
        static std::map<std::string, SpritePtr, std::less<>> files;
        auto it = files.find(reference);
        // Only successes are stored, so a file that failed is tried again on the next call.
        if (it != files.end()) return it->second;
        if (auto tex = SpriteTexture::FromFile(reference)) {
            found = Sprite::FromTexture(std::string(reference), tex);
            found->SetReference(std::string(reference));
            files.emplace(std::string(reference), found);
        }
    }
    if (!found) Log::Error("Sprite {} not found", reference);
    else if (found->Reference().empty()) found->SetReference(std::string(reference));
    return found;
}

}  // namespace Engine

namespace {
constexpr std::string_view kLiveToken = "$live:";

// Sprites made in code, by the token their copies are written with.
std::map<std::string, std::weak_ptr<Engine::Sprite>, std::less<>>& LiveSprites() {
    static std::map<std::string, std::weak_ptr<Engine::Sprite>, std::less<>> live;
    return live;
}
}  // namespace

namespace nlohmann {
void adl_serializer<std::shared_ptr<Engine::Sprite>>::from_json(const json& j, std::shared_ptr<Engine::Sprite>& s) {
    if (j.is_null()) {
        s = nullptr;
        return;
    }
    std::string ref = j.get<std::string>();
    // Tokens must be caught before Find, which would take their colon for an atlas separator.
    if (std::string_view(ref).starts_with(kLiveToken)) {
        auto it = LiveSprites().find(ref);
        // An unknown token, or one whose sprite has been destroyed, reads as null.
        s = it == LiveSprites().end() ? nullptr : it->second.lock();
        return;
    }
    s = Engine::Sprite::Find(ref);
}

// A reference is preferred because it can be resolved in another process; the token is the
// fallback.
void adl_serializer<std::shared_ptr<Engine::Sprite>>::to_json(json& j, const std::shared_ptr<Engine::Sprite>& s) {
    if (!s) {
        j = nullptr;
        return;
    }
    if (!s->Reference().empty()) {
        j = s->Reference();
        return;
    }
    auto& live = LiveSprites();
    // Forget tokens of sprites that are gone, now and then, so the table stays small.
    static size_t pruneAt = 64;
    if (live.size() >= pruneAt) {
        for (auto it = live.begin(); it != live.end();) it = it->second.expired() ? live.erase(it) : std::next(it);
        // Doubling spreads the cost of the sweep: 100 live sprites put the next one at 200
        // entries, while 20 keep it at 64.
        pruneAt = std::max<size_t>(64, live.size() * 2);
    }
    std::string token = std::string(kLiveToken) + std::to_string(reinterpret_cast<std::uintptr_t>(s.get()));
    // The assignment also replaces an expired entry when a new sprite has the same address.
    live[token] = s;
    j = token;
}
}  // namespace nlohmann
