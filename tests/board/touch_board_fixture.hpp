#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/board/coloring_controll.hpp"
#include "app/board/one_field.hpp"
#include "app/board/pixel_art.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/board/preview_frame_controller.hpp"
#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/board/board_fixture.hpp"

namespace touch_test {

// Counts the device vibrations the board asks for.
class CountingDevice : public app::DeviceLibrary {
public:
    int vibrations = 0;
    void Vibrate() override { ++vibrations; }
};

// The board's coloring screen with the touch side added: the board camera, the camera touches
// are read through, the long-press marker, the board's back and settings buttons, a palette-bar
// stand-in, the navigator and the power-up bar with its effects. Touches go through the real
// engine input, interface routing and ray casts into the real board.
class TouchBoard : public app::test::BoardTest {
protected:
    static constexpr int kMinPalette = 4;

    std::shared_ptr<CountingDevice> vibration = std::make_shared<CountingDevice>();
    engine::Node* palette = nullptr;
    app::ColoringControll* control = nullptr;
    app::PowerUpsController* powerUps = nullptr;
    std::shared_ptr<app::PixelArtPhotoHolder> record;

    void SetUp() override {
        BoardTest::SetUp();
        app::MiscellaneousHelper::Install(vibration);
        app::ColoringControll::vibrationActive = true;
        app::PowerUpsController::magicWandActivated = false;
        app::PowerUpsController::bombActivated = false;
        app::PowerUpsController::killTheColorActivated = false;
        AddTouchParts();
    }

    void TearDown() override {
        BoardTest::TearDown();
        app::MiscellaneousHelper::Install(nullptr);
    }

    void AddTouchParts() {
        using engine::Node;
        Node* pan = Node::Create("panCamera", screen);
        pan->AddComponent<engine::Camera>();
        Node* main = Node::Create("mainCamera", screen);
        main->localPosition = {0, 0, -10};
        main->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
        Node* overlay = Node::Create("overlayCamera", screen);
        overlay->localPosition = {0, 0, -10};
        overlay->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
        Node::Create("longTapPointer", screen)->SetActive(false);

        Node* canvas = Node::Create("Canvas", screen);
        engine::RectTransform::Of(canvas);
        canvas->AddComponent<engine::Canvas>();
        MakeButton(canvas, "backButton", {-440, 860});
        MakeButton(canvas, "settingsButton", {440, 860});
        MakeButton(canvas, "ZoomInButton", {470, -200});
        MakeButton(canvas, "ZoomOutButton", {470, -340});
        palette = Widget(canvas, "Palette", {0, -810}, {1080, 300});
        Node* nav = Widget(canvas, "PreviewNavigator", {-380, 660}, {283.2f, 283.2f});
        nav->AddComponent<app::PreviewFrameController>();
        nav->SetActive(false);
        engine::RectTransform::Of(Node::Create("Frame", nav))->SetSizeDelta({100, 100});

        Node* tools = Widget(canvas, "PowerUps", {200, 700}, {560, 160});
        const char* buttons[] = {"MagicWandButton", "BombButton", "ColorHalfButton", "KillTheColorButton"};
        const char* marks[] = {"magicSelectedObject", "bombSelectedObject", nullptr, "killYheColorSelectedObject"};
        const char* counts[] = {"magicWandCountText", "bombCountText", "colorHalfCountText", "killCountText"};
        for (int i = 0; i < 4; ++i) {
            Node* b = Widget(tools, buttons[i], {-210.0f + 140.0f * static_cast<float>(i), 0}, {120, 120});
            b->AddComponent<engine::Button>();
            if (marks[i]) Node::Create(marks[i], b)->SetActive(false);
            Node::Create(counts[i], b)->AddComponent<engine::Text>();
        }
        for (const char* effect : {"magicDustEffect", "bombEffect", "SplashParticle", "tornadoEffect"})
            Node::Create(effect, screen)->SetActive(false);

        powerUps = screen->AddComponent<app::PowerUpsController>();
        control = screen->AddComponent<app::ColoringControll>();
    }

    static engine::Node* Widget(engine::Node* parent, const char* name, engine::Vector2 pos, engine::Vector2 size) {
        engine::Node* n = engine::Node::Create(name, parent);
        auto* rt = engine::RectTransform::Of(n);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        n->AddComponent<engine::Image>();
        return n;
    }
    static void MakeButton(engine::Node* parent, const char* name, engine::Vector2 pos) {
        Widget(parent, name, pos, {120, 120})->AddComponent<engine::Button>();
    }

    // Opens a w x h picture whose cells carry numberAt(x, y) (-1 for empty) and are colored
    // where coloredAt says. The palette has at least four colors.
    void Build(int w, int h, const std::function<int(int, int)>& numberAt,
               const std::function<bool(int, int)>& coloredAt = {}) {
        record = std::make_shared<app::PixelArtPhotoHolder>();
        record->width = w;
        record->height = h;
        record->fields.assign(record->CellCount(), -1);
        record->isColored.assign(record->CellCount(), 0);
        int highest = kMinPalette - 1;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const std::size_t i = app::PixelArtPhotoHolder::CellIndex(x, y, h);
                const int n = numberAt(x, y);
                record->fields[i] = static_cast<std::int16_t>(n);
                highest = std::max(highest, n);
                if (n >= 0 && coloredAt && coloredAt(x, y)) {
                    record->isColored[i] = 1;
                    record->isStarted = true;
                }
            }
        for (int k = 0; k <= highest; ++k)
            record->colors.push_back({0.2f * static_cast<float>(k % 5), 0.5f, 0.3f, 1.0f});
        Open(record);
        runner->Step();
    }

    // A w x h board where every cell carries `number`.
    void BuildFilled(int w, int h, int number = 0) {
        Build(w, h, [number](int, int) { return number; });
    }

    int width() const { return record->width; }
    int height() const { return record->height; }
    bool Colored(int x, int y) const { return Cell(x, y) && Cell(x, y)->IsFieldFinished(); }
    bool RecordColored(int x, int y) const {
        return record->isColored[app::PixelArtPhotoHolder::CellIndex(x, y, record->height)] != 0;
    }
    int ColoredCount() const {
        int n = 0;
        for (int x = 0; x < width(); ++x)
            for (int y = 0; y < height(); ++y) n += Colored(x, y) ? 1 : 0;
        return n;
    }
    engine::Camera* PanCamera() const { return control->panCamera; }
    float CameraSize() const { return control->PanCameraSize(); }
    engine::Vector3 CameraPosition() const { return control->PanCameraPosition(); }

    // Where the centre of cell (x, y) shows on the screen through the board camera.
    engine::Vector2 ScreenOf(int x, int y) const {
        const float left = -static_cast<float>(width()) * 0.025f;
        const float bottom = -static_cast<float>(height()) * 0.025f;
        const engine::Vector3 local{left + 0.05f * static_cast<float>(x), bottom + 0.05f * static_cast<float>(y), -2.0f};
        return PanCamera()->WorldToScreenPoint(board->fieldParent->TransformPoint(local)).xy();
    }

    void Down(engine::Vector2 p, int id = 0) { runner->TouchDown(id, p.x, p.y); }
    void Move(engine::Vector2 p, int id = 0) { runner->TouchMove(id, p.x, p.y); }
    void Up(int id = 0) { runner->TouchUp(id); }
    // Frames of 1/60 s until `seconds` have passed.
    void Hold(double seconds) { runner->RunSeconds(seconds); }
    void Frames(int n) { runner->RunFrames(n); }
    // Lifts the fingers and lets the handler see that none is down.
    void LiftAll(std::initializer_list<int> ids = {0}) {
        for (int id : ids) Up(id);
        Frames(2);
    }
    // A press held still long enough to color, then lifted.
    void Press(engine::Vector2 p, double seconds = 0.1, int id = 0) {
        Down(p, id);
        Hold(seconds);
        LiftAll({id});
    }
    // Two fingers above and below the screen's centre, `gap` pixels apart, landing in one frame.
    void PinchDown(float gap = 200) {
        Down({540, 960 - gap / 2}, 0);
        Down({540, 960 + gap / 2}, 1);
        runner->Step();
    }
    // Both fingers moved to `gap` pixels apart, then one frame.
    void PinchTo(float gap) {
        Move({540, 960 - gap / 2}, 0);
        Move({540, 960 + gap / 2}, 1);
        runner->Step();
    }
};

}  // namespace touch_test
