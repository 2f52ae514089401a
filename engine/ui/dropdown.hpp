#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/node_ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// A choice among options. A click opens a list under (or, without room, over) the control, on
// top of everything else in its canvas; choosing an item sets the value and closes it, a press
// anywhere else only closes it. The caption (found as "Label" when not set) shows the chosen
// option. Lists taller than maxListHeight scroll.
class Dropdown : public ComponentT<Dropdown, Selectable>, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Dropdown() = default;
    Dropdown(const Dropdown& o);

    std::vector<OptionData> options;
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    // Index into options, kept within them (0 when there are none).
    int value() const;
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // Shows the chosen option's text in the caption (after changing options).
    void RefreshShownValue();

    UIEvent<int> onValueChanged;

    // Looks of the list, in reference units.
    float itemHeight = 0;  // 0: the control's own height
    float maxListHeight = 800;
    Color listColor = Color::white();
    Color itemColor{1, 1, 1, 0};
    Color selectedItemColor{0.85f, 0.85f, 0.85f, 1};
    Color itemTextColor = Color::black();
    int itemFontSize = 0;  // 0: the caption's size

    Text* captionText() const { return caption_.Get(node()); }
    void SetCaptionText(Text* t) {
        caption_.Set(node(), t);
        RefreshShownValue();
    }

    void SetCaptionTextPath(std::string path) { caption_.SetPath(std::move(path)); }

    bool isExpanded() const { return list_ != nullptr; }
    void Show();
    void Hide();
    // The list while it is open (its items are named "Item 0", "Item 1", ...), for tests and styling.
    Node* list() const { return list_; }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    int value_ = 0;
    NodeRef<Text> caption_;
    Node* list_ = nullptr;
    Node* blocker_ = nullptr;
};

}  // namespace engine
