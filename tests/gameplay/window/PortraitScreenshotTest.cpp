// The top bar's portrait in an offscreen window: once the player's country is approved, the
// copy of its capital ball stands under the portrait's ball place and the portrait camera's
// surface shows it in the top bar. Screenshot portrait_top_bar.png.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>

#include "WindowGame.h"
#include "engine/render/RenderLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

TEST(PortraitScreenshot, TheTopBarShowsTheCopyOfThePlayersCapitalBall) {
    TestSupport::WindowGame game("orb-portrait-shot");
    ASSERT_NO_FATAL_FAILURE(game.Open("en"));
    game.Frames(60);
    ASSERT_NO_FATAL_FAILURE(game.FindParts());
    Engine::Runtime& rt = *game.rt;
    auto* place = rt.Find("Portrait/BallPlace", true);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->ChildCount(), 0u);
    game.player->SelectCountryByKey("FR");
    game.player->ApprovePlayerCountry();
    ASSERT_TRUE(game.player->PlayerCountry());
    game.Frames(12);
    ASSERT_EQ(place->ChildCount(), 1u);
    Engine::GameObject* copy = place->Child(0);
    EXPECT_EQ(Engine::RenderLayer::Of(*copy), 5);
    ASSERT_NE(copy->FindChild("Body"), nullptr);
    EXPECT_EQ(Engine::RenderLayer::Of(*copy->FindChild("Body")), 5);
    game.Frames(1, "portrait_top_bar.png");

    // The middle of the portrait shows the ball, not the button's own colour (#33496E).
    auto* ball = rt.Find("UI/Content/Top/TopPanel/Portrait/Ball", true);
    ASSERT_NE(ball, nullptr);
    Engine::Canvas::LayoutAll();
    const glm::vec2 middle = Engine::RectTransform::Of(ball)->ScreenCenter();
    const std::string path = (game.out / "portrait_top_bar.png").string();
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    const unsigned char* p = px + (size_t(std::lround(middle.y)) * size_t(w) + size_t(std::lround(middle.x))) * 3;
    const int distance = std::abs(p[0] - 0x33) + std::abs(p[1] - 0x49) + std::abs(p[2] - 0x6E);
    stbi_image_free(px);
    EXPECT_GT(distance, 60) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

}  // namespace
