#pragma once

#include <cstdint>
#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Node;
}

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

    // The picture the dialog acts on.
    std::shared_ptr<PixelArtPhotoHolder> tempHolder;

    MyWorksChooseActionDialog() = default;
    MyWorksChooseActionDialog(const MyWorksChooseActionDialog& other)
        : engine::BehaviourT<MyWorksChooseActionDialog>(other), engine::InstanceSlot<MyWorksChooseActionDialog>(other),
          closeButton(other.closeButton), addTextureButton(other.addTextureButton),
          restartAndOpenButton(other.restartAndOpenButton), shareButton(other.shareButton),
          deleteButton(other.deleteButton), continueButton(other.continueButton), tempHolder(other.tempHolder) {}

    void ActivateDialog(bool show);
    void SetHolder(std::shared_ptr<PixelArtPhotoHolder> record) { tempHolder = std::move(record); }
    // Finished: customize, not continue; unfinished: the other way round. Share always, delete
    // only for an own picture; restart and close stay as they are.
    void SetDialog(const PixelArtPhotoHolder* record);

    void CloseClicked();
    void OpenClicked();
    void CustimizeClicked();
    void RestartClicked();
    void ShareClicked();
    void DeleteClicked();

protected:
    void Start() override;
    void OnEnable() override { SetDialog(tempHolder.get()); }
};

}  // namespace app
