/*
 * Fills a scrolling list with one item per picture plus a leading "none" item, and tracks which is
 * chosen. An item's node name is its position as text, and that name ties everything together: a
 * press passes it to the owner, which checks it with ItemIndex and hands it back to MarkSelected.
 */
#include "app/finish/decoration_list.hpp"

#include <charconv>

#include "engine/core/node.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace app {

void DecorationList::Build(std::span<const std::shared_ptr<engine::Texture2D>> pictures,
                           std::function<void(const std::string&)> onPress) {
    // Builds once; later calls are ignored even with other pictures. A call without parent or
    // template leaves built_ unset, so it can be repeated once they are set.
    if (built_ || !parent || !itemTemplate) return;
    built_ = true;
    const int count = static_cast<int>(pictures.size());
    // Two pictures give the items "-1", "0" and "1".
    for (int k = -1; k < count; ++k) {
        engine::Node* item = engine::Node::Instantiate(*itemTemplate, parent);
        const std::string name = std::to_string(k);
        item->name = name;
        item->SetActive(true);
        if (engine::Node* thumb = item->Find("Thumb")) {
            if (auto* image = thumb->GetComponent<engine::RawImage>())
                image->texture = k < 0 ? nullptr : pictures[static_cast<std::size_t>(k)];
            thumb->SetActive(k >= 0);
        }
        if (engine::Node* none = item->Find("None")) none->SetActive(k < 0);
        if (auto* button = item->GetComponent<engine::Button>())
            button->onClick.AddListener([onPress, name] {
                if (onPress) onPress(name);
            });
    }
    // Marks none without calling onPress, so building the list changes nothing on the board.
    MarkSelected("-1");
}

void DecorationList::MarkSelected(std::string_view name) const {
    if (!parent) return;
    for (const auto& item : parent->children()) {
        const bool on = item->name == name;
        if (engine::Node* ring = item->Find("Selected")) ring->SetActive(on);
        if (engine::Node* check = item->Find("Check")) check->SetActive(on);
    }
}

// The marker nodes are the only record of the choice, so this reads it back from the first active
// ring and is empty if no item has one.
std::string DecorationList::Selected() const {
    if (!parent) return {};
    for (const auto& item : parent->children())
        if (engine::Node* ring = item->Find("Selected"); ring && ring->activeSelf()) return item->name;
    return {};
}

void DecorationList::ScrollToStart() const {
    if (scroll) scroll->SetNormalizedPosition(engine::Vector2{0.0f, 1.0f});
}

std::optional<int> DecorationList::ItemIndex(std::string_view name, int count) {
    int k = 0;
    const char* first = name.data();
    const char* last = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(first, last, k);
    // The whole name must be a number in range: "3x" stops short of the end, and a number too
    // large for int sets ec.
    if (name.empty() || ec != std::errc{} || ptr != last || k < -1 || k >= count) return std::nullopt;
    return k;
}

}  // namespace app
