// Rect transforms, canvas scaling, layout groups and content-size fitting.
#include <cmath>

#include "UITestFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace Engine;

namespace {
// Checks where rects end up after anchors, canvas scaling, layout groups and content fitting have
// been applied. Canvas rects are x, y, width and height in canvas units with y up from the bottom
// left of a 1080 by 1920 canvas, while screen rects are in pixels with y down. Tests change
// components first, then run UpdateLayout or an immediate rebuild, and only then read rects. Axis
// arguments are 0 for horizontal and 1 for vertical.
void ExpectRect(const glm::vec4& got, const glm::vec4& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.z, want.z, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
}
}  // namespace

TEST_F(UIFixture, AnchorsPivotAndSizeDeltaPlaceTheRect) {
    struct Case {
        const char* what;
        // The size is a delta added to the span between the anchors; it is the plain size only
        // where both anchors coincide.
        glm::vec2 anchorMin, anchorMax, pos, size, pivot;
        glm::vec4 want;  // canvas x, y, w, h
    };
    // Centred: 540 - 100 = 440 and 960 - 50 = 910. Top left: the pivot is at (10, 1900), so the
    // bottom edge is at 1800. Stretched: 1080 - 40 = 1040 wide, with half of the 40 on either
    // side. Bottom band: a quarter of 1920 is 480, raised by 30.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {440, 910, 200, 100}},
        {"top-left corner, pivot at its top-left", {0, 1}, {0, 1}, {10, -20}, {200, 100}, {0, 1}, {10, 1800, 200, 100}},
        {"stretched with insets", {0, 0}, {1, 1}, {0, 0}, {-40, -100}, {0.5f, 0.5f}, {20, 50, 1040, 1820}},
        {"bottom band", {0, 0}, {1, 0.25f}, {0, 30}, {0, 0}, {0.5f, 0}, {0, 30, 1080, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = Box(c.what, nullptr, c.pos, c.size);
        auto* r = RectTransform::Of(o);
        // Anchors and pivot change after the box got its position and size, and the expected
        // numbers hold only if both values are kept as they were.
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        canvas->UpdateLayout();
        ExpectRect(CanvasRect(o), c.want);
    }
}

TEST_F(UIFixture, CanvasScalesTheDesignResolutionToTheScreen) {
    // Both sides are half the design size, so the scale is 0.5 and the canvas keeps its 1080 by
    // 1920 units. The centred box has its left edge at 440 and its top 910 below the canvas top,
    // which halve to 220 and 455.
    UIScreen::SetSize(glm::vec2(540, 960));
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->Size(), glm::vec2(1080, 1920));
    GameObject* o = Box("Box", nullptr, {0, 0}, {200, 100});
    canvas->UpdateLayout();
    // Screen pixels, y down: the box's top-left corner.
    EXPECT_EQ(driver->ScreenRect("Canvas/Box"), glm::vec4(220, 455, 100, 50));

    // A wider screen keeps the height's share by the match factor.
    UIScreen::SetSize(glm::vec2(1080, 1080));
    canvas->SetMatchWidthOrHeight(1.0f);
    // With the match factor at 1 only the height decides: 1080 / 1920 = 0.5625, and dividing the
    // screen height by it gives 1920 units again.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1080.0f / 1920.0f);
    EXPECT_NEAR(canvas->Size().y, 1920.0f, 0.01f);
    (void)o;
}

TEST_F(UIFixture, ScreenPointsRoundTripThroughRotationAndScale) {
    GameObject* parent = Box("Parent", nullptr, {100, -200}, {400, 400});
    // A turned child in an unevenly scaled parent is sheared. Adding angles and multiplying scales
    // would not describe that, so the conversions need the full transform and its inverse.
    RectTransform::Of(parent)->SetRotationZ(30.0f);
    RectTransform::Of(parent)->SetScale({2.0f, 0.5f});
    GameObject* child = Box("Child", parent, {50, 25}, {100, 100});
    RectTransform::Of(child)->SetRotationZ(-75.0f);
    // 720 by 1280 gives a scale of 2/3, so screen pixels and canvas units cannot be confused
    // unnoticed.
    UIScreen::SetSize(glm::vec2(720, 1280));
    canvas->UpdateLayout();

    auto* r = RectTransform::Of(child);
    for (glm::vec2 local : {glm::vec2(0, 0), glm::vec2(-50, 50), glm::vec2(33, -12)}) {
        glm::vec2 back;
        ASSERT_TRUE(r->ScreenPointToLocalPoint(r->LocalPointToScreenPoint(local), back));
        EXPECT_NEAR(back.x, local.x, 1e-3f);
        EXPECT_NEAR(back.y, local.y, 1e-3f);
    }
    // The child's pivot sits at its anchored position in the rotated, scaled parent.
    glm::vec2 pivot = RectTransform::Of(parent)->LocalToCanvasPoint({50, 25});
    EXPECT_NEAR(r->LocalToCanvasPoint({0, 0}).x, pivot.x, 1e-3f);
    EXPECT_NEAR(r->LocalToCanvasPoint({0, 0}).y, pivot.y, 1e-3f);
    // World positions of UI objects are canvas units.
    EXPECT_NEAR(child->transform().Position().x, pivot.x, 1e-2f);
    EXPECT_NEAR(child->transform().Position().y, pivot.y, 1e-2f);
    // The child reaches 50 units from its pivot, so (45, 45) is just inside and (55, 0) just
    // outside, tested in its own turned axes.
    EXPECT_TRUE(r->ContainsScreenPoint(r->LocalPointToScreenPoint({45, 45})));
    EXPECT_FALSE(r->ContainsScreenPoint(r->LocalPointToScreenPoint({55, 0})));
}

TEST_F(UIFixture, VerticalGroupGivesChildrenTheirRects) {
    GameObject* list = Box("List", nullptr, {0, 0}, {500, 1000});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: rows start at 290 + 10 = 300 and are 500 - 10 - 20 =
    // 470 wide.
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildForceExpand(0, true);
    // Without vertical expansion the rows keep their preferred heights, and the rest of the 1000
    // units stays empty below them.
    group->SetChildForceExpand(1, false);
    float heights[] = {100, 50, 200};
    GameObject* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = Box("Row" + std::to_string(i), list, {0, 0}, {10, 10});
        rows[i]->AddComponent<LayoutElement>()->SetPreferredSize(1, heights[i]);
    }
    GameObject* skipped = Box("Skipped", list, {0, 0}, {10, 10});
    // An inactive child takes no part. As it comes last it would not move the rows, but its
    // spacing would show in the preferred size of 430 checked at the end.
    skipped->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*RectTransform::Of(list));

    // The list spans canvas x 290..790, y 460..1460; rows run down from the top padding.
    float top = 1460 - 30;
    ExpectRect(CanvasRect(rows[0]), {300, top - 100, 470, 100});
    ExpectRect(CanvasRect(rows[1]), {300, top - 155, 470, 50});
    ExpectRect(CanvasRect(rows[2]), {300, top - 360, 470, 200});
    EXPECT_FLOAT_EQ(group->PreferredSize(1), 30 + 100 + 5 + 50 + 5 + 200 + 40);
}

TEST_F(UIFixture, HorizontalGroupSharesSpareRoomByFlexibleSize) {
    GameObject* bar = Box("Bar", nullptr, {0, 0}, {1000, 100});
    auto* group = bar->AddComponent<HorizontalLayoutGroup>();
    // Forced expansion is off, so the flexible sizes alone decide who gets the spare room.
    group->SetChildForceExpand(0, false);
    group->SetSpacing(10);
    GameObject* a = Box("A", bar, {0, 0}, {1, 1});
    auto* la = a->AddComponent<LayoutElement>();
    la->SetPreferredSize(0, 100);
    la->SetFlexibleSize(0, 1);
    GameObject* b = Box("B", bar, {0, 0}, {1, 1});
    auto* lb = b->AddComponent<LayoutElement>();
    lb->SetPreferredSize(0, 200);
    lb->SetFlexibleSize(0, 3);
    canvas->UpdateLayout();
    // 1000 - 10 - 300 = 690 spare: a gets a quarter, b three quarters.
    EXPECT_NEAR(CanvasRect(a).z, 100 + 172.5f, 0.01f);
    EXPECT_NEAR(CanvasRect(b).z, 200 + 517.5f, 0.01f);
    EXPECT_NEAR(CanvasRect(b).x - (CanvasRect(a).x + CanvasRect(a).z), 10.0f, 0.01f);

    // Without flexible sizes the row sits where the alignment puts it.
    la->SetFlexibleSize(0, -1);
    lb->SetFlexibleSize(0, -1);
    group->SetChildAlignment(TextAnchor::MiddleRight);
    canvas->UpdateLayout();
    // The flexible size of -1 takes both children out of the sharing, so they stay 100 and 200
    // wide. The bar starts at 540 - 500 = 40, and the right-aligned row must end at its far edge,
    // 1040.
    EXPECT_NEAR(CanvasRect(b).x + CanvasRect(b).z, 40 + 1000, 0.01f);
}

TEST_F(UIFixture, ContentSizeFitterWrapsAGroupAndALabel) {
    GameObject* card = Box("Card", nullptr, {0, 0}, {10, 10});
    auto* group = card->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({20, 20, 10, 10});
    group->SetSpacing(8);
    group->SetChildForceExpand(0, false);
    group->SetChildForceExpand(1, false);
    auto* fit = card->AddComponent<ContentSizeFitter>();
    fit->SetFit(0, FitMode::PreferredSize);
    fit->SetFit(1, FitMode::PreferredSize);
    auto* icon = AddImage("Icon", card, {0, 0}, {1, 1});
    icon->SetSprite(Sprite::Find("UI/SpriteAtlas:coin"));
    Label* text = AddLabel("Text", card, {0, 0}, {1, 1}, "120/300");
    // With wrapping off, the preferred width does not depend on the one unit box the label starts
    // with.
    text->SetWrap(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*RectTransform::Of(card));

    float textWidth = text->PreferredWidth();
    // A text measured as zero wide would let the sums below pass without showing that the label
    // counts.
    ASSERT_GT(textWidth, 0.0f);
    EXPECT_NEAR(CanvasRect(card).z, 20 + 64 + 8 + textWidth + 20, 0.01f);
    // The icon's 64 comes from its sprite, not from its one unit box. Across the row the taller
    // child decides the height, with 10 units of padding above and below.
    EXPECT_NEAR(CanvasRect(card).w, 10 + std::max(64.0f, text->PreferredHeight()) + 10, 0.01f);
    EXPECT_NEAR(CanvasRect(text->gameObject()).z, textWidth, 0.01f);

    // A longer text widens the card at the next rebuild.
    text->SetText("120/300 and more");
    LayoutRebuilder::ForceRebuildLayoutImmediate(*RectTransform::Of(card));
    EXPECT_NEAR(CanvasRect(card).z, 20 + 64 + 8 + text->PreferredWidth() + 20, 0.01f);
}
