/*
 * Loads TrueType files, bakes a fixed set of characters into one atlas and measures UTF-8 text
 * with the result. Load does all the baking up front: it packs the glyphs, stores their coverage
 * as alpha, then records each glyph's quad, texture rectangle and advance in pixels at the bake
 * size. Default, Bold and Find cache loaded fonts for the whole process. MeasureWidth decodes text
 * with NextCodepoint, looks glyphs up with GetGlyph and scales the sum to the wanted size.
 */
#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

namespace Engine {
namespace {
// Latin with its accents, Cyrillic, and a few symbols the texts use.
struct Range {
    char32_t first;
    int count;
};
constexpr Range kRanges[] = {{0x20, 0x5F}, {0xA0, 0x60}, {0x100, 0x80}, {0x400, 0x100}, {0x2013, 0x14},
                             {0x20AC, 1},  {0x2190, 4},  {0x2605, 2},   {0x2713, 1},     {0xFFFD, 1}};
constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;
}  // namespace

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load(DefaultFile);
    return font;
}

std::shared_ptr<Font> Font::Bold() {
    static std::shared_ptr<Font> font = Load(BoldFile);
    return font;
}

std::shared_ptr<Font> Font::Find(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    if (name.empty() || name == RegularFace) return Default();
    if (name == BoldFace) return Bold();
    std::string path(name);
    if (path.find('/') == std::string::npos) path = "/usr/share/fonts/truetype/dejavu/" + path + ".ttf";
    // Caught again as paths, so the two standard faces are not baked a second time.
    if (path == DefaultFile) return Default();
    if (path == BoldFile) return Bold();
    auto it = fonts.find(path);
    if (it != fonts.end()) return it->second;
    auto font = Load(path);
    // A failed load is stored as null too, so the file is not tried again.
    fonts.emplace(path, font);
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& ttfFile, float bakeSize) {
    std::ifstream in(ttfFile, std::ios::binary);
    if (!in) {
        Log::Error("Font {} not found", ttfFile);
        return nullptr;
    }
    // stb_truetype keeps pointers into this buffer, so it has to outlive the last use of info.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Error("Font {} could not be read", ttfFile);
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->_bakeSize = bakeSize;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Scaled to a pixel height of 1, the metrics are fractions of the font size, with ascent minus
    // descent equal to 1.
    float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
    font->_ascent = ascent * unit;
    font->_descent = descent * unit;
    font->_lineGap = gap * unit;

    // Packed into a 1024-wide atlas, taller as needed: the bold face does not fit a square one.
    const int width = kAtlasWidth;
    int height = kAtlasWidth;
    std::vector<unsigned char> alpha;
    std::vector<std::vector<stbtt_packedchar>> packed;
    for (;;) {
        alpha.assign(size_t(width) * height, 0);
        packed.clear();
        for (const Range& r : kRanges) packed.emplace_back(r.count);
        std::vector<stbtt_pack_range> ranges;
        for (size_t i = 0; i < std::size(kRanges); ++i) {
            stbtt_pack_range pr{};
            pr.font_size = bakeSize;
            pr.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
            pr.num_chars = kRanges[i].count;
            pr.chardata_for_range = packed[i].data();
            ranges.push_back(pr);
        }
        stbtt_pack_context pc;
        stbtt_PackBegin(&pc, alpha.data(), width, height, 0, 2, nullptr);
        bool fits = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
        stbtt_PackEnd(&pc);
        if (fits) break;
        // Heights tried are 1024, 2048 and 4096; after that the font is kept with the glyphs that
        // did fit.
        if (height >= kMaxAtlasHeight) {
            Log::Error("Font {}: not every glyph fits the {}x{} atlas", ttfFile, width, height);
            break;
        }
        height *= 2;
    }

    // A solid texel in the corner lets untextured shapes share the font's texture.
    for (int y = height - 2; y < height; ++y)
        for (int x = width - 2; x < width; ++x) alpha[size_t(y) * width + x] = 255;
    std::vector<unsigned char> rgba(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    font->_atlas = std::make_shared<SpriteTexture>(width, height, std::move(rgba));

    for (size_t r = 0; r < std::size(kRanges); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            char32_t cp = kRanges[r].first + i;
            // Characters the font lacks get no entry, so GetGlyph falls back to the question mark;
            // space is exempt.
            if (cp > 0x20 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& pch = packed[r][i];
            Glyph g;
            g.offset = {pch.xoff, pch.yoff};
            g.size = {pch.xoff2 - pch.xoff, pch.yoff2 - pch.yoff};
            g.uvMin = {pch.x0 / float(width), pch.y0 / float(height)};
            g.uvMax = {pch.x1 / float(width), pch.y1 / float(height)};
            g.advance = pch.xadvance;
            font->_glyphs[cp] = g;
        }
    }
    // The point where the four solid texels meet, so filtering blends only white: at width 1024, u
    // is 1023/1024, the border of columns 1022 and 1023.
    font->_whiteUv = glm::vec2((width - 1) / float(width), (height - 1) / float(height));
    auto q = font->_glyphs.find(U'?');
    if (q != font->_glyphs.end()) font->_missing = q->second;
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) const {
    auto it = _glyphs.find(codepoint);
    return it == _glyphs.end() ? _missing : it->second;
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    float w = 0;
    for (size_t i = 0; i < utf8.size();) w += GetGlyph(NextCodepoint(utf8, i)).advance;
    // Advances are in bake pixels: 30 baked at 48 becomes 15 at size 24.
    return w * size / _bakeSize;
}

char32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes: 0xE2 shifted right by 4 is
    // 14, so two follow. -1 marks a stray continuation or invalid byte.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // Each path moves i on by at least one byte, so loops over broken text still end.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The bytes E2 82 AC build up 0x2, 0x82 and then 0x20AC.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) {
            // Stops at the offending byte, so it is decoded next: C3 41 gives 0xFFFD, then 'A'.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace Engine
