#pragma once

#include <cstdint>
#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Image;
class Node;
class RawImage;
class Text;
}  // namespace engine

namespace app {

// The action dialog of a My Works picture. Its flags tell the board and the back rule how the
// board was reached.
class MyWorksChooseActionDialog : public engine::BehaviourT<MyWorksChooseActionDialog>, public engine::InstanceSlot<MyWorksChooseActionDialog> {
public:
    static constexpr engine::Instance<MyWorksChooseActionDialog> myWorksChooseActionDialog{};

    static inline bool shareClickedFromMyWorks = false;
    static inline bool coloringClickedFromMyWorks = false;
    static inline bool addTextureFromMyWorksClicked = false;
    static inline std::int32_t currentCategory = 0;
    static inline std::int32_t currentPhoto = 0;

    // Buttons; each is a node with a Button, bound when the dialog starts.
    engine::Node* closeButton = nullptr;
    engine::Node* addTextureButton = nullptr;
    engine::Node* restartAndOpenButton = nullptr;
    engine::Node* shareButton = nullptr;
    engine::Node* deleteButton = nullptr;
    engine::Node* continueButton = nullptr;
    engine::Node* printButton = nullptr;
    // Replay: a finished picture's coloring plays again on the board.
    engine::Node* replayButton = nullptr;

    // The picture the dialog acts on.
    std::shared_ptr<PixelArtPhotoHolder> tempHolder;

    // What the card shows of it: preview, name, a line of size, colors and progress, and a bar.
    engine::RawImage* previewImage = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* detailsText = nullptr;
    engine::Image* progressFill = nullptr;

    // Text numbers of the details line and of an own picture's name.
    static constexpr int kTextDetails = 124;
    static constexpr int kTextOwnPicture = 125;

    MyWorksChooseActionDialog() = default;
    MyWorksChooseActionDialog(const MyWorksChooseActionDialog& other)
        : engine::BehaviourT<MyWorksChooseActionDialog>(other), engine::InstanceSlot<MyWorksChooseActionDialog>(other),
          closeButton(other.closeButton), addTextureButton(other.addTextureButton),
          restartAndOpenButton(other.restartAndOpenButton), shareButton(other.shareButton),
          deleteButton(other.deleteButton), continueButton(other.continueButton), printButton(other.printButton),
          replayButton(other.replayButton), tempHolder(other.tempHolder),
          previewImage(other.previewImage), titleText(other.titleText), detailsText(other.detailsText),
          progressFill(other.progressFill) {}

    void ActivateDialog(bool show);
    void SetHolder(std::shared_ptr<PixelArtPhotoHolder> record) { tempHolder = std::move(record); }
    // Finished: customize and replay, not continue; unfinished: the other way round. Share
    // always, delete only for an own picture; restart and close stay as they are.
    void SetDialog(const PixelArtPhotoHolder* record);
    // Fills the preview, name, details line and progress bar for the chosen picture.
    void ShowPicture();
    // The name shown for picture `index` of category code `code`: the built-in picture's own
    // name, "My picture" for an own one, else the category's title.
    static std::string TitleOf(int code, int index);
    // The details line: "32x32 · 9 colors · 34% colored" in the current language.
    static std::string DetailsOf(const PixelArtPhotoHolder& record, int percent);

    void CloseClicked();
    void OpenClicked();
    void CustimizeClicked();
    void RestartClicked();
    void ShareClicked();
    void DeleteClicked();
    // The chosen picture as a numbered sheet to print; the dialog stays open.
    void PrintClicked();
    // Opens the finished picture on the board and replays its coloring; the finished-picture
    // actions follow.
    void ReplayClicked();

protected:
    void Start() override;
    void OnEnable() override {
        SetDialog(tempHolder.get());
        ShowPicture();
    }
};

}  // namespace app
