#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/board/coloring_controll.hpp"
#include "app/board/one_field.hpp"
#include "app/board/pixel_art.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/board/preview_frame_controller.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/node.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"

namespace touch_test {

// Counts the device vibrations the board asks for.
class CountingDevice : public app::DeviceLibrary {
public:
    int vibrations = 0;
    void Vibrate() override { ++vibrations; }
};

// A coloring screen built in code: cells laid out the way the board lays them out, the board
// camera, the camera touches are read through, and the interface parts the touch handler uses.
// The board's own node stays hidden so only the touch side runs; it serves the color slots.
class TouchBoard : public ::testing::Test {
protected:
    static constexpr int kPalette = 4;

    platform::HeadlessRunner runner;
    std::shared_ptr<CountingDevice> device = std::make_shared<CountingDevice>();
    engine::Node* screen = nullptr;
    engine::Node* board = nullptr;
    engine::Node* palette = nullptr;
    app::PixelArt* pixelArt = nullptr;
    app::ColoringControll* control = nullptr;
    app::PowerUpsController* powerUps = nullptr;
    int width = 0;
    int height = 0;
    std::vector<app::OneField*> cells;  // cell order, null for empty cells

    void SetUp() override {
        app::MiscellaneousHelper::Install(device);
        app::ColoringControll::activeColor = 0;
        app::ColoringControll::smallOrthograficSize = false;
        app::ColoringControll::vibrationActive = true;
        app::PowerUpsController::magicWandActivated = false;
        app::PowerUpsController::bombActivated = false;
        app::PowerUpsController::killTheColorActivated = false;
        app::PixelArt::blockPanAndZoom = false;
    }

    void TearDown() override { app::MiscellaneousHelper::Install(nullptr); }

    // numberAt(x, y) gives each cell's number, -1 for an empty cell.
    void Build(int w, int h, const std::function<int(int, int)>& numberAt) {
        width = w;
        height = h;
        engine::Node* services = engine::Node::Create("Services");
        services->AddComponent<app::CommunicationController>();

        engine::Node* boardHolder = engine::Node::Create("BoardHolder");
        boardHolder->SetActive(false);
        pixelArt = boardHolder->AddComponent<app::PixelArt>();
        for (int k = 0; k < kPalette; ++k) {
            pixelArt->clrs.push_back({0.2f * static_cast<float>(k), 0.5f, 0.3f, 1.0f});
            pixelArt->materialsForFields.push_back(engine::Material::Create("full", pixelArt->clrs.back()));
            pixelArt->grayscaleMaterialsForFields.push_back(
                engine::Material::Create("shade", app::PixelArt::ShadeOf(pixelArt->clrs.back())));
        }

        screen = engine::Node::Create("ColoringScreen");
        board = engine::Node::Create("Board", screen);
        const float left = -static_cast<float>(w) * 0.025f;
        const float bottom = -static_cast<float>(h) * 0.025f;
        cells.assign(static_cast<std::size_t>(w * h), nullptr);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const int n = numberAt(x, y);
                if (n < 0) continue;
                engine::Node* c = engine::Node::Create("cell", board);
                c->localPosition = {left + 0.05f * static_cast<float>(x), bottom + 0.05f * static_cast<float>(y), -2.0f};
                c->AddComponent<engine::BoxCollider>()->size = {0.05f, 0.05f, 0.0f};
                auto* f = c->AddComponent<app::OneField>();
                f->ResetField();
                f->SetText(n);
                f->SetCoordinates(x, y);
                cells[static_cast<std::size_t>(x * h + y)] = f;
            }
        board->localScale = {50.0f / static_cast<float>(w), 50.0f / static_cast<float>(w), 1.0f};
        app::PixelArt::numberOfPixelsForColoring = 0;
        for (auto* c : cells) app::PixelArt::numberOfPixelsForColoring += c ? 1 : 0;

        engine::Node* pan = engine::Node::Create("panCamera", screen);
        pan->AddComponent<engine::Camera>();
        engine::Node* main = engine::Node::Create("mainCamera", screen);
        main->localPosition = {0, 0, -10};
        main->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
        engine::Node::Create("longTapPointer", screen)->SetActive(false);

        engine::Node* canvas = engine::Node::Create("Canvas", screen);
        engine::RectTransform::Of(canvas);
        canvas->AddComponent<engine::Canvas>();
        MakeButton(canvas, "backButton", {-440, 860});
        MakeButton(canvas, "settingsButton", {440, 860});
        palette = Widget(canvas, "Palette", {0, -810}, {1080, 300});
        engine::Node* nav = Widget(canvas, "PreviewNavigator", {-380, 660}, {283.2f, 283.2f});
        nav->AddComponent<app::PreviewFrameController>();
        nav->SetActive(false);
        auto* frame = engine::RectTransform::Of(engine::Node::Create("Frame", nav));
        frame->SetSizeDelta({100, 100});

        engine::Node* tools = Widget(canvas, "Tools", {0, -560}, {1080, 200});
        const char* buttons[] = {"MagicWandButton", "BombButton", "ColorHalfButton", "KillTheColorButton"};
        const char* marks[] = {"magicSelectedObject", "bombSelectedObject", nullptr, "killYheColorSelectedObject"};
        const char* counts[] = {"magicWandCountText", "bombCountText", "colorHalfCountText", "killCountText"};
        for (int i = 0; i < 4; ++i) {
            engine::Node* b = Widget(tools, buttons[i], {-405.0f + 270.0f * static_cast<float>(i), 0}, {200, 200});
            b->AddComponent<engine::Button>();
            if (marks[i]) engine::Node::Create(marks[i], b)->SetActive(false);
            engine::Node::Create(counts[i], b)->AddComponent<engine::Text>();
        }
        for (const char* effect : {"magicDustEffect", "bombEffect", "SplashParticle", "tornadoEffect"})
            engine::Node::Create(effect, screen)->SetActive(false);
        engine::Node* overlay = engine::Node::Create("overlayCamera", screen);
        overlay->localPosition = {0, 0, -10};
        overlay->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
        powerUps = screen->AddComponent<app::PowerUpsController>();
        powerUps->pixelControll = pixelArt;

        control = screen->AddComponent<app::ColoringControll>();
        control->pixelControll = pixelArt;
        runner.Step();
    }

    // A w x h board where every cell carries the number numberAt gives, by default 0.
    void BuildFilled(int w, int h, int number = 0) {
        Build(w, h, [number](int, int) { return number; });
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

    app::OneField* Cell(int x, int y) const { return cells[static_cast<std::size_t>(x * height + y)]; }
    bool Colored(int x, int y) const { return Cell(x, y) && Cell(x, y)->IsFieldFinished(); }
    int ColoredCount() const {
        int n = 0;
        for (auto* c : cells) n += c && c->IsFieldFinished() ? 1 : 0;
        return n;
    }
    engine::Camera* PanCamera() const { return control->panCamera; }
    float CameraSize() const { return control->PanCameraSize(); }
    engine::Vector3 CameraPosition() const { return control->PanCameraPosition(); }

    // Where cell (x, y) shows on the screen through the board camera.
    engine::Vector2 ScreenOf(int x, int y) const {
        const float left = -static_cast<float>(width) * 0.025f;
        const float bottom = -static_cast<float>(height) * 0.025f;
        engine::Vector3 local{left + 0.05f * static_cast<float>(x), bottom + 0.05f * static_cast<float>(y), -2.0f};
        return PanCamera()->WorldToScreenPoint(board->TransformPoint(local)).xy();
    }

    void Down(engine::Vector2 p, int id = 0) { runner.TouchDown(id, p.x, p.y); }
    void Move(engine::Vector2 p, int id = 0) { runner.TouchMove(id, p.x, p.y); }
    void Up(int id = 0) { runner.TouchUp(id); }
    // Frames of 1/60 s until `seconds` have passed.
    void Hold(double seconds) { runner.RunSeconds(seconds); }
    // Lifts every finger and lets the handler see that no finger is down.
    void LiftAll(std::initializer_list<int> ids = {0}) {
        for (int id : ids) Up(id);
        runner.RunFrames(2);
    }
    // Two fingers above and below the screen's centre, `gap` pixels apart, landing in one frame.
    void PinchDown(float gap = 200) {
        Down({540, 960 - gap / 2}, 0);
        Down({540, 960 + gap / 2}, 1);
        runner.Step();
    }
    // Both fingers moved to `gap` pixels apart, then one frame.
    void PinchTo(float gap) {
        Move({540, 960 - gap / 2}, 0);
        Move({540, 960 + gap / 2}, 1);
        runner.Step();
    }
    // A press held still long enough to color, then lifted.
    void Press(engine::Vector2 p, double seconds = 0.1, int id = 0) {
        Down(p, id);
        Hold(seconds);
        LiftAll({id});
    }
};

}  // namespace touch_test
