#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "app/board/coloring_controll.hpp"
#include "app/board/one_field.hpp"
#include "app/board/pixel_art.hpp"
#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/scenes/coloring_screen_scene.hpp"
#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"
#include "tests/board/board_fixture.hpp"

namespace touch_test {

// Counts the device vibrations the board asks for.
class CountingDevice : public app::DeviceLibrary {
public:
    int vibrations = 0;
    void Vibrate() override { ++vibrations; }
};

// The coloring screen as the app loads it from its layout, on the virtual clock. Touches go
// through the engine's input, the interface routing and the ray casts into the real board.
class TouchBoard : public ::testing::Test {
protected:
    static constexpr int kMinPalette = 4;

    std::optional<platform::HeadlessRunner> runner;
    std::shared_ptr<CountingDevice> vibration = std::make_shared<CountingDevice>();
    app::AllCategoriesController* gallery = nullptr;
    app::ColoringScreenParts parts;
    app::PixelArt* board = nullptr;
    app::ColoringControll* control = nullptr;
    app::PowerUpsController* powerUps = nullptr;
    engine::Node* screen = nullptr;
    std::shared_ptr<app::PixelArtPhotoHolder> record;

    void SetUp() override {
        engine::SettingsStore::Reset();
        app::MiscellaneousHelper::Install(vibration);
        app::PixelArt::blockPanAndZoom = app::PixelArt::photoIsFinished = false;
        app::ColoringControll::activeColor = 0;
        app::ColoringControll::smallOrthograficSize = false;
        app::ColoringControll::vibrationActive = true;
        app::PowerUpsController::magicWandActivated = false;
        app::PowerUpsController::bombActivated = false;
        app::PowerUpsController::killTheColorActivated = false;
        runner.emplace();
        runner->UseTempDataDir();
        engine::SceneManager::Register("TouchBoard", [this](engine::SceneBuild&) {
            engine::Node* services = engine::Node::Create("Services");
            gallery = services->AddComponent<app::AllCategoriesController>();
            gallery->categoryNames = {"Animals"};
            gallery->multiHolder.resize(1);
            services->AddComponent<app::test::RecordingBridge>();
            parts = app::LoadColoringScreen();
            for (int i = 0; i < 400; ++i) parts.board->AddFieldToPool(i);
        });
        engine::SceneManager::LoadScene("TouchBoard");
        runner->RunFrames(1);
        board = parts.board;
        control = parts.control;
        powerUps = parts.powerUps;
        screen = parts.screen;
    }

    void TearDown() override {
        runner.reset();  // the board saves as the scene goes, into the test's folder
        engine::SettingsStore::Reset();
        app::MiscellaneousHelper::Install(nullptr);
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
        gallery->multiHolder[0].newHolder = {record};
        gallery->nameOfCurrentPhoto = "Animals0";
        app::PixelArt::currentCategory = 0;
        app::PixelArt::currentImage = 0;
        parts.screenController->ActivateScreen(true);
        runner->RunFrames(2);
        engine::Canvas::ForceUpdateCanvases();
    }

    // A w x h board where every cell carries `number`.
    void BuildFilled(int w, int h, int number = 0) {
        Build(w, h, [number](int, int) { return number; });
    }

    void Reopen() {
        parts.screenController->ActivateScreen(false);
        runner->Step();
        parts.screenController->ActivateScreen(true);
        runner->RunFrames(2);
    }

    int width() const { return record->width; }
    int height() const { return record->height; }
    app::OneField Cell(int x, int y) const { return board->fieldMatrix.At(x, y); }
    bool Colored(int x, int y) const { return Cell(x, y) && Cell(x, y).IsFieldFinished(); }
    bool RecordColored(int x, int y) const {
        return record->isColored[app::PixelArtPhotoHolder::CellIndex(x, y, record->height)] != 0;
    }
    int ColoredCount() const { return static_cast<int>(std::count(record->isColored.begin(), record->isColored.end(), 1)); }
    engine::Camera* PanCamera() const { return control->panCamera; }
    float CameraSize() const { return control->PanCameraSize(); }
    // The zoom limits and the size of a screen whose whole picture shows at kLargestSize, for
    // the rules that count from there.
    void AtUsualLimits() {
        constexpr float whole = app::ColoringControll::kLargestSize;
        control->zoomConditions[2] = control->maxOrtographicSize = control->newOrthSize = whole;
        PanCamera()->orthographicSize = whole;
    }
    engine::Vector3 CameraPosition() const { return control->PanCameraPosition(); }

    // Where the centre of grid place (x, y), empty or not, shows through the board camera.
    engine::Vector2 ScreenOf(int x, int y) const {
        const engine::Vector3 local = board->LocalPositionOf(x, y);
        return PanCamera()->WorldToScreenPoint(board->fieldParent->TransformPoint(local)).xy();
    }
    // The centre of an interface part of the screen, by its path below the screen node.
    engine::Vector2 ScreenOfPart(const char* path) const {
        engine::Canvas::ForceUpdateCanvases();
        return engine::RectTransform::Of(screen->Find(path))->screenRect().center();
    }
    bool OverPart(const char* path, engine::Vector2 p) const {
        return engine::RectTransformUtility::RectangleContainsScreenPoint(*engine::RectTransform::Of(screen->Find(path)),
                                                                         p);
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
