#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Graphic;
class Canvas;

// What a pointer hit: the topmost raycast-target graphic under it.
struct RaycastResult {
    Node* node = nullptr;
    Graphic* graphic = nullptr;
    Vector2 screenPosition;
    bool isValid() const { return node != nullptr; }
};

// One pointer (a finger, or the mouse as id -1) as the event system tracks it. Handlers get it
// with every event; the node pointers are valid during the call.
struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;       // screen pixels, bottom-left origin
    Vector2 delta;          // since the previous event
    Vector2 pressPosition;  // where the press began
    float scrollDelta = 0;  // mouse wheel, for IScrollHandler
    int clickCount = 0;
    double clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    // A handler of InitializePotentialDrag may turn this off to get the drag at once.
    bool useDragThreshold = true;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Node* pointerEnter = nullptr;   // what the pointer is over
    Node* pointerPress = nullptr;   // the node that took the press (down or click handler)
    Node* rawPointerPress = nullptr;
    Node* pointerDrag = nullptr;    // the node that takes the drag

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }

private:
    bool used_ = false;
};

// Base of the handler interfaces. It carries a token that dies with the object so the event
// system never calls a handler whose component was destroyed in the middle of a gesture.
class IEventSystemHandler {
public:
    IEventSystemHandler() : alive_(std::make_shared<char>(0)) {}
    IEventSystemHandler(const IEventSystemHandler&) : alive_(std::make_shared<char>(0)) {}
    IEventSystemHandler& operator=(const IEventSystemHandler&) { return *this; }
    virtual ~IEventSystemHandler() = default;
    std::weak_ptr<char> aliveToken() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

// Implement these on a Behaviour of an interface node (or of an ancestor): the event system
// looks for the nearest handler from the hit node upwards.
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect() = 0;
};

// Routes pointers to interface widgets, once per frame right after input is read (before any
// Update). For every finger (and for the mouse when no finger is down):
//   press:   hit test; the nearest IPointerDownHandler (else IPointerClickHandler) above the hit
//            takes the press, the nearest IDragHandler is the drag candidate; a touch whose press
//            hit any raycast-target graphic is marked Touch::startedOverUI for its whole life.
//   move:    once the pointer has moved pixelDragThreshold reference units (scaled by the
//            canvas) from the press, the drag begins; if the drag handler is not the pressed one,
//            the press is released without a click (a button in a scroll view scrolls instead).
//   release: OnPointerUp, then OnPointerClick when the release is over the pressed handler and no
//            drag began, then OnEndDrag.
// Hit tests go through root canvases from the top sorting order down and, within a canvas, from
// the last drawn graphic back; masks clip, CanvasGroup.blocksRaycasts false lets pointers through.
//
// One is created on demand (a persistent "EventSystem" node) when the first canvas is enabled.
class EventSystem : public BehaviourT<EventSystem> {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& o) : BehaviourT<EventSystem>(o), pixelDragThreshold(o.pixelDragThreshold) {}

    static EventSystem* current() { return current_; }
    // Makes one if none is running (and an engine is).
    static EventSystem* Ensure();

    // In reference units of the pressed widget's canvas (10 = 10 px on the 1080 x 1920 canvas).
    float pixelDragThreshold = 10.0f;

    // The pointer (finger id, or -1 for the mouse) is over a raycast-target graphic this frame.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    static bool IsPointerOverUI(int pointerId = -1) {
        return current_ && current_->IsPointerOverGameObject(pointerId);
    }

    // Every raycast-target graphic under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    RaycastResult Raycast(Vector2 screenPoint) const;

    // The selected widget (keyboard focus): set by presses, cleared by presses on nothing.
    Node* currentSelectedGameObject() const;
    void SetSelectedGameObject(Node* node);

    // The frame's pointer work; run by the engine hook, callable directly for tests.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Target {
        Behaviour* behaviour = nullptr;
        IEventSystemHandler* handler = nullptr;
        std::weak_ptr<char> alive;
        bool valid() const;
        Node* node() const;
        void Clear() { *this = Target{}; }
    };
    struct PointerState {
        PointerEventData data;
        Target press;     // the down/click handler
        Target click;     // the click handler of the pressed object
        Target drag;
        Target enter;
        float threshold = 10.0f;  // screen pixels for this press
        bool active = false;      // a press is going on
        bool overUI = false;
    };
    template <class I>
    static Target FindHandler(Node* from);
    static Target FindAnyHandler(Node* from);
    PointerState& StateFor(int id);
    void Press(PointerState& s, Vector2 pos, bool isTouch);
    void Move(PointerState& s, Vector2 pos);
    void Release(PointerState& s, Vector2 pos, bool canceled);
    void UpdateHover(PointerState& s);
    void RefreshNodes(PointerState& s);
    void ProcessScroll();

    std::vector<std::pair<int, PointerState>> pointers_;
    mutable std::vector<RaycastResult> scratchHits_;
    Target selected_;
    int hook_ = -1;
    static inline EventSystem* current_ = nullptr;
};

}  // namespace engine
