// Rich-text markup and how labels lay it out and draw it.
#include "UITestFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteAtlas.h"

using namespace Engine;

namespace {
// Checks rich text in two stages: markup parsed into runs, and labels turning those runs into
// quads, draw commands and sizes. The small helpers build expected runs, so parser results can be
// compared as whole lists. Label tests change a property and read the layout or a new draw list,
// counting quads: one per visible glyph or sprite and one per underline or strikethrough bar.
// Layout and draw coordinates have y growing downwards.
const glm::vec4 kWhite(1), kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1);

TextRun Text(std::string s, glm::vec4 c = kWhite, bool u = false) {
    TextRun r;
    r.text = std::move(s);
    r.color = c;
    r.underline = u;
    return r;
}
// Takes a finished run and returns it struck, so it can be put around Text to expect underline and
// strikethrough together.
TextRun Struck(TextRun r) {
    r.strikethrough = true;
    return r;
}
// The colour is kept in the run even when tint is false; tint says whether drawing applies it.
TextRun SpriteRun(int i, glm::vec4 c = kWhite, bool tint = false) {
    TextRun r;
    r.kind = TextRun::Kind::Sprite;
    r.sprite = i;
    r.color = c;
    r.tint = tint;
    return r;
}
}  // namespace

TEST(RichText, ColouredDigitThenSprite) {
    auto runs = RichText::Parse("<color=red>2<sprite=7></color>", kWhite);
    // The sprite stands inside the red span, so its run carries red, yet without the tint word it
    // must not be marked for tinting.
    EXPECT_EQ(runs, (std::vector<TextRun>{Text("2", kRed), SpriteRun(7, kRed, false)}));
}

TEST(RichText, Markup) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // The cases fix three rules. A closing colour tag returns to the colour around it, so "c" is
    // green again after the red "b". A closing tag without an opener vanishes. An unknown tag, or
    // one with a bad value, stays as text and joins the letters beside it into one run. Hex 80 as
    // alpha is 128 of 255.
    const Case cases[] = {
        {"plain", {Text("plain")}},
        {"+<sprite=30 tint> 12", {Text("+"), SpriteRun(30, kWhite, true), Text(" 12")}},
        {"<color=#00FF00>a<color=red>b</color>c</color>d", {Text("a", kGreen), Text("b", kRed), Text("c", kGreen), Text("d")}},
        {"<color=#FF000080>x", {Text("x", glm::vec4(1, 0, 0, 128 / 255.0f))}},
        {"<u>under</u>line", {Text("under", kWhite, true), Text("line")}},
        {"<s>297.99</s> 149", {Struck(Text("297.99")), Text(" 149")}},
        {"<u><s>a</s></u>", {Struck(Text("a", kWhite, true))}},
        {"</s>b", {Text("b")}},
        {"a <b> c", {Text("a <b> c")}},
        {"<sprite=x>", {Text("<sprite=x>")}},
        {"<color=nope>z", {Text("<color=nope>z")}},
        {"1 &lt; 2", {Text("1 < 2")}},
        {"</color>extra close", {Text("extra close")}},
        {"open <", {Text("open <")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup, kWhite), c.runs);
    }
}

TEST(RichText, EscapedTypedTextStaysLiteral) {
    std::string typed = "<color=red>me</color> & <sprite=1>";
    auto runs = RichText::Parse("Hi " + RichText::Escape(typed), kWhite);
    // The whole string comes back as a single white run, so the escaped tags and the ampersand
    // neither split it nor colour it.
    EXPECT_EQ(runs, (std::vector<TextRun>{Text("Hi " + typed)}));
}

TEST_F(UIFixture, LabelDrawsGlyphsAndAtlasSprites) {
    Label* label = AddLabel("Price", nullptr, {0, 0}, {600, 100}, "<color=red>2<sprite=7></color><sprite=0 tint>");
    auto atlas = SpriteAtlas::Default();
    ASSERT_TRUE(atlas);
    ASSERT_GT(atlas->Count(), 30);
    UIDrawList list;
    Canvas::LayoutAll();
    Canvas::DrawAll(list);
    // One glyph quad and two sprite quads, each from its texture.
    ASSERT_EQ(list.vertices.size(), 12u);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].texture, label->GetFont()->Atlas().get());
    EXPECT_EQ(list.commands[1].texture, atlas->Texture().get());
    EXPECT_EQ(list.vertices[0].col, UIDrawList::Pack(kRed));
    // An untinted sprite keeps its own colours; a tinted one takes the text colour (white here).
    EXPECT_EQ(list.vertices[4].col, UIDrawList::Pack(kWhite));
    EXPECT_EQ(list.vertices[8].col, UIDrawList::Pack(kWhite));
    // The sprite's uvs are its atlas cell.
    auto sprite = atlas->Get(7);
    EXPECT_EQ(list.vertices[4].uv, sprite->UvMin());
    // Vertices 4 and 6 are opposite corners of the sprite's quad, so together they pin down the
    // whole cell.
    EXPECT_EQ(list.vertices[6].uv, sprite->UvMax());
    // Sprites add no characters to the plain text.
    EXPECT_EQ(label->PlainText(), "2");
}

TEST_F(UIFixture, LabelWrapsAtItsWidthAndUnderlines) {
    Label* label = AddLabel("Msg", nullptr, {0, 0}, {400, 300}, "Are you sure you want to buy this upgrade?");
    label->SetFontSize(40);
    canvas->UpdateLayout();
    const TextLayout& wrapped = label->Layout();
    EXPECT_GT(wrapped.lines, 1);
    EXPECT_LE(wrapped.size.x, 400.0f);
    // LineHeight is per unit of font size, so it is multiplied by the 40 set above.
    float lineHeight = label->GetFont()->LineHeight() * 40;
    EXPECT_NEAR(label->PreferredHeight(), wrapped.lines * lineHeight, 0.01f);

    label->SetWrap(false);
    EXPECT_EQ(label->Layout().lines, 1);
    EXPECT_NEAR(label->PreferredWidth(), label->Layout().size.x, 0.01f);

    // Underline adds one bar per underlined stretch of a line.
    label->SetText("ab");
    size_t plain = label->Layout().quads.size();
    label->SetUnderline(true);
    EXPECT_EQ(label->Layout().quads.size(), plain + 1);
    label->SetUnderline(false);
    label->SetText("<u>ab</u> cd <u>ef</u>");
    // Six letters and two bars; the blanks give no quads, and the two underlined words are not
    // joined across the plain one.
    EXPECT_EQ(label->Layout().quads.size(), 6u + 2u);

    // A strikethrough bar spans the struck letters at mid height, above the baseline.
    label->SetText("ab");
    label->SetStrikethrough(true);
    const TextLayout& struck = label->Layout();
    ASSERT_EQ(struck.quads.size(), plain + 1);
    // The bar comes after the glyph quads, so the loop below stops one short of the end to measure
    // the letters alone.
    const TextQuad& bar = struck.quads.back();
    float glyphTop = 1e9f, glyphBottom = -1e9f, glyphLeft = 1e9f, glyphRight = -1e9f;
    for (size_t i = 0; i + 1 < struck.quads.size(); ++i) {
        glyphTop = std::min(glyphTop, struck.quads[i].min.y);
        glyphBottom = std::max(glyphBottom, struck.quads[i].max.y);
        glyphLeft = std::min(glyphLeft, struck.quads[i].min.x);
        glyphRight = std::max(glyphRight, struck.quads[i].max.x);
    }
    const float middle = (bar.min.y + bar.max.y) * 0.5f;
    EXPECT_GT(middle, glyphTop);
    // The bar's middle must lie above the lowest quarter of the letters. If they span 0 to 40, it
    // has to be between 0 and 30, which an underline below them would fail.
    EXPECT_LT(middle, glyphBottom - (glyphBottom - glyphTop) * 0.25f);
    EXPECT_LE(bar.min.x, glyphLeft + 1);
    EXPECT_GE(bar.max.x, glyphRight - 1);
    label->SetStrikethrough(false);
    EXPECT_EQ(label->Layout().quads.size(), plain);
    label->SetText("<s>ab</s> cd");
    EXPECT_EQ(label->Layout().quads.size(), 4u + 1u);
}

TEST_F(UIFixture, LabelAlignmentPlacesTheTextBlock) {
    Label* label = AddLabel("T", nullptr, {0, 0}, {600, 200}, "Hi");
    canvas->UpdateLayout();
    // Returns the smallest x and y over the drawn vertices, the top left corner of the visible
    // text. A new list is used for each alignment.
    auto leftOf = [&](TextAlignment a) {
        label->SetAlignment(a);
        UIDrawList list;
        Canvas::DrawAll(list);
        float x = 1e9f, y = 1e9f;
        for (auto& v : list.vertices) {
            x = std::min(x, v.pos.x);
            y = std::min(y, v.pos.y);
        }
        return glm::vec2(x, y);
    };
    glm::vec2 tl = leftOf(TextAlignment::TopLeft);
    glm::vec2 c = leftOf(TextAlignment::Center);
    glm::vec2 br = leftOf(TextAlignment::BottomRight);
    float w = label->PreferredWidth();
    float h = label->Layout().size.y;
    // Only differences are compared, so the gap between a glyph's quad and its text block cancels
    // out. Centring moves the block by half the free room and the far alignment by all of it.
    EXPECT_NEAR(c.x - tl.x, (600 - w) / 2, 1.0f);
    EXPECT_NEAR(br.x - tl.x, 600 - w, 1.0f);
    EXPECT_NEAR(c.y - tl.y, (200 - h) / 2, 1.0f);
    EXPECT_NEAR(br.y - tl.y, 200 - h, 1.0f);
    // The 600 unit box is centred on 540, so its left edge is at 240.
    EXPECT_GE(tl.x, 240.0f);
}

TEST(Font, MeasuresWithoutAWindow) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    EXPECT_GT(font->MeasureWidth("WWW", 40), font->MeasureWidth("iii", 40));
    // Widths scale linearly with the font size, so doubling 40 to 80 doubles the width.
    EXPECT_NEAR(font->MeasureWidth("ab", 80), 2 * font->MeasureWidth("ab", 40), 0.01f);
    EXPECT_TRUE(font->HasGlyph(U'ä'));
    EXPECT_TRUE(font->HasGlyph(U'Ж'));
    size_t i = 0;
    EXPECT_EQ(Font::NextCodepoint("\xC3\xA4", i), U'ä');
    // NextCodepoint moves the index past what it read, so it is reset before the next string.
    i = 0;
    // A lead byte without its continuation gives the replacement character and still moves on by
    // one byte, so a loop over broken text cannot get stuck on it.
    EXPECT_EQ(Font::NextCodepoint("\xC3", i), 0xFFFDu);
    EXPECT_EQ(i, 1u);
}
