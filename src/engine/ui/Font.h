#pragma once
// A TrueType font baked once into an RGBA atlas (white glyphs, coverage in alpha) with
// stb_truetype. The same metrics serve headless layout and window drawing, so a label
// measures the same with and without a window. Sizes are in canvas units: a glyph
// drawn at size S is the baked glyph scaled by S / BakeSize().
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

namespace Engine {

class Font {
public:
    struct Glyph {
        glm::vec2 offset;   // top-left of the quad from the pen on the baseline, y down
        glm::vec2 size;     // quad size
        glm::vec2 uvMin, uvMax;
        float advance = 0;
    };

    static constexpr const char* DefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Face names a label's "_font" may give instead of a file.
    static constexpr const char* RegularFace = "Regular";
    static constexpr const char* BoldFace = "Bold";
    // The UI's font, loaded on first use; null (with an error log) when the file is missing.
    static std::shared_ptr<Font> Default();
    // The bold face of the UI's font, baked like the default one.
    static std::shared_ptr<Font> Bold();
    static std::shared_ptr<Font> Load(const std::string& ttfFile, float bakeSize = 64.0f);
    // A font by face name ("Regular", "Bold"), by file name in the font folder
    // ("DejaVuSans-Bold") or by full path, loaded once; null when it cannot be read.
    static std::shared_ptr<Font> Find(std::string_view name);

    float BakeSize() const { return _bakeSize; }
    // Per unit of size: multiply by the font size.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }  // negative
    float LineHeight() const { return _ascent - _descent + _lineGap; }
    // The glyph of a code point at the bake size; '?' stands in for missing ones.
    const Glyph& GetGlyph(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return _glyphs.count(codepoint) != 0; }
    float Advance(char32_t codepoint, float size) const { return GetGlyph(codepoint).advance * size / _bakeSize; }
    float MeasureWidth(std::string_view utf8, float size) const;
    const std::shared_ptr<SpriteTexture>& Atlas() const { return _atlas; }
    // A solid texel of the atlas, so untextured shapes batch with text.
    glm::vec2 WhiteUv() const { return _whiteUv; }

    // Decodes one UTF-8 code point at i and advances i; bad bytes decode as U+FFFD.
    static char32_t NextCodepoint(std::string_view s, size_t& i);

private:
    float _bakeSize = 64;
    float _ascent = 0.8f, _descent = -0.2f, _lineGap = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    Glyph _missing;
    glm::vec2 _whiteUv{1, 1};
    std::shared_ptr<SpriteTexture> _atlas;
};

}  // namespace Engine
