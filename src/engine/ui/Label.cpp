/*
 * Turns a string into coloured quads and draws them. Runs splits the text into styled runs, Build
 * flattens those into pieces (glyphs, sprites, spaces, newlines), breaks the pieces into lines and
 * places quads, and Populate maps the quads to the screen. Layout keeps the last result of Build
 * for the current rect width and colour, while PreferredWidth measures without a width limit.
 * Setters that change the text or its style call Invalidate, so a new property that affects the
 * layout must do so too.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIJson.h"

ENGINE_TYPE(Engine::Label, "Engine.Label", Engine::Graphic);

namespace Engine {

NLOHMANN_JSON_SERIALIZE_ENUM(TextAlignment, {{TextAlignment::TopLeft, "TopLeft"},
                                             {TextAlignment::Top, "Top"},
                                             {TextAlignment::TopRight, "TopRight"},
                                             {TextAlignment::Left, "Left"},
                                             {TextAlignment::Center, "Center"},
                                             {TextAlignment::Right, "Right"},
                                             {TextAlignment::BottomLeft, "BottomLeft"},
                                             {TextAlignment::Bottom, "Bottom"},
                                             {TextAlignment::BottomRight, "BottomRight"}})

void Label::Reflect(TypeBuilder<Label>& t) {
    // Loading writes the fields without the setters, so the hook drops the font found under the
    // former name and invalidates the layout.
    t.Field("_text", &Label::_text)
        .Field("_fontSize", &Label::_fontSize)
        .Field("_alignment", &Label::_alignment)
        .Field("_wrap", &Label::_wrap)
        .Field("_richText", &Label::_richText)
        .Field("_underline", &Label::_underline)
        .Field("_strikethrough", &Label::_strikethrough)
        .Field("_font", &Label::_fontName)
        .Field("_atlas", &Label::_atlas)
        .Custom([](Label& l, const Json&) {
            l._font.reset();
            l.Invalidate();
        });
}

// Resolved on first use: the font set directly, then the one named, then the default. All can
// fail, and Build then returns an empty layout.
const std::shared_ptr<Font>& Label::GetFont() const {
    if (!_font) _font = Font::Find(_fontName);
    if (!_font) _font = Font::Default();
    return _font;
}

std::shared_ptr<SpriteAtlas> Label::Atlas() const {
    return _atlas.empty() ? SpriteAtlas::Default() : Assets::Load<SpriteAtlas>(_atlas);
}

std::vector<TextRun> Label::Runs() const {
    if (_richText) return RichText::Parse(_text, _color, _underline, _strikethrough);
    TextRun r;
    r.text = _text;
    r.color = _color;
    r.underline = _underline;
    r.strikethrough = _strikethrough;
    if (_text.empty()) return {};
    return {r};
}

std::string Label::PlainText() const { return _richText ? RichText::Plain(_text) : _text; }

void Label::SetText(std::string_view text) {
    if (_text == text) return;
    _text = std::string(text);
    Invalidate();
}

void Label::SetFontSize(float size) {
    if (_fontSize == size) return;
    _fontSize = size;
    Invalidate();
}

void Label::SetAlignment(TextAlignment a) {
    _alignment = a;
    Invalidate();
}

void Label::SetWrap(bool on) {
    _wrap = on;
    Invalidate();
}

void Label::SetRichText(bool on) {
    _richText = on;
    Invalidate();
}

void Label::SetUnderline(bool on) {
    _underline = on;
    Invalidate();
}

void Label::SetStrikethrough(bool on) {
    _strikethrough = on;
    Invalidate();
}

void Label::SetFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    _fontName.clear();
    Invalidate();
}

void Label::SetFont(std::string_view name) {
    _fontName = std::string(name);
    _font.reset();
    Invalidate();
}

void Label::SetAtlas(std::string resourcePath) {
    _atlas = std::move(resourcePath);
    Invalidate();
}

namespace {
struct Piece {
    enum class Kind { Glyph, Sprite, Space, Newline } kind;
    char32_t cp = 0;
    int run = 0;
    float advance = 0;
    SpritePtr sprite;
};
}  // namespace

TextLayout Label::Build(float maxWidth) const {
    TextLayout out;
    const auto& font = GetFont();
    if (!font) return out;
    const float size = _fontSize;
    const float k = size / font->BakeSize();
    std::vector<TextRun> runs = Runs();
    std::shared_ptr<SpriteAtlas> atlas;

    std::vector<Piece> pieces;
    for (size_t ri = 0; ri < runs.size(); ++ri) {
        const TextRun& run = runs[ri];
        if (run.kind == TextRun::Kind::Sprite) {
            if (!atlas) atlas = Atlas();
            SpritePtr sp = atlas ? atlas->Get(run.sprite) : nullptr;
            if (!sp) {
                Log::Warning("Label {}: sprite {} is not in the atlas", Name(), run.sprite);
                continue;
            }
            float h = size;
            // Sprites are as tall as the font size and keep their aspect: a 32x16 sprite at size
            // 20 is 40 wide, and advances 41 with the 5% gap.
            float w = sp->Size().y > 0 ? h * sp->Size().x / sp->Size().y : h;
            pieces.push_back({Piece::Kind::Sprite, 0, static_cast<int>(ri), w + size * 0.05f, sp});
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            char32_t cp = Font::NextCodepoint(run.text, i);
            if (cp == U'\n') pieces.push_back({Piece::Kind::Newline, cp, static_cast<int>(ri), 0, nullptr});
            else if (cp == U'\r') continue;
            else
                pieces.push_back({cp == U' ' ? Piece::Kind::Space : Piece::Kind::Glyph, cp, static_cast<int>(ri),
                                  font->GetGlyph(cp).advance * k, nullptr});
        }
    }

    // Greedy line breaking at spaces; a word longer than the line is broken where it overflows.
    struct Line {
        // end is exclusive. The space or newline a line breaks at belongs to neither line.
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    bool wrap = _wrap && maxWidth > 0 && maxWidth < std::numeric_limits<float>::max();
    size_t lineStart = 0;
    float x = 0;
    size_t lastSpace = std::string::npos;
    // Trailing spaces are left out, so they do not shift centred or right-aligned lines.
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && pieces[e - 1].kind == Piece::Kind::Space) --e;
        float w = 0;
        for (size_t i = b; i < e; ++i) w += pieces[i].advance;
        return w;
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.kind == Piece::Kind::Newline) {
            lines.push_back({lineStart, i, widthOf(lineStart, i)});
            lineStart = i + 1;
            x = 0;
            lastSpace = std::string::npos;
            continue;
        }
        // Spaces do not trigger a break and may hang past the edge. i > lineStart lets a piece
        // wider than the rect stay at the start of its line, with no empty line before it.
        if (wrap && p.kind != Piece::Kind::Space && x + p.advance > maxWidth && i > lineStart) {
            if (lastSpace != std::string::npos && lastSpace >= lineStart) {
                lines.push_back({lineStart, lastSpace, widthOf(lineStart, lastSpace)});
                lineStart = lastSpace + 1;
            } else {
                lines.push_back({lineStart, i, widthOf(lineStart, i)});
                lineStart = i;
            }
            x = 0;
            // Pieces after the space move down with the word. With advances of 15 and a width of
            // 100, "aa bbbb" overflows at the last b (90 + 15); the break falls at the space and x
            // restarts at 45 for the three b's already passed.
            for (size_t j = lineStart; j < i; ++j) x += pieces[j].advance;
            lastSpace = std::string::npos;
        }
        if (p.kind == Piece::Kind::Space) lastSpace = i;
        x += p.advance;
    }
    // A trailing newline opens one more, empty line: "a\n" makes two. lines.empty() is tested
    // before pieces.back(), which must not be called on an empty vector.
    if (lineStart < pieces.size() || lines.empty() || pieces.back().kind == Piece::Kind::Newline)
        lines.push_back({lineStart, pieces.size(), widthOf(lineStart, pieces.size())});
    if (pieces.empty()) {
        out.lines = 0;
        return out;
    }

    const float lineHeight = font->LineHeight() * size;
    const float ascent = font->Ascent() * size;
    float blockWidth = 0;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    // Lines align within the rect; measured without one, within the widest line.
    float alignWidth = maxWidth > 0 && maxWidth < std::numeric_limits<float>::max() ? maxWidth : blockWidth;
    // The enum value encodes both axes: value % 3 is the column (0 left, 1 centre, 2 right) and
    // Populate takes value / 3 as the row. A reordered enum would break both.
    int column = static_cast<int>(_alignment) % 3;
    const auto& white = font->WhiteUv();
    const SpriteTexture* fontTex = font->Atlas().get();

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // A 120 wide line in a width of 200 starts at 0, 40 or 80. y runs down from the top of the
        // block, with the first baseline one ascent below it.
        float pen = (alignWidth - line.width) * 0.5f * column;
        float baseline = li * lineHeight + ascent;
        // A bar under (underline) or through (strikethrough) each marked stretch of the line.
        struct Bar {
            float start = 0;
            int run = -1;
        } under, strike;
        // Closes an open bar at endX; run -1 means none is open. Both uv corners sit on the solid
        // texel, so the bar shares the glyphs' texture, and its colour is that of the run it
        // opened in.
        auto flush = [&](Bar& bar, float endX, float top, float thickness) {
            if (bar.run < 0) return;
            TextQuad q;
            q.min = {bar.start, top};
            q.max = {endX, top + thickness};
            q.uvMin = q.uvMax = white;
            q.texture = fontTex;
            q.color = runs[bar.run].color;
            out.quads.push_back(q);
            bar.run = -1;
        };
        // Bars do not get thinner than 1 unit: 6% of size 10 is 0.6, drawn as 1, while size 50
        // gives 3.
        const float underTop = baseline + size * 0.08f, underThickness = std::max(1.0f, size * 0.06f);
        const float strikeThickness = std::max(1.0f, size * 0.07f), strikeTop = baseline - size * 0.3f - strikeThickness * 0.5f;
        auto track = [&](Bar& bar, bool marked, int run, float top, float thickness) {
            if (marked && bar.run < 0) {
                bar.start = pen;
                bar.run = run;
            } else if (!marked) {
                flush(bar, pen, top, thickness);
            }
        };
        size_t end = line.end;
        while (end > line.begin && pieces[end - 1].kind == Piece::Kind::Space) --end;
        for (size_t i = line.begin; i < end; ++i) {
            const Piece& p = pieces[i];
            const TextRun& run = runs[p.run];
            // Has to run before pen moves: a bar then starts at the left edge of the first marked
            // piece and ends at that of the first unmarked one.
            track(under, run.underline, p.run, underTop, underThickness);
            track(strike, run.strikethrough, p.run, strikeTop, strikeThickness);
            if (p.kind == Piece::Kind::Glyph) {
                const Font::Glyph& g = font->GetGlyph(p.cp);
                if (g.size.x > 0 && g.size.y > 0) {
                    TextQuad q;
                    q.min = glm::vec2(pen, baseline) + g.offset * k;
                    q.max = q.min + g.size * k;
                    q.uvMin = g.uvMin;
                    q.uvMax = g.uvMax;
                    q.texture = fontTex;
                    q.color = run.color;
                    out.quads.push_back(q);
                }
            } else if (p.kind == Piece::Kind::Sprite) {
                TextQuad q;
                // Takes the gap added to the advance off again; the quad spans 0.82 above to 0.18
                // below the baseline, one font size in all.
                float w = p.advance - size * 0.05f;
                q.min = {pen, baseline - size * 0.82f};
                q.max = {pen + w, baseline + size * 0.18f};
                q.uvMin = p.sprite->UvMin();
                q.uvMax = p.sprite->UvMax();
                q.texture = p.sprite->Texture();
                q.color = run.tint ? run.color : glm::vec4(1, 1, 1, run.color.a);
                out.quads.push_back(q);
            }
            pen += p.advance;
        }
        flush(under, pen, underTop, underThickness);
        flush(strike, pen, strikeTop, strikeThickness);
    }
    out.size = {blockWidth, lines.size() * lineHeight};
    out.lines = static_cast<int>(lines.size());
    return out;
}

const TextLayout& Label::Layout() const {
    RectTransform* r = Rect();
    float width = r ? r->Size().x : std::numeric_limits<float>::max();
    // The colour is compared here because SetColor in Graphic does not invalidate, and the quads
    // hold colours worked out from it.
    if (!_cacheValid || _cacheWidth != width || _cacheColor != _color) {
        _cache = Build(width);
        _cacheWidth = width;
        _cacheColor = _color;
        _cacheValid = true;
    }
    return _cache;
}

// An unlimited width switches wrapping off in Build, so only newlines split the text.
float Label::PreferredWidth() const {
    if (!_prefValid || _cacheColor != _color) {
        _pref.x = Build(std::numeric_limits<float>::max()).size.x;
        _prefValid = true;
    }
    return _pref.x;
}

// Wraps at the rect's present width, so the width has to be settled before the height is asked
// for.
float Label::PreferredHeight() const { return Layout().size.y; }

void Label::Populate(UIDrawContext& ctx) const {
    RectTransform* rect = Rect();
    if (!rect) return;
    const TextLayout& layout = Layout();
    if (layout.quads.empty()) return;
    glm::vec4 r = rect->Rect();
    // For a rect from 0 to 100 and a 40 high block, top is 100, 70 or 40 for rows 0 to 2.
    int row = static_cast<int>(_alignment) / 3;
    // Text coordinates run down from the block's top; the block sits in the rect by the alignment.
    float top = r.y + r.w - (r.w - layout.size.y) * 0.5f * row;
    glm::mat3 m = ctx.canvasToScreen * rect->LocalToCanvas();
    auto screen = [&](float x, float y) {
        glm::vec3 p = m * glm::vec3(r.x + x, top - y, 1);
        return glm::vec2(p.x, p.y);
    };
    // Applied per draw rather than in Build, so a state change or a fading group leaves the cached
    // layout valid.
    glm::vec4 tint = _stateTint;
    tint.a *= ctx.alpha;
    for (const TextQuad& q : layout.quads) {
        // Clockwise from the top left; the uv list below must keep the same order.
        glm::vec2 p[4] = {screen(q.min.x, q.min.y), screen(q.max.x, q.min.y), screen(q.max.x, q.max.y),
                          screen(q.min.x, q.max.y)};
        glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        ctx.list.Quad(q.texture, p, uv, UIDrawList::Pack(q.color * tint));
    }
}

}  // namespace Engine
