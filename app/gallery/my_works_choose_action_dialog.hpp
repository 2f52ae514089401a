#pragma once

#include <cstdint>
#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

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

    // The picture the dialog acts on.
    std::shared_ptr<PixelArtPhotoHolder> tempHolder;

    MyWorksChooseActionDialog() = default;
    MyWorksChooseActionDialog(const MyWorksChooseActionDialog& other)
        : engine::BehaviourT<MyWorksChooseActionDialog>(other), engine::InstanceSlot<MyWorksChooseActionDialog>(other),
          tempHolder(other.tempHolder) {}
};

}  // namespace app
