#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {
class Image;
}

namespace app {

// The thin bar under the board's progress text: its "Fill" child shows the percentage the
// board last counted.
class BoardProgressBar : public engine::BehaviourT<BoardProgressBar> {
public:
    engine::Image* fill = nullptr;

protected:
    void Awake() override;
    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace app
