#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Node;
class ScrollRect;
class Texture2D;
}  // namespace engine

namespace app {

// One horizontal list of the customization bar. Items are made from a template and named by
// their position: "-1" for none, then "0", "1", ... in picture order; a press passes the name on.
// The template's parts, all optional: "Thumb" (the picture), "None" (shown on the none item
// only), "Selected" (the selection ring) and "Check".
class DecorationList {
public:
    engine::Node* parent = nullptr;
    engine::Node* itemTemplate = nullptr;
    engine::ScrollRect* scroll = nullptr;

    // Builds the items once; later calls do nothing.
    void Build(std::span<const std::shared_ptr<engine::Texture2D>> pictures, std::function<void(const std::string&)> onPress);
    // Marks the item with this name and unmarks the others.
    void MarkSelected(std::string_view name) const;
    // The item marked now, or "" when none is.
    std::string Selected() const;
    // Back to the start of the list.
    void ScrollToStart() const;
    bool built() const { return built_; }

    // The picture position an item name stands for: -1 for none, 0..count-1 for a picture;
    // nullopt for a name that is not a decimal number or is out of range.
    static std::optional<int> ItemIndex(std::string_view name, int count);

private:
    bool built_ = false;
};

}  // namespace app
