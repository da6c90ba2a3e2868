// A render target's colour texture on the GPU: the GL internal format and the filter its
// format and filter mode ask for, a complete framebuffer for each, and a change after the
// first draw reaching the texture.
#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/gl/GLRenderer.h"

using namespace Engine;

namespace RenderTest {
namespace {

// What GL itself reports for a target, as opposed to what the RenderTarget was asked for.
struct Surface {
    GLint internal = 0, minFilter = 0, magFilter = 0;
    bool complete = false;
};

// The target is bound first because the completeness check looks at whichever framebuffer is
// bound. The format and filters are then queried from the texture, and the target is unbound again
// so the next call starts from the same state.
Surface Inspect(GLRenderer& renderer, RenderTarget& target) {
    Surface s;
    renderer.BindTarget(&target);
    s.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, renderer.TargetTexture(target));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &s.internal);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &s.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &s.magFilter);
    renderer.BindTarget(nullptr);
    return s;
}

class RenderTargetFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so no test touches the
        // renderer without a context.
        if (!gl.Ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
        ASSERT_TRUE(renderer.Initialize());
    }
    // Declared before the renderer on purpose of order: members are destroyed in reverse, so the
    // context outlives the renderer and its GL objects.
    GLTestContext gl{32, 32};
    GLRenderer renderer;
};

// One row of the table: what is asked for, then what GL should answer. A single glFilter serves
// because minifying and magnifying are expected to use the same filter.
struct FormatCase {
    RenderTarget::ColorFormat format;
    FilterMode filter;
    GLint internal, glFilter;
};

}  // namespace

TEST_F(RenderTargetFormatTest, TheColourTextureHasTheAskedFormatAndFilter) {
    using F = RenderTarget::ColorFormat;
    for (const FormatCase& c : {FormatCase{F::ARGB32, FilterMode::Point, GL_RGBA8, GL_NEAREST},
                                FormatCase{F::ARGB32, FilterMode::Bilinear, GL_RGBA8, GL_LINEAR},
                                FormatCase{F::ARGBHalf, FilterMode::Point, GL_RGBA16F, GL_NEAREST},
                                FormatCase{F::ARGBFloat, FilterMode::Point, GL_RGBA32F, GL_NEAREST},
                                FormatCase{F::RGB565, FilterMode::Bilinear, GL_RGB565, GL_LINEAR},
                                FormatCase{F::ARGB2101010, FilterMode::Point, GL_RGB10_A2, GL_NEAREST},
                                FormatCase{F::RGB111110Float, FilterMode::Bilinear, GL_R11F_G11F_B10F, GL_LINEAR},
                                FormatCase{F::R8, FilterMode::Point, GL_R8, GL_NEAREST},
                                FormatCase{F::RGHalf, FilterMode::Bilinear, GL_RG16F, GL_LINEAR}}) {
        // The trace prints the format's number only, so the two ARGB32 rows look alike in a
        // failure message and differ just in their filter.
        SCOPED_TRACE(int(c.format));
        // Each case's target is likely made where the last one was freed: it must not be
        // taken for that one's copy.
        RenderTarget target(16, 8, RenderTarget::Depth);
        // Format and filter are set before the first bind, so this test covers creation; changing
        // a target already in use is left to the next test.
        target.SetFormat(c.format);
        target.SetFilter(c.filter);
        const Surface s = Inspect(renderer, target);
        EXPECT_TRUE(s.complete);
        EXPECT_EQ(s.internal, c.internal);
        EXPECT_EQ(s.minFilter, c.glFilter);
        EXPECT_EQ(s.magFilter, c.glFilter);
        // Catches GL errors raised by making or querying the texture, which the values compared
        // above need not reveal.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(RenderTargetFormatTest, ATargetLeftAloneIsRgba8BilinearAndAChangeRebuildsIt) {
    RenderTarget target(16, 16);
    Surface s = Inspect(renderer, target);
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(s.internal, GL_RGBA8);
    EXPECT_EQ(s.minFilter, GL_LINEAR);
    // The first Inspect has already put the target on the GPU. Both settings now change with no
    // other call to the renderer, so the second Inspect passes only if binding notices the change.
    target.SetFilter(FilterMode::Point);
    target.SetFormat(RenderTarget::ColorFormat::ARGBHalf);
    s = Inspect(renderer, target);
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(s.internal, GL_RGBA16F);
    EXPECT_EQ(s.minFilter, GL_NEAREST);
    EXPECT_EQ(s.magFilter, GL_NEAREST);
}

}  // namespace RenderTest
