#pragma once

#include <string_view>
#include <utility>

#include "app/board/node_lookup.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace app {

// What the shell's controllers share: finding their parts by name when they wake, binding
// buttons, and the click sound almost every handler starts with.

inline engine::Node* FindNode(const engine::Node* from, std::string_view name) { return FindDescendant(from, name); }
inline engine::Button* FindButton(const engine::Node* from, std::string_view name) {
    return FindComponentNamed<engine::Button>(from, name);
}
inline engine::Text* FindText(const engine::Node* from, std::string_view name) {
    return FindComponentNamed<engine::Text>(from, name);
}

template <class F>
void BindClick(engine::Button* button, F&& action) {
    if (button) button->onClick.AddListener(std::forward<F>(action));
}

inline void PlayClick() {
    if (SoundController::soundsController)
        SoundController::soundsController->PlaySound(SoundController::SOUND_IDS::STANDARD_BTN_CLICK);
}

inline void ShowNode(engine::Node* view, bool show) {
    if (view) view->SetActive(show);
}

}  // namespace app
