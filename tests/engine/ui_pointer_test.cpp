#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/button.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

using uitest::CanvasFixture;

struct PointerFixture : CanvasFixture {
    Button* MakeButton(const char* name, Rect r, std::vector<std::string>& log, Node* parent = nullptr) {
        auto* b = Box(name, r, parent)->AddComponent<Button>();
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

TEST_F(PointerFixture, HitTestsRespectMasksGroupsSortOrderAndInteractable) {
    std::vector<std::string> log;
    // A masked view: its child reaches outside the mask, where it cannot be hit.
    Node* view = Box("View", {0, 0, 200, 200});
    view->AddComponent<RectMask2D>();
    MakeButton("inside", {0, 0, 400, 100}, log, view);
    runner.Tap(100, 50);
    runner.Tap(300, 50);
    EXPECT_EQ(log, std::vector<std::string>{"inside"});

    // A panel whose group lets pointers through does not block the button under it.
    log.clear();
    MakeButton("below", {500, 0, 200, 200}, log);
    Node* glass = Box("Glass", {450, 0, 300, 300});
    auto* group = glass->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    runner.Tap(600, 100);
    group->blocksRaycasts = true;
    runner.Tap(600, 100);  // now the panel swallows the press
    EXPECT_EQ(log, std::vector<std::string>{"below"});
    Node::Destroy(glass);
    runner.RunFrames(1);

    // A disabled button still takes the press but does nothing; a group can disable a subtree.
    log.clear();
    auto* off = MakeButton("off", {800, 0, 200, 200}, log);
    MakeButton("behind", {800, 0, 200, 200}, log)->node()->SetAsFirstSibling();
    off->interactable = false;
    runner.Tap(900, 100);
    off->interactable = true;
    off->node()->AddComponent<CanvasGroup>()->interactable = false;
    runner.Tap(900, 100);
    EXPECT_TRUE(log.empty());

    // A canvas with a higher sorting order is on top even when made first.
    Node* top = Node::Create("Top");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Node* cover = Node::Create("Cover", top);
    RectTransform::Of(cover)->Stretch();
    cover->AddComponent<Image>();
    cover->AddComponent<Button>()->onClick.AddListener([&] { log.push_back("cover"); });
    runner.Tap(100, 50);
    EXPECT_EQ(log, std::vector<std::string>{"cover"});
}

TEST_F(PointerFixture, EachFingerIsItsOwnPointer) {
    std::vector<std::string> log;
    MakeButton("left", {0, 0, 300, 300}, log);
    MakeButton("right", {600, 0, 300, 300}, log);
    auto* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    runner.TouchDown(0, 100, 100);
    runner.TouchDown(1, 700, 100);
    runner.TouchDown(2, 500, 1500);  // on nothing
    runner.RunFrames(1);
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    EXPECT_TRUE(es->IsPointerOverGameObject(1));
    EXPECT_FALSE(es->IsPointerOverGameObject(2));
    runner.TouchUp(1);
    runner.RunFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"right"});
    // Finger 0 slides off its button before lifting: no click.
    runner.TouchMove(0, 450, 100);
    runner.RunFrames(1);
    runner.TouchUp(0);
    runner.TouchUp(2);
    runner.RunFrames(2);
    EXPECT_EQ(log, std::vector<std::string>{"right"});
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
}

TEST_F(PointerFixture, DragHandlerGetsLocalPointsAndSurvivesItsOwnDestruction) {
    std::vector<std::string> log;
    Node* frame = Box("Frame", {100, 100, 400, 400});
    auto* rec = frame->AddComponent<Recorder>();
    rec->log = &log;
    runner.TouchDown(0, 150, 120);
    runner.RunFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    EXPECT_FLOAT_EQ(rec->lastLocal.x, 50);  // from the frame's lower-left pivot
    EXPECT_FLOAT_EQ(rec->lastLocal.y, 20);
    runner.TouchMove(0, 170, 125);
    runner.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag"}));
    EXPECT_FLOAT_EQ(rec->lastLocal.x, 70);

    // The handler goes in the middle of the gesture: the rest of it reaches nobody.
    Node::Destroy(frame);
    runner.RunFrames(1);
    runner.TouchMove(0, 200, 130);
    runner.RunFrames(1);
    runner.TouchUp(0);
    runner.RunFrames(1);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(PointerFixture, MouseWorksWhenNoFingerIsDown) {
    std::vector<std::string> log;
    MakeButton("b", {0, 0, 300, 300}, log);
    engine::FrameInput in;
    in.events.mouseButtons.push_back({0, true, {100, 100}});
    runner.engine().Frame(in);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(-1));
    engine::FrameInput up;
    up.events.mouseButtons.push_back({0, false, {100, 100}});
    runner.engine().Frame(up);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}
