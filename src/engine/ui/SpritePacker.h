#pragma once
// Packs sprites of separate textures into one texture made at run time, so everything
// drawn from them can share a draw. Each packed sprite keeps its name and pixel size
// and points at its rectangle of the shared texture, edged by a copy of its border
// pixels so filtering at the rectangle's edge reads no neighbour.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

namespace Engine {

class SpritePacker {
public:
    // Packs the sprites in the order given, rows filled left to right up to `maxWidth`
    // pixels; the same sprite listed twice is packed once. Null entries, and sprites that
    // do not fit the width or would push the height past `maxHeight`, are left out
    // (Find answers them with themselves).
    static SpritePacker Pack(const std::vector<SpritePtr>& sprites, int maxWidth = 2048, int maxHeight = 4096);

    // The packed form of a sprite given to Pack; any other sprite (or null) as it is.
    SpritePtr Find(const SpritePtr& sprite) const;
    bool Contains(const Sprite* sprite) const { return _packed.count(sprite) != 0; }
    // The shared texture; null when nothing was packed.
    const std::shared_ptr<SpriteTexture>& Texture() const { return _texture; }
    size_t Count() const { return _packed.size(); }

private:
    std::shared_ptr<SpriteTexture> _texture;
    // Keyed by the source sprite, which is also held so the key stays valid.
    std::unordered_map<const Sprite*, std::pair<SpritePtr, SpritePtr>> _packed;
};

}  // namespace Engine
