/*
 * Packing runs in three steps over one list of slots. The first loop gives the accepted sprites a
 * cell in left-to-right rows, the second copies their pixels into a buffer sized from the space
 * used, and the third makes new sprites over the finished texture. Find then maps a source sprite
 * to its packed form by pointer.
 */
#include "engine/ui/SpritePacker.h"

#include <algorithm>
#include <unordered_set>

namespace Engine {
namespace {

constexpr int Edge = 1;  // border pixels repeated round each rectangle

struct Slot {
    SpritePtr source;
    int x, y, w, h;  // the sprite's own pixels in the atlas
};

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

SpritePacker SpritePacker::Pack(const std::vector<SpritePtr>& sprites, int maxWidth, int maxHeight) {
    SpritePacker atlas;
    std::vector<Slot> slots;
    std::unordered_set<const Sprite*> seen;
    int x = 0, y = 0, rowHeight = 0, usedWidth = 0;
    for (const SpritePtr& s : sprites) {
        // The insert doubles as the duplicate test: a sprite listed again fails it and gets no
        // second cell.
        if (!s || !s->Texture() || !seen.insert(s.get()).second) continue;
        const glm::vec4& r = s->PixelRect();
        const int w = std::max(1, int(r.z)), h = std::max(1, int(r.w));
        const int cellW = w + 2 * Edge, cellH = h + 2 * Edge;
        if (cellW > maxWidth) continue;
        if (x + cellW > maxWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // Skips rather than stops, because a shorter sprite later in the list may still fit.
        if (y + cellH > maxHeight) continue;
        // The slot starts inside the border: a 30x30 sprite placed first sits at (1, 1), its cell
        // is 32 wide, and the next cell starts at x = 32.
        slots.push_back({s, x + Edge, y + Edge, w, h});
        x += cellW;
        rowHeight = std::max(rowHeight, cellH);
        usedWidth = std::max(usedWidth, x);
    }
    if (slots.empty()) return atlas;
    const int width = NextPowerOfTwo(usedWidth), height = NextPowerOfTwo(y + rowHeight);
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4, 0);
    for (const Slot& slot : slots) {
        const SpriteTexture& src = *slot.source->Texture();
        const glm::vec4& r = slot.source->PixelRect();
        const int sx0 = int(r.x), sy0 = int(r.y);
        // Each atlas pixel of the cell reads the nearest pixel of the source rectangle.
        for (int dy = -Edge; dy < slot.h + Edge; ++dy) {
            // The inner clamp repeats the border (dy = -1 reads row 0, dy = h reads row h - 1);
            // the outer one keeps the read inside the source texture.
            const int sy = std::clamp(sy0 + std::clamp(dy, 0, slot.h - 1), 0, src.Height() - 1);
            for (int dx = -Edge; dx < slot.w + Edge; ++dx) {
                const int sx = std::clamp(sx0 + std::clamp(dx, 0, slot.w - 1), 0, src.Width() - 1);
                const unsigned char* from = &src.Pixels()[(size_t(sy) * size_t(src.Width()) + size_t(sx)) * 4];
                unsigned char* to = &pixels[(size_t(slot.y + dy) * size_t(width) + size_t(slot.x + dx)) * 4];
                std::copy(from, from + 4, to);
            }
        }
    }
    atlas._texture = std::make_shared<SpriteTexture>(width, height, std::move(pixels));
    for (const Slot& slot : slots) {
        auto packed = std::make_shared<Sprite>(slot.source->Name(), atlas._texture,
                                               glm::vec4(float(slot.x), float(slot.y), float(slot.w), float(slot.h)));
        atlas._packed[slot.source.get()] = {slot.source, std::move(packed)};
    }
    return atlas;
}

SpritePtr SpritePacker::Find(const SpritePtr& sprite) const {
    if (!sprite) return sprite;
    auto it = _packed.find(sprite.get());
    return it == _packed.end() ? sprite : it->second.second;
}

}  // namespace Engine
