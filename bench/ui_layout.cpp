// A gallery page of the interface: a scrolling column of category rows, each a grid of picture
// tiles with an image, a button and a caption (about 1,500 nodes). Measured: the per-frame update
// when nothing changed, a full layout after one caption changed, a pointer hit test, and one
// frame of a finger dragging the page.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"

namespace {

using namespace engine;

struct Gallery {
    platform::HeadlessRunner runner{1080, 1920};
    Text* firstCaption = nullptr;

    Gallery() {
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        Node* view = Node::Create("Gallery", canvas);
        RectTransform::Of(view)->Stretch();
        view->AddComponent<Image>();
        view->AddComponent<ScrollRect>()->horizontal = false;
        Node* viewport = Node::Create("Viewport", view);
        RectTransform::Of(viewport)->Stretch();
        viewport->AddComponent<RectMask2D>();
        Node* content = Node::Create("Content", viewport);
        auto* crt = RectTransform::Of(content);
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        content->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
        content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int row = 0; row < 30; ++row) {
            Node* r = Node::Create("Row" + std::to_string(row), content);
            auto* grid = r->AddComponent<GridLayoutGroup>();
            grid->cellSize = {250, 300};
            grid->spacing = {10, 10};
            grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
            grid->constraintCount = 4;
            r->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
            for (int i = 0; i < 12; ++i) {
                Node* tile = Node::Create(std::to_string(i), r);
                tile->AddComponent<Image>();
                tile->AddComponent<Button>();
                Node* cap = Node::Create("Caption", tile);
                RectTransform::Of(cap)->Stretch();
                auto* t = cap->AddComponent<Text>();
                t->text = "Picture " + std::to_string(row * 12 + i);
                t->raycastTarget = false;
                if (!firstCaption) firstCaption = t;
            }
        }
        runner.RunFrames(1);
    }
};

Gallery& Page() {
    static Gallery g;
    return g;
}

void BM_UpdateUnchanged(benchmark::State& state) {
    Page();
    for (auto _ : state) Canvas::ForceUpdateCanvases();
}
BENCHMARK(BM_UpdateUnchanged);

void BM_FullLayoutAfterTextChange(benchmark::State& state) {
    Gallery& g = Page();
    int n = 0;
    for (auto _ : state) {
        g.firstCaption->text = "Picture " + std::to_string(n++ & 1);
        Canvas::ForceUpdateCanvases();
    }
}
BENCHMARK(BM_FullLayoutAfterTextChange);

void BM_HitTest(benchmark::State& state) {
    Page();
    EventSystem* es = EventSystem::current();
    for (auto _ : state) benchmark::DoNotOptimize(es->Raycast({540, 960}));
}
BENCHMARK(BM_HitTest);

void BM_DragFrame(benchmark::State& state) {
    Gallery& g = Page();
    g.runner.TouchDown(0, 540, 900);
    g.runner.Step();
    float y = 900;
    for (auto _ : state) {
        y = y > 1500 ? 900 : y + 7;
        g.runner.TouchMove(0, 540, y);
        g.runner.Step();
    }
    g.runner.TouchUp(0);
    g.runner.Step();
}
BENCHMARK(BM_DragFrame);

}  // namespace

BENCHMARK_MAIN();
