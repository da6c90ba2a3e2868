// The regular and the bold face: how labels name them, and that both bake whole and draw.
#include "UITestFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/scene/Template.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIDrawList.h"

#include <vector>

#include <nlohmann/json.hpp>

using namespace Engine;

// Checks the two font faces at three levels: the baked glyphs, the lookup by name, and labels that
// use them. Lookups are compared by the font they return, so different names for one face must end
// at the same object. The label tests go on to measure text and to count drawn indices per atlas
// texture, which shows which face a label really used. Log captures are opened before the font
// work they watch, since an error logged earlier would be missed.
TEST(FontFace, BothFacesBakeEveryGlyphTheTextsUse) {
    for (const char* file : {Font::DefaultFile, Font::BoldFile}) {
        SCOPED_TRACE(file);
        LogCapture log;
        auto font = Font::Load(file);
        ASSERT_TRUE(font);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // Printable ASCII, Latin-1 letters, the Russian alphabet and a few symbols: a glyph that did
        // not fit the atlas would come out empty.
        std::vector<char32_t> letters;
        // The blank at 0x20 is left out because it has nothing to draw and would count as empty
        // below.
        for (char32_t cp = 0x21; cp < 0x7F; ++cp) letters.push_back(cp);
        for (char32_t cp = 0xC0; cp <= 0xFF; ++cp) letters.push_back(cp);
        // 0x401 to 0x451 is 81 code points; the two skipped ones leave 79 that the face must have.
        for (char32_t cp = 0x401; cp <= 0x451; ++cp)
            if (cp != 0x40D && cp != 0x450) letters.push_back(cp);
        for (char32_t cp : {U'ő', U'–', U'€', U'→', U'★', U'✓', U'\uFFFD'}) letters.push_back(cp);
        int empty = 0;
        for (char32_t cp : letters) {
            // A missing glyph ends the test at once and prints its code point as a number. Empty
            // glyphs are only counted, so the loop still goes through the rest of the letters.
            ASSERT_TRUE(font->HasGlyph(cp)) << int(cp);
            const Font::Glyph& g = font->GetGlyph(cp);
            if (g.size.x <= 0 || g.uvMax.x <= g.uvMin.x || g.advance <= 0) ++empty;
        }
        EXPECT_EQ(empty, 0);
    }
}

TEST(FontFace, FaceNamesAndFileNamesFindTheSameBake) {
    auto regular = Font::Default();
    auto bold = Font::Bold();
    ASSERT_TRUE(regular);
    ASSERT_TRUE(bold);
    // The two faces must be distinct objects, or the lookups below could not tell them apart.
    EXPECT_NE(regular, bold);
    EXPECT_EQ(Font::Find("Bold"), bold);
    EXPECT_EQ(Font::Find("DejaVuSans-Bold"), bold);
    EXPECT_EQ(Font::Find(Font::BoldFile), bold);
    EXPECT_EQ(Font::Find("Regular"), regular);
    EXPECT_EQ(Font::Find(""), regular);
    EXPECT_EQ(Font::Find("DejaVuSans"), regular);
}

TEST_F(UIFixture, ABoldLabelFromDataMeasuresWiderThanARegularOneAndBothDraw) {
    const std::string text = "Deutschland Россия";
    // Builds an object with a rect and a label as scene data. A null font leaves the "_font" key
    // out altogether, which is how the regular label comes to use the default face.
    auto labelJson = [&](const char* name, const char* font) {
        Json label = {{"$type", "Engine.Label"}, {"_text", text}, {"_fontSize", 40}, {"_wrap", false}};
        if (font) label["_font"] = font;
        return Json{{"name", name},
                    {"components",
                     {{{"$type", "Engine.RectTransform"}, {"_anchoredPosition", {0, 100}}, {"_sizeDelta", {900, 80}}}, label}}};
    };
    auto* regularObject = runtime->Instantiate(Template(labelJson("Regular", nullptr)), canvasObject);
    auto* boldObject = runtime->Instantiate(Template(labelJson("Selected", "Bold")), canvasObject);
    ASSERT_TRUE(regularObject && boldObject);
    Label* regular = regularObject->GetComponent<Label>();
    Label* bold = boldObject->GetComponent<Label>();
    ASSERT_TRUE(regular && bold);
    EXPECT_EQ(bold->FontName(), "Bold");
    EXPECT_EQ(bold->GetFont(), Font::Bold());
    EXPECT_EQ(regular->GetFont(), Font::Default());
    // The 5% margin makes sure the width comes from bold metrics and not from rounding, while the
    // heights may differ by only 2 units.
    EXPECT_GT(bold->PreferredWidth(), regular->PreferredWidth() * 1.05f);
    EXPECT_NEAR(bold->PreferredHeight(), regular->PreferredHeight(), 2.0f);

    // Each label draws one quad per visible glyph from its own face's texture.
    const size_t glyphs = 17;  // the text without its blank
    UIDrawList list;
    Canvas::LayoutAll();
    Canvas::DrawAll(list);
    size_t regularIndices = 0, boldIndices = 0;
    for (const auto& c : list.commands) {
        // Indices are summed by texture, so the result does not depend on how many commands the
        // quads are split into. A quad is two triangles of 6 indices, so 17 glyphs give 102 for
        // each face.
        if (c.texture == Font::Default()->Atlas().get()) regularIndices += c.elemCount;
        if (c.texture == Font::Bold()->Atlas().get()) boldIndices += c.elemCount;
    }
    EXPECT_EQ(regularIndices, glyphs * 6);
    EXPECT_EQ(boldIndices, glyphs * 6);

    // Switching the face in code re-lays the label out.
    float boldWidth = bold->PreferredWidth();
    // No layout call comes between the switch and the measurement, so the width has to follow the
    // new face on demand.
    bold->SetFont("Regular");
    EXPECT_NEAR(bold->PreferredWidth(), regular->PreferredWidth(), 0.01f);
    bold->SetFont(Font::BoldFace);
    EXPECT_NEAR(bold->PreferredWidth(), boldWidth, 0.01f);
}

TEST_F(UIFixture, AnUnreadableFontFallsBackToTheDefaultWithAnError) {
    LogCapture log;
    Label* label = AddLabel("L", nullptr, {0, 0}, {600, 100}, "Hi");
    label->SetFont("NoSuchFace");
    // The fallback is the shared default font itself, so the label still has metrics and measures
    // "Hi" wider than zero.
    EXPECT_EQ(label->GetFont(), Font::Default());
    EXPECT_GT(label->PreferredWidth(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchFace"));
}
