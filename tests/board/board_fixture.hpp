/*
 * Builds a small coloring screen in memory and lets a test drive it by opening a picture, pressing
 * cells and reading back the results. SetUp clears the process-wide state, starts a headless
 * runner and loads a scene whose builder is Build; the board waits under an inactive screen node
 * until Open stores a record in the gallery and activates that node. Presses then go straight to
 * the board, while the recording bridge and audio device collect the analytics events, review
 * requests and clips that follow. Delayed effects need the runner to advance the clock before they
 * can be checked.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/board/coloring_controll.hpp"
#include "app/board/one_field.hpp"
#include "app/board/pixel_art.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/data/pixel_art_photo_holder.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"

namespace app::test {

using Sound = SoundController::SOUND_IDS;

// A picture drawn as text, top row first: '0'..'9' an uncolored cell of that number, 'a'..'j'
// a colored one of number 0..9, '.' an empty cell. Palette color k is (k/10, 0.2, 0.3).
inline std::shared_ptr<PixelArtPhotoHolder> Picture(const std::vector<std::string>& rows, int paletteSize = -1) {
    auto r = std::make_shared<PixelArtPhotoHolder>();
    // The first row sets the width, so the others must be at least as long. No rows at all give a
    // 0 by 0 picture.
    r->height = static_cast<int>(rows.size());
    r->width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    // Cells start out empty and uncolored, so '.' needs no branch of its own below.
    r->fields.assign(r->CellCount(), -1);
    r->isColored.assign(r->CellCount(), 0);
    int highest = -1;
    for (int row = 0; row < r->height; ++row)
        for (int x = 0; x < r->width; ++x) {
            char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            // The text runs from the top down but y grows upward: of two rows, the first string is
            // y = 1 and the second is y = 0.
            int y = r->height - 1 - row;
            std::size_t i = PixelArtPhotoHolder::CellIndex(x, y, r->height);
            if (c >= '0' && c <= '9') r->fields[i] = static_cast<std::int16_t>(c - '0');
            if (c >= 'a' && c <= 'j') {
                r->fields[i] = static_cast<std::int16_t>(c - 'a');
                r->isColored[i] = 1;
                // One colored cell marks the record as started. isFinished is not touched even
                // when all cells are colored, so a test that wants a finished record sets it
                // itself.
                r->isStarted = true;
            }
            highest = std::max(highest, static_cast<int>(r->fields[i]));
        }
    // Without an explicit size the palette ends at the highest number drawn, colored or not. "3h4"
    // would get 8 colors because 'h' is number 7; passing 10 gives it 10. A picture of empty cells
    // gets none.
    int n = paletteSize >= 0 ? paletteSize : highest + 1;
    for (int k = 0; k < n; ++k) r->colors.push_back({static_cast<float>(k) / 10.0f, 0.2f, 0.3f, 1.0f});
    return r;
}

// A w x h picture of one number, every cell uncolored.
inline std::shared_ptr<PixelArtPhotoHolder> Plain(int w, int h, int number = 0) {
    // The number has to be 0 to 9 because it becomes a single character; 10 would turn into ':'
    // and Picture would read the cells as empty.
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), static_cast<char>('0' + number)));
    return Picture(rows, number + 1);
}

// The bridge as the board sees it, keeping what it was asked to do.
class RecordingBridge : public CommunicationController {
public:
    std::vector<std::string> events;
    int reviews = 0;
    void LogEventToAnalytics(std::string_view name) override { events.emplace_back(name); }
    void AskUserForReview() override { ++reviews; }
};

// Keeps which clips started, in order.
class RecordingDevice : public engine::AudioDevice {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> started;
    engine::VoiceId Play(const std::shared_ptr<const engine::AudioClip>& clip, bool loop, float gain) override {
        // The clip is noted first and then handed to the silent device, whose voice id the caller
        // needs for Stop, SetGain and IsPlaying.
        started.push_back(clip);
        return silent.Play(clip, loop, gain);
    }
    void Stop(engine::VoiceId v) override { silent.Stop(v); }
    void SetGain(engine::VoiceId v, float g) override { silent.SetGain(v, g); }
    bool IsPlaying(engine::VoiceId v) const override { return silent.IsPlaying(v); }
    engine::SilentAudioDevice silent;
};

// The coloring screen with everything the board talks to, on the virtual clock.
class BoardTest : public ::testing::Test {
protected:
    // A picture may have more cells than this pool has fields: the 20 by 20 one in the completion
    // tests has 400.
    static constexpr int kPool = 64;
    // Enough materials for the ten numbers a drawn picture can contain, with two to spare.
    static constexpr int kSlots = 12;

    void SetUp() override {
        engine::SettingsStore::Reset();
        engine::AudioDevice::Install(device);
        // These are static members that outlive a test, so whatever the previous test left in them
        // has to be put back before the scene is built.
        PixelArt::currentCategory = 0;
        PixelArt::currentImage = 0;
        PixelArt::photoIsFinished = PixelArt::blockPanAndZoom = false;
        ColoringControll::activeColor = 0;
        ColoringControll::smallOrthograficSize = false;
        MyWorksChooseActionDialog::shareClickedFromMyWorks = false;
        MyWorksChooseActionDialog::addTextureFromMyWorksClicked = false;
        runner.emplace();
        // Saved lists go to a folder of the test's own, never the user's.
        runner->UseTempDataDir();
        // The builder captures this fixture, so it is registered again for each test; Build then
        // fills the pointers of the test that is running.
        engine::SceneManager::Register("BoardTest", [this](engine::SceneBuild&) { Build(); });
        engine::SceneManager::LoadScene("BoardTest");
        runner->RunFrames(1);
    }

    void TearDown() override {
        // The board still shown saves as the scene goes, into the test's folder.
        runner.reset();
        // The device and settings go after the runner, because the scene can still use both while
        // it is being torn down.
        engine::AudioDevice::Install(nullptr);
        engine::SettingsStore::Reset();
    }

    void Build() {
        using engine::Node;
        auto* root = Node::Create("Root");
        gallery = root->AddComponent<AllCategoriesController>();
        gallery->categoryNames = {"Animals", "Food"};
        gallery->multiHolder.resize(2);
        bridge = root->AddComponent<RecordingBridge>();
        sounds = root->AddComponent<SoundController>();
        sounds->audioMixer = SoundController::CreateDefaultMixer();
        sounds->GameSounds = SoundController::LoadDefaultSounds(*sounds->audioMixer);
        actions = Node::Create("FinishedActions", root)->AddComponent<FinishedPhotoChooseActionController>();
        actions->node()->SetActive(false);

        screen = Node::Create("ColoringScreen", root);
        // Switched off before the board is added beneath it, so the board does not become active
        // while its references are still unset.
        screen->SetActive(false);
        board = Node::Create("Board", screen)->AddComponent<PixelArt>();
        board->fieldParent = Node::Create("Fields", screen);
        board->colorsObject = Node::Create("Colors", screen);
        board->coloringStuff = Node::Create("Tools", screen);
        board->imagesColorsHolder = Node::Create("Holder", board->colorsObject);
        board->previewImage = Node::Create("Preview", screen);
        board->previewImage->AddComponent<engine::RawImage>();
        board->finishedInPrecentigeGO = Node::Create("Progress", screen);
        board->finishedInPrecentige = Node::Create("Text", board->finishedInPrecentigeGO)->AddComponent<engine::Text>();
        board->continueButtonOnFinieshedColoring = Node::Create("Continue", screen);
        board->continueButtonOnFinieshedColoring->SetActive(false);
        for (int i = 0; i < 2; ++i) {
            Node* fw = Node::Create("Firework" + std::to_string(i), screen);
            Node::Create("Burst", fw)->SetActive(false);
            fw->SetActive(false);
            board->fireworks.push_back(fw);
        }
        for (int k = 0; k < kSlots; ++k) {
            // Each number has two materials at the same index, one for its color and one for its
            // gray shade.
            board->materialsForFields.push_back(engine::Material::Create("color" + std::to_string(k)));
            board->grayscaleMaterialsForFields.push_back(engine::Material::Create("shade" + std::to_string(k)));
        }
        board->materialBorder = engine::Material::Create("border");
        board->transparentColor = {0, 0, 0, 0};

        Node* entry = Node::Create("Entry", root);
        entry->SetActive(false);
        // The order of these children is fixed by the index the tests use: 0 frame, 1 swatch, 2
        // selected mark, 3 label, 4 done mark. Inserting a part in between would shift what
        // EntryPartShown looks at.
        Node::Create("Frame", entry)->SetActive(false);
        Node::Create("Swatch", entry)->AddComponent<engine::Image>();
        Node::Create("Selected", entry)->SetActive(false);
        auto* label = Node::Create("Label", entry)->AddComponent<engine::Text>();
        label->color = templateLabel;
        Node::Create("Done", entry)->SetActive(false);
        board->colorEntryTemplate = entry;

        board->numberOfInatantiatedObject = kPool;
        for (int i = 0; i < kPool; ++i) board->AddFieldToPool(i);
    }

    // Puts the picture into category 0 at `index` and shows the board on it.
    void Open(std::shared_ptr<PixelArtPhotoHolder> record, int index = 0) {
        auto& list = gallery->multiHolder[0].newHolder;
        // The list only grows, so records opened earlier at other indexes stay in place; the same
        // index is overwritten.
        if (list.size() <= static_cast<std::size_t>(index)) list.resize(static_cast<std::size_t>(index) + 1);
        list[static_cast<std::size_t>(index)] = record;
        gallery->nameOfCurrentPhoto = "Animals" + std::to_string(index);
        PixelArt::currentCategory = 0;
        PixelArt::currentImage = index;
        // Cleared before the screen is activated, so sounds started by the opening itself are
        // still reported. Tests that want only later sounds call Played() once and drop the
        // result.
        device->started.clear();
        screen->SetActive(true);
    }
    void Close() { screen->SetActive(false); }

    OneField Cell(int x, int y) const { return board->fieldMatrix.At(x, y); }
    engine::Node* Entry(int number) const { return board->FindColorEntry(number); }
    bool Shown(engine::Node* n) const { return n && n->activeSelf(); }
    bool EntryPartShown(int number, int part) const {
        engine::Node* e = Entry(number);
        // A missing entry or a part past the last child also gives false, so a false result alone
        // does not prove that the entry exists.
        return e && part < e->childCount() && e->GetChild(part)->activeSelf();
    }
    std::string Progress() const { return board->finishedInPrecentige->text; }

    // The sounds started since the board opened (or since the last call), by id.
    std::vector<Sound> Played() {
        std::vector<Sound> out;
        // Clips are matched by pointer, and the first sound holding the clip wins. A clip that
        // belongs to none of the sounds is left out of the result.
        for (const auto& clip : device->started)
            for (const auto& s : sounds->GameSounds)
                if (s.Clip && s.Clip->clip() == clip) {
                    out.push_back(s.SoundID);
                    break;
                }
        device->started.clear();
        return out;
    }

    // Colors the cell as a press would, with the active number.
    void Press(int x, int y) {
        // A failed ASSERT leaves Press but not the calling test, which goes on with its next line.
        ASSERT_TRUE(Cell(x, y));
        board->ColorField(x, y);
        // The active number is reported whatever number the cell has, so the caller sets
        // activeColor to match before pressing.
        board->DidColorOneField(ColoringControll::activeColor, x, y);
    }

    engine::Color templateLabel{0.2f, 0.2f, 0.2f, 1.0f};
    std::shared_ptr<RecordingDevice> device = std::make_shared<RecordingDevice>();
    std::optional<platform::HeadlessRunner> runner;
    // This and the pointers below refer to objects owned by the scene. They are valid from Build
    // until TearDown resets the runner.
    AllCategoriesController* gallery = nullptr;
    RecordingBridge* bridge = nullptr;
    SoundController* sounds = nullptr;
    FinishedPhotoChooseActionController* actions = nullptr;
    engine::Node* screen = nullptr;
    PixelArt* board = nullptr;
};

}  // namespace app::test
