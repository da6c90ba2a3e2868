#pragma once
// A text label with rich-text markup (see RichText.h): colours, underline, strikethrough and inline
// sprites from a sprite atlas. Text wraps at the rect's width when Wrap() is on and is
// placed by the alignment. The laid-out text is cached until the text, style or width
// changes, so drawing a label that did not change is cheap.
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ITextLabel.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Font;
class SpriteAtlas;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One laid-out piece of a label, relative to the rect's top-left corner, y down (units).
struct TextQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
    const SpriteTexture* texture = nullptr;
    glm::vec4 color{1};
};

struct TextLayout {
    std::vector<TextQuad> quads;  // glyphs, sprites and underlines in drawing order
    glm::vec2 size{0};            // the text's extent (units)
    int lines = 0;
};

class Label : public Graphic, public ILayoutSource, public ITextLabel {
public:
    Label() = default;

    const std::string& Text() const override { return _text; }
    float FontSize() const { return _fontSize; }
    TextAlignment Alignment() const { return _alignment; }
    bool Wrap() const { return _wrap; }
    bool RichTextEnabled() const { return _richText; }
    bool Underline() const { return _underline; }
    bool Strikethrough() const { return _strikethrough; }
    // The font named by "_font" (a face such as "Bold", or a file; see Font::Find), the
    // default font when none is named or the named one cannot be read.
    const std::shared_ptr<Font>& GetFont() const;
    const std::string& FontName() const { return _fontName; }
    std::shared_ptr<SpriteAtlas> Atlas() const;
    // The parsed markup; plain text is one run when rich text is off.
    std::vector<TextRun> Runs() const;
    // The text as shown, markup removed.
    std::string PlainText() const;
    // Laid out for the current rect width (or unbounded when not wrapping).
    const TextLayout& Layout() const;
    float PreferredWidth() const;
    float PreferredHeight() const;

    void SetText(std::string_view text) override;
    void SetFontSize(float size);
    void SetAlignment(TextAlignment a);
    void SetWrap(bool on);
    void SetRichText(bool on);
    void SetUnderline(bool on);
    void SetStrikethrough(bool on);
    void SetFont(std::shared_ptr<Font> font);
    // A face ("Regular", "Bold"), a font file by name ("DejaVuSans-Bold") from the font
    // folder, or a full path.
    void SetFont(std::string_view name);
    void SetAtlas(std::string resourcePath);

    void Populate(UIDrawContext& ctx) const override;
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }
    float FlexibleSize(int) const override { return -1; }

    static void Reflect(TypeBuilder<Label>& t);

private:
    TextLayout Build(float maxWidth) const;
    void Invalidate() { _cacheValid = false; _prefValid = false; }

    std::string _text;
    float _fontSize = 40.0f;
    TextAlignment _alignment = TextAlignment::Center;
    bool _wrap = true;
    bool _richText = true;
    bool _underline = false;
    bool _strikethrough = false;
    std::string _fontName;
    std::string _atlas;

    mutable std::shared_ptr<Font> _font;
    mutable bool _cacheValid = false;
    mutable float _cacheWidth = -1;
    mutable glm::vec4 _cacheColor{-1};
    mutable TextLayout _cache;
    mutable bool _prefValid = false;
    mutable glm::vec2 _pref{0};
};

}  // namespace Engine
