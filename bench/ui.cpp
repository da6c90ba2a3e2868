// Layout and draw-list build of a UI tree of 2,000 widgets: 400 list rows, each a row with
// a horizontal layout, an icon, a rich label and a button with its caption, inside a
// vertical layout that a content-size fitter wraps. Target: under 2 ms per frame.
// And one frame of the game scene's UI (the HUD with the attack and fighting panels open,
// every other screen in its place), the attack panel's power text new each frame as the
// enemy region view writes it. Target: under 1 ms per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIScreen.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "screens/Attack/AttackPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

using namespace Engine;

namespace {

struct Tree {
    Runtime runtime;
    std::vector<Label*> labels;
    int widgets = 0;

    GameObject* Node(const std::string& name, GameObject* parent) {
        GameObject* o = runtime.CreateObject(name, parent);
        o->AddComponent<RectTransform>();
        ++widgets;
        return o;
    }

    explicit Tree(int rows) {
        UIScreen::SetSize(glm::vec2(1080, 1920));
        GameObject* root = runtime.CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        GameObject* list = Node("List", root);
        auto* lr = RectTransform::Of(list);
        lr->SetAnchors({0, 1}, {1, 1});
        lr->SetPivot({0.5f, 1});
        lr->SetSizeDelta({0, 0});
        auto* vg = list->AddComponent<VerticalLayoutGroup>();
        vg->SetSpacing(8);
        vg->SetChildForceExpand(1, false);
        list->AddComponent<ContentSizeFitter>()->SetFit(1, FitMode::PreferredSize);
        --widgets;  // the list itself is a container, not counted among the rows' widgets
        auto coin = Sprite::Find("UI/SpriteAtlas:coin");
        auto button = Sprite::Find("UI/SpriteAtlas:button");
        for (int i = 0; i < rows; ++i) {
            GameObject* row = Node("Row", list);
            row->AddComponent<Image>()->SetColor({0.14f, 0.2f, 0.3f, 1});
            auto* hg = row->AddComponent<HorizontalLayoutGroup>();
            hg->SetPadding({12, 12, 8, 8});
            hg->SetSpacing(16);
            hg->SetChildForceExpand(0, false);
            row->AddComponent<LayoutElement>()->SetPreferredSize(1, 96);

            GameObject* icon = Node("Icon", row);
            icon->AddComponent<Image>()->SetSprite(coin);
            auto* ie = icon->AddComponent<LayoutElement>();
            ie->SetPreferredSize(0, 80);

            GameObject* text = Node("Text", row);
            auto* label = text->AddComponent<Label>();
            label->SetText("Region " + std::to_string(i) + " <color=#FFD23F>+" + std::to_string(i * 7) +
                           "</color><sprite=0>");
            label->SetFontSize(36);
            label->SetAlignment(TextAlignment::Left);
            text->AddComponent<LayoutElement>()->SetFlexibleSize(0, 1);
            labels.push_back(label);

            GameObject* buy = Node("Buy", row);
            auto* img = buy->AddComponent<Image>();
            img->SetSprite(button);
            buy->AddComponent<Button>()->SetTargetGraphic(img);
            buy->AddComponent<LayoutElement>()->SetPreferredSize(0, 200);

            GameObject* caption = Node("Caption", buy);
            RectTransform::Of(caption)->Stretch();
            auto* c = caption->AddComponent<Label>();
            c->SetText("BUY");
            c->SetFontSize(40);
        }
    }
};

void BM_UILayoutAndDraw(benchmark::State& state) {
    LogOutput::SetConsole(false);
    Tree tree(static_cast<int>(state.range(0)));
    UIDrawList list;
    for (auto _ : state) {
        Canvas::LayoutAll();
        Canvas::DrawAll(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["widgets"] = tree.widgets;
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_UILayoutAndDraw)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_UILayoutOnly(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    for (auto _ : state) Canvas::LayoutAll();
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_UILayoutOnly)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_UIDrawOnly(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    UIDrawList list;
    Canvas::LayoutAll();
    for (auto _ : state) {
        Canvas::DrawAll(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_UIDrawOnly)->Arg(400)->Unit(benchmark::kMillisecond);

// Every label gets a new text each frame, so all text is laid out again.
void BM_UILayoutAndDrawNewTexts(benchmark::State& state) {
    Tree tree(static_cast<int>(state.range(0)));
    UIDrawList list;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < tree.labels.size(); ++i)
            tree.labels[i]->SetText("Region " + std::to_string(i) + " +" + std::to_string(frame) + "<sprite=0>");
        Canvas::LayoutAll();
        Canvas::DrawAll(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_UILayoutAndDrawNewTexts)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_GameHudWithAttackAndFightingPanels(benchmark::State& state) {
    LogOutput::SetConsole(false);
    if (const char* root = std::getenv("ORB_ASSETS")) Assets::SetRoot(root);
    auto data = std::filesystem::temp_directory_path() / "orb-bench-ui";
    DataDirectory::Set(data);
    DataDirectory::Ensure();
    UIScreen::SetSize(glm::vec2(540, 960));
    Runtime runtime;
    // The start-up scene's ad orchestrator first, or the game scene's guard goes back there.
    bool loaded = runtime.LoadBuildScenes() && runtime.Instantiate("Ads/VostrandAdsWork");
    runtime.Step(1.0 / 60.0);
    if (!loaded || !runtime.LoadScene(1)) {
        state.SkipWithError("no game scene");
        return;
    }
    runtime.Step(1.0 / 60.0);
    auto* systems = runtime.FindObjectOfType<SystemHandler>();
    auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>()->GetActiveContainer() : nullptr;
    auto* attack = ui ? ui->GetElementByType<TQ::UI::AttackPanel>() : nullptr;
    if (!attack) {
        state.SkipWithError("no attack panel");
        return;
    }
    // Both panels with example values, the country selection of a first start closed.
    TQ::UI::ScreenshotMode::Scene scene{runtime, *ui, *systems};
    if (const auto* fighting = TQ::UI::ScreenshotMode::Find("fighting")) (*fighting)(scene);
    auto* canvas = ui->GetComponent<Canvas>();
    UIDrawList list;
    int frame = 0;
    for (auto _ : state) {
        attack->UpdateRegionPower(40.0f + float(++frame % 50), 100.0f);
        canvas->UpdateLayout();
        list.Clear();
        list.Begin(540, 960);
        canvas->BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_GameHudWithAttackAndFightingPanels)->Unit(benchmark::kMicrosecond);

}  // namespace
