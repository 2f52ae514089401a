#pragma once

#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace app {

// The action dialog of a My Works picture. Its flags tell the board and the back rule how the
// board was reached.
class MyWorksChooseActionDialog : public engine::BehaviourT<MyWorksChooseActionDialog> {
public:
    static inline MyWorksChooseActionDialog* myWorksChooseActionDialog = nullptr;

    static inline bool shareClickedFromMyWorks = false;
    static inline bool coloringClickedFromMyWorks = false;
    static inline bool addTextureFromMyWorksClicked = false;
    static inline std::int32_t currentCategory = 0;
    static inline std::int32_t currentPhoto = 0;

    MyWorksChooseActionDialog() { myWorksChooseActionDialog = this; }
    MyWorksChooseActionDialog(const MyWorksChooseActionDialog& other)
        : engine::BehaviourT<MyWorksChooseActionDialog>(other) {
        myWorksChooseActionDialog = this;
    }
    ~MyWorksChooseActionDialog() override {
        if (myWorksChooseActionDialog == this) myWorksChooseActionDialog = nullptr;
    }
};

}  // namespace app
