#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/button.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

// A reference-sized screen (scale 1) with a canvas; widgets are placed by their lower-left
// corner, in screen pixels for children of the canvas and from the parent's corner below that.
struct PointerFixture : ::testing::Test {
    platform::HeadlessRunner runner{1080, 1920};
    Node* canvas = nullptr;
    void SetUp() override {
        canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
    Node* Box(const char* name, Rect r, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent : canvas);
        auto* rt = RectTransform::Of(n);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(r.position());  // from the parent's lower-left corner
        rt->SetSizeDelta(r.size());
        return n;
    }
    Button* MakeButton(const char* name, Rect r, std::vector<std::string>& log, Node* parent = nullptr) {
        Node* n = Box(name, r, parent);
        n->AddComponent<Image>();
        auto* b = n->AddComponent<Button>();
        b->onClick.AddListener([&log, name] { log.push_back(name); });
        return b;
    }
};

// Records what the event system sends it, and every touch the app sees.
class Recorder : public BehaviourT<Recorder>, public IPointerDownHandler, public IDragHandler, public IBeginDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    Vector2 lastLocal;
    void OnPointerDown(PointerEventData& e) override {
        log->push_back("down");
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*RectTransform::Of(node()), e.position, lastLocal);
    }
    void OnBeginDrag(PointerEventData&) override { log->push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        log->push_back("drag");
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*RectTransform::Of(node()), e.position, lastLocal);
    }
};

class TouchWatcher : public BehaviourT<TouchWatcher> {
public:
    std::vector<std::pair<int, bool>> seen;  // finger, startedOverUI, for every Began
protected:
    void Update() override {
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began) seen.push_back({t.fingerId, t.startedOverUI});
    }
};

}  // namespace

TEST_F(PointerFixture, TapGoesToTopmostWidgetAndMarksTheTouch) {
    std::vector<std::string> log;
    MakeButton("under", {100, 100, 300, 300}, log);
    MakeButton("over", {200, 200, 300, 300}, log);  // later sibling: drawn on top
    auto* watcher = Node::Create("watcher")->AddComponent<TouchWatcher>();

    runner.Tap(250, 250, 0);  // both cover it: the top one wins
    runner.Tap(150, 150, 1);  // only the lower one
    runner.Tap(800, 800, 2);  // nothing
    EXPECT_EQ(log, (std::vector<std::string>{"over", "under"}));
    ASSERT_EQ(watcher->seen.size(), 3u);
    EXPECT_TRUE(watcher->seen[0].second);
    EXPECT_TRUE(watcher->seen[1].second);
    EXPECT_FALSE(watcher->seen[2].second);
}
