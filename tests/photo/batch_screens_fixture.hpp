#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/photo/converted_photos_screen_controller.hpp"
#include "app/photo/file_dialogs.hpp"
#include "app/photo/mutual_controller.hpp"
#include "app/photo/start_screen_controller.hpp"
#include "app/scenes/batch_tool_scene.hpp"
#include "engine/core/node.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "platform/headless/headless_runner.hpp"
#include "tests/photo/photo_test_util.hpp"

namespace app::testing {

// Dialogs that answer what the test queued, after a number of polls (frames).
class FakeDialogs final : public FileDialogs {
public:
    struct Answer {
        std::vector<std::string> paths;
        std::string error;
        int polls = 0;  // frames the dialog stays open
    };
    std::deque<Answer> answers;
    std::vector<FileDialogRequest> requests;

    std::unique_ptr<PendingDialog> Open(const FileDialogRequest& request) override {
        requests.push_back(request);
        Answer a = answers.empty() ? Answer{} : answers.front();
        if (!answers.empty()) answers.pop_front();
        return std::make_unique<Pending>(std::move(a));
    }

private:
    struct Pending final : PendingDialog {
        explicit Pending(Answer a) : answer(std::move(a)) {}
        bool Poll() override {
            if (answer.polls-- > 0) return false;
            paths = answer.paths;
            error = answer.error;
            return true;
        }
        Answer answer;
    };
};

// The tool's window as the program loads it, on the virtual clock at 1920 x 1080.
class BatchScreens : public ::testing::Test {
protected:
    void SetUp() override {
        runner.emplace(1920, 1080, 96.0f);
        dialogs = std::make_shared<FakeDialogs>();
        FileDialogs::Install(dialogs);
        engine::SceneManager::Register("BatchScreensTest", [this](engine::SceneBuild&) { parts = LoadBatchTool(); });
        engine::SceneManager::LoadScene("BatchScreensTest");
        runner->RunFrames(1);
        input = parts.input;
        results = parts.results;
        mutual = parts.mutual;
    }
    void TearDown() override {
        runner.reset();
        FileDialogs::Install(nullptr);
    }

    engine::Node* Find(const std::string& path) const { return parts.root->Find("Canvas/" + path); }
    template <class T>
    T* Widget(const std::string& path) const {
        engine::Node* n = Find(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    // A press and release in the middle of a node, as a user's click.
    void Click(const std::string& path) {
        engine::Canvas::ForceUpdateCanvases();
        const engine::Vector2 c = engine::RectTransform::Of(Find(path))->screenRect().center();
        runner->Tap(c.x, c.y);
        runner->RunFrames(1);
    }
    // Files through the file dialog, answered on the next frame.
    void ChooseFiles(std::vector<std::string> files) {
        dialogs->answers.push_back({std::move(files), "", 0});
        input->BrowseForFilesSelected();
        runner->RunFrames(2);
    }
    void RunConversion() {
        input->ConvertButtonClicked();
        // The files are read and converted beside the frames; frames go on until the run ends.
        for (int i = 0; i < 200000 && input->isConverting(); ++i) runner->RunFrames(1);
        ASSERT_FALSE(input->isConverting());
        runner->RunFrames(1);
    }
    int ShownScreen() const {
        for (int i = 0; i < 3; ++i)
            if (mutual->screens[static_cast<std::size_t>(i)]->activeSelf()) return i;
        return -1;
    }

    TempFolder folder;
    std::optional<platform::HeadlessRunner> runner;
    std::shared_ptr<FakeDialogs> dialogs;
    BatchToolParts parts;
    StartScreenController* input = nullptr;
    ConvertedPhotosScreenController* results = nullptr;
    MutualController* mutual = nullptr;
};

}  // namespace app::testing
