#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine

namespace app {

// A short message over the interface: it fades in, stays a moment and fades out, above the
// bottom bar; a new message replaces the one showing. One instance, in `toastController`.
class ToastController : public engine::BehaviourT<ToastController>, public engine::InstanceSlot<ToastController> {
public:
    static constexpr engine::Instance<ToastController> toastController{};
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kShowSeconds = 2.0f;

    engine::Node* toast = nullptr;  // the pill that shows and hides
    engine::Text* message = nullptr;
    engine::Node* check = nullptr;  // the success mark, left of the message
    engine::CanvasGroup* fade = nullptr;
    // The bars along the bottom (footer, action bars): a toast shows this far above the highest
    // one showing, never over it; with none showing, this far above the screen's bottom.
    std::vector<engine::Node*> bottomBars;
    static constexpr float kGapAboveBar = 40.0f;

    ToastController() = default;
    ToastController(const ToastController& other)
        : engine::BehaviourT<ToastController>(other), engine::InstanceSlot<ToastController>(other) {}

    enum class Kind { Success, Failure };
    // A failure shows no success mark.
    void Show(const std::string& text, float seconds = kShowSeconds, Kind kind = Kind::Success);
    void ShowFailure(const std::string& text) { Show(text, kShowSeconds, Kind::Failure); }
    bool showsCheck() const;
    bool showing() const;
    const std::string& text() const { return text_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceAboveBars();
    std::string text_;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
};

}  // namespace app
