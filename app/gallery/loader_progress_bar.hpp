#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace app {

// The loader's progress bar: a row of blocks that light up from the left as the fill rises, the
// block at the edge partly, and a label with the percentage.
class LoaderProgressBar : public engine::BehaviourT<LoaderProgressBar> {
public:
    std::vector<engine::Image*> blocks;
    engine::Text* label = nullptr;
    // Shown before the percentage while the bar is not full.
    std::string loadingText;
    std::string readyText;

    LoaderProgressBar() = default;
    LoaderProgressBar(const LoaderProgressBar& other)
        : engine::BehaviourT<LoaderProgressBar>(other), loadingText(other.loadingText), readyText(other.readyText) {}

    float fillAmount() const { return fill_; }
    // 0 (empty) to 1 (full); other values are clamped.
    void SetFillAmount(float fill);
    // Blocks fully lit at this fill.
    int LitBlocks() const;

protected:
    void Awake() override;

private:
    void Show();
    float fill_ = 0.0f;
};

}  // namespace app
