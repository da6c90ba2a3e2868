/*
 * Lays a rich-text string out as a mesh with one quad per visible glyph and hangs it on the object
 * for drawing. Setters ignore equal values; a real change bumps the version and rebuilds at once,
 * while the accessors build only if nothing has been laid out yet. Build() keeps a plain copy of
 * the positions beside the mesh, from which RestorePlain() undoes what a modifier moved.
 */
#include "engine/render/WorldText.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/ui/UIJson.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

ENGINE_TYPE(Engine::WorldText, "Engine.WorldText", Engine::Component);

namespace Engine {

void WorldText::Reflect(TypeBuilder<WorldText>& t) {
    t.Field("_text", &WorldText::_text)
        .Field("_fontSize", &WorldText::_fontSize)
        .Field("_size", &WorldText::_size)
        .Field("_color", &WorldText::_color);
}

void WorldText::SetText(std::string_view text) {
    if (_text == text) return;
    // The new string is complete before the old one is replaced, so the view may point into the
    // label's own text.
    _text = std::string(text);
    Changed();
}

void WorldText::SetFontSize(float size) {
    if (_fontSize == size) return;
    _fontSize = size;
    Changed();
}

void WorldText::SetSize(const glm::vec2& size) {
    if (_size == size) return;
    _size = size;
    Changed();
}

void WorldText::SetColor(const glm::vec4& color) {
    if (_color == color) return;
    _color = color;
    Changed();
}

void WorldText::Awake() {
    auto* filter = gameObject()->GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    // The mesh object stays the same across rebuilds, so handing it over once is enough.
    filter->SetSharedMesh(TextMesh());
    auto* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    if (!renderer->SharedMaterial()) renderer->SetSharedMaterial(TextMaterial());
}

// The static reference is weak: labels share the material while something holds it, and once the
// last holder lets go the next call makes a new one.
std::shared_ptr<Material> WorldText::TextMaterial() {
    static std::weak_ptr<Material> shared;
    if (auto material = shared.lock()) return material;
    auto material = std::make_shared<Material>("WorldText", "Unlit/Text");
    if (auto font = Font::Default(); font && font->Atlas()) {
        const auto& atlas = *font->Atlas();
        auto texture = std::make_shared<Texture2D>(atlas.Width(), atlas.Height(), atlas.Pixels());
        texture->SetFilter(FilterMode::Bilinear);
        texture->SetWrap(WrapMode::Clamp);
        material->SetTexture("_MainTex", std::move(texture));
    }
    shared = material;
    return material;
}

const std::shared_ptr<Mesh>& WorldText::TextMesh() {
    if (!_built) Build();
    return _mesh;
}

const std::vector<WorldText::Character>& WorldText::Characters() {
    if (!_built) Build();
    return _characters;
}

const std::vector<glm::vec3>& WorldText::PlainVertices() {
    if (!_built) Build();
    return _plain;
}

void WorldText::RestorePlain() {
    if (!_built) Build();
    _mesh->SetVertices(_plain);
}

// Runs in two passes, because a line can be centred only once its whole width is known. The first
// splits the runs into lines and notes each character's pen position, the second places the
// glyphs. Without a font, characters are still listed but get no quads.
void WorldText::Build() {
    _built = true;
    _characters.clear();
    _plain.clear();
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    const auto font = Font::Default();

    // Lines of characters with their colours first, then placed: centred in the rectangle.
    struct Pending {
        char32_t c;
        glm::vec4 color;
        float pen;
    };
    // Starting with one empty line keeps back() valid, also for an empty text.
    std::vector<std::vector<Pending>> lines(1);
    std::vector<float> widths(1, 0.0f);
    for (const TextRun& run : RichText::Parse(_text, _color)) {
        if (run.kind != TextRun::Kind::Text) continue;
        for (size_t i = 0; i < run.text.size();) {
            const char32_t c = Font::NextCodepoint(run.text, i);
            if (c == U'\n') {
                // The line break is kept as a character of the line it ends, so Characters() has
                // an entry for it too.
                lines.back().push_back({c, run.color, widths.back()});
                lines.emplace_back();
                widths.push_back(0.0f);
                continue;
            }
            lines.back().push_back({c, run.color, widths.back()});
            widths.back() += font ? font->Advance(c, _fontSize) : _fontSize * 0.5f;
        }
    }
    const float lineHeight = font ? font->LineHeight() * _fontSize : _fontSize;
    const float ascent = font ? font->Ascent() * _fontSize : _fontSize * 0.8f;
    // The block is centred on y = 0: two lines of height 1.2 start at 1.2 and end at -1.2.
    const float top = lineHeight * float(lines.size()) / 2.0f;
    // Turns glyph sizes and offsets from the size the font was baked at into world units.
    const float scale = font ? _fontSize / font->BakeSize() : 0.0f;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float left = -widths[l] / 2.0f;
        const float baseline = top - ascent - lineHeight * float(l);
        for (const Pending& p : lines[l]) {
            Character ch;
            ch.codepoint = p.c;
            ch.line = int(l);
            const float advance = font ? font->Advance(p.c, _fontSize) : 0.0f;
            // Text reads along the object's -x: a camera turned like the label has its screen
            // right there.
            ch.baseline = {-(left + p.pen + advance / 2.0f), baseline};
            const bool blank = p.c == U'\n' || p.c == U' ' || p.c == U'\t' || !font;
            if (!blank) {
                const Font::Glyph& g = font->GetGlyph(p.c);
                if (g.size.x > 0 && g.size.y > 0) {
                    ch.visible = true;
                    // Taken before the insert, so it is the index of the quad's first vertex.
                    ch.firstVertex = int(_plain.size());
                    // Glyph offsets run y down from the pen; the world runs y up.
                    const float x0 = left + p.pen + g.offset.x * scale, x1 = x0 + g.size.x * scale;
                    const float y1 = baseline - g.offset.y * scale, y0 = y1 - g.size.y * scale;
                    _plain.insert(_plain.end(), {{-x0, y0, 0}, {-x0, y1, 0}, {-x1, y1, 0}, {-x1, y0, 0}});
                    uv.insert(uv.end(), {{g.uvMin.x, g.uvMax.y}, {g.uvMin.x, g.uvMin.y}, {g.uvMax.x, g.uvMin.y}, {g.uvMax.x, g.uvMax.y}});
                    colors.insert(colors.end(), 4, p.color);
                    const auto v = std::uint32_t(ch.firstVertex);
                    indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
                }
            }
            _characters.push_back(ch);
        }
    }
    // Indices are emptied first and set last, so that none points past the end of a shorter vertex
    // list in between.
    _mesh->SetIndices({});
    _mesh->SetVertices(_plain);
    _mesh->SetUV(std::move(uv));
    _mesh->SetColors(std::move(colors));
    _mesh->SetNormals(std::vector<glm::vec3>(_plain.size(), glm::vec3(0, 0, -1)));
    _mesh->SetIndices(std::move(indices));
}

}  // namespace Engine
