/*
 * Maintains the enabled canvases, scales each to the screen, lays out its tree and turns that tree
 * into draw commands. OnEnable and OnDisable keep the shared list that All sorts for LayoutAll and
 * DrawAll. Layout works in canvas units with y upwards; BuildDrawList sets up the matrix to screen
 * pixels and Visit carries it down the tree. Drawing reads the rects left by the last layout, so
 * UpdateLayout has to run first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UIScreen.h"

ENGINE_TYPE(Engine::Canvas, "Engine.Canvas", Engine::Component);

namespace Engine {
namespace {
std::vector<Canvas*>& CanvasList() {
    static std::vector<Canvas*> list;
    return list;
}

void Visit(const RectTransform& rect, UIDrawContext& ctx, float alpha) {
    GameObject* o = rect.gameObject();
    if (!o->ActiveInHierarchy()) return;
    // A disabled group changes nothing. An inherited 0.5 and an own 0.4 give 0.2, or 0.4 when the
    // group ignores its parents.
    if (CanvasGroup* g = rect.GetCanvasGroup(); g && g->Enabled())
        alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
    if (Graphic* gr = rect.GetGraphic(); gr && gr->Enabled()) {
        ctx.alpha = alpha;
        gr->Populate(ctx);
    }
    // Pushed after the rect's own graphic, so the mask clips only its descendants.
    RectMask* mask = rect.GetMask();
    bool clip = mask && mask->Enabled();
    if (clip) {
        auto c = rect.CanvasCorners();
        // The screen flip swaps top and bottom, so the bounds are taken over the transformed
        // corners; a rotated mask clips to its enclosing box.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (auto& p : c) {
            glm::vec3 s = ctx.canvasToScreen * glm::vec3(p, 1);
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        ctx.list.PushClip(glm::vec4(lo, hi));
    }
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (RectTransform* r = RectTransform::Of(o->Child(i))) Visit(*r, ctx, alpha);
    if (clip) ctx.list.PopClip();
}
}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("_sortingOrder", &Canvas::_sortingOrder);
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out = CanvasList();
    // Stable, so equal orders stay in the order the canvases were enabled.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->_sortingOrder < b->_sortingOrder; });
    return out;
}

float Canvas::ScaleFactor() const {
    glm::vec2 screen = UIScreen::Size();
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending logarithms makes the mix geometric: a 1080x3840 screen against 1080x1920 gives 0
    // and 1, so a match of 0.5 yields 2^0.5, about 1.41.
    float logW = std::log2(screen.x / _referenceResolution.x);
    float logH = std::log2(screen.y / _referenceResolution.y);
    float m = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Canvas::Size() const { return UIScreen::Size() / ScaleFactor(); }

RectTransform* Canvas::Rect() const { return RectTransform::Of(gameObject()); }

glm::vec2 Canvas::CanvasToScreen(glm::vec2 c) const {
    float s = ScaleFactor();
    return {c.x * s, UIScreen::Size().y - c.y * s};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 p) const {
    float s = ScaleFactor();
    return {p.x / s, (UIScreen::Size().y - p.y) / s};
}

void Canvas::PlaceRoot() {
    RectTransform* root = Rect();
    if (!root) return;
    glm::vec2 size = Size();
    root->SetAnchors(glm::vec2(0), glm::vec2(0));
    root->SetSizeDelta(size);
    // The anchors sit in the lower left corner, so a pivot of (0.5, 0.5) in 1080x1920 goes to
    // (540, 960) and the rect starts at the origin.
    root->SetAnchoredPosition(root->Pivot() * size);
    root->ComputeAxis(0, 0.0f);
    root->ComputeAxis(1, 0.0f);
    root->ComputeMatrix(glm::mat3(1.0f), glm::vec4(0), this);
}

void Canvas::UpdateLayout() {
    RectTransform* root = Rect();
    if (!root) return;
    PlaceRoot();
    LayoutRebuilder::Rebuild(*root, glm::vec2(0), glm::mat3(1.0f), glm::vec4(0), this);
}

void Canvas::BuildDrawList(UIDrawList& list) const {
    RectTransform* root = Rect();
    if (!root || !gameObject()->ActiveInHierarchy()) return;
    float s = ScaleFactor();
    // CanvasToScreen as a matrix, set column by column; the two have to agree.
    glm::mat3 toScreen(1.0f);
    toScreen[0] = glm::vec3(s, 0, 0);
    toScreen[1] = glm::vec3(0, -s, 0);
    toScreen[2] = glm::vec3(0, UIScreen::Size().y, 1);
    UIDrawContext ctx{list, toScreen, 1.0f, s};
    Visit(*root, ctx, 1.0f);
}

void Canvas::LayoutAll() {
    for (Canvas* c : All()) c->UpdateLayout();
}

void Canvas::DrawAll(UIDrawList& list) {
    glm::vec2 screen = UIScreen::Size();
    list.Begin(screen.x, screen.y);
    for (Canvas* c : All()) c->BuildDrawList(list);
}

void Canvas::Awake() {
    if (!Rect()) Log::Error("Canvas on {} needs a RectTransform", Name());
}

void Canvas::OnEnable() {
    auto& list = CanvasList();
    // A second entry would lay out and draw the canvas twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
    auto& list = CanvasList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Leaves no dangling pointer in the list; removing an absent canvas does nothing.
void Canvas::OnDestroy() { OnDisable(); }

void Canvas::Update() { UIEventSystem::Instance().Tick(); }

void Canvas::LateUpdate() { UpdateLayout(); }

}  // namespace Engine
