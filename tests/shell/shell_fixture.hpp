#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/shell_scene.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/device_library.hpp"
#include "app/services/miscellaneous_helper.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/side_menu_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "platform/headless/headless_runner.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app::test {

// The bridge with the analytics events, store requests and shares it was asked for.
class RecordingBridge : public CommunicationController {
public:
    std::vector<std::string> events;
    int rateRequests = 0;
    std::vector<std::string> shares;
    void LogEventToAnalytics(std::string_view e) override { events.emplace_back(e); }
    void RateApp() override { ++rateRequests; }
    void ShareApp(const std::string& text) override { shares.push_back(text); }
    bool Logged(std::string_view e) const {
        for (const auto& x : events)
            if (x == e) return true;
        return false;
    }
};

// The links the app asked the device to open.
class RecordingLibrary : public DeviceLibrary {
public:
    std::vector<std::string> opened;
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// The real main scene, loaded from the shipped layouts, on the virtual clock, with its settings
// in a folder of the test's own. Presses go through the pointer path, at the middle of a view.
class ShellTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::SettingsStore::Reset();
        runner.emplace(screenWidth, screenHeight);
        dataDir = temp.path();
        runner->SetDataDir(dataDir);
        engine::SettingsStore::Open(dataDir / "settings.json");
        MiscellaneousHelper::Install(library);
        Load();
    }
    void TearDown() override {
        runner.reset();
        MiscellaneousHelper::Install(nullptr);
        engine::SettingsStore::Reset();
    }

    // (Re)builds the main scene as a start of the app does; the bridge outlives it.
    void Load() {
        if (!CommunicationController::communicationController) {
            engine::Node* n = engine::Node::Create("Bridge");
            engine::Node::DontDestroyOnLoad(n);
            bridge = n->AddComponent<RecordingBridge>();
        }
        engine::SceneManager::Register("MainScene", BuildMainScene);
        engine::SceneManager::LoadScene("MainScene");
        runner->RunFrames(3);
    }

    // A second start of the app on the same data folder: the store is read back from its file.
    void Restart() {
        runner.reset();
        engine::SettingsStore::Reset();
        runner.emplace(screenWidth, screenHeight);
        runner->SetDataDir(dataDir);
        engine::SettingsStore::Open(dataDir / "settings.json");
        bridge = nullptr;
        Load();
    }

    static HeaderController& Header() { return *HeaderController::headerController; }
    static DialogController& Dialogs() { return *DialogController::dialogController; }
    static engine::Node* View(const char* path) {
        engine::Node* n = engine::Node::FindInScenes(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    static bool Showing(const char* path) {
        engine::Node* n = engine::Node::FindInScenes(path);
        return n && n->activeInHierarchy();
    }

    // A tap at the middle of the view, through the event system, then a settling frame.
    void Press(const char* path) {
        engine::Node* n = View(path);
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(n->activeInHierarchy()) << path << " is not showing";
        engine::Canvas::ForceUpdateCanvases();
        engine::Vector2 c = engine::RectTransform::Of(n)->screenRect().center();
        runner->Tap(c.x, c.y);
    }
    void Back() {
        runner->PressBack();
        runner->RunFrames(1);
    }
    void OpenDrawer() {
        Press("ShellBars/Header/burgerButton");
        runner->RunSeconds(0.4);
    }

    int screenWidth = 1080, screenHeight = 1920;  // set before SetUp for another screen
    engine_test::TempDir temp;
    std::optional<platform::HeadlessRunner> runner;
    std::filesystem::path dataDir;
    std::shared_ptr<RecordingLibrary> library = std::make_shared<RecordingLibrary>();
    RecordingBridge* bridge = nullptr;
};

}  // namespace app::test
