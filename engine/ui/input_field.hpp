#pragma once

#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/node_ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// A one-line (or multi-line) text entry. A click gives it the keyboard focus; typed text comes
// from the platform's text input (Input::inputString), Backspace removes the last character,
// Return ends a single-line edit, Escape ends it and restores the text from before the edit, and
// a press elsewhere ends it. Its label (found as "Text" when not set) shows the text with markup
// off, so typed angle brackets are shown as typed; the placeholder ("Placeholder") shows while
// it is empty. The platform opens its text input while `focused()` is set.
class InputField : public ComponentT<InputField, Selectable>,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password, Pin };
    enum class LineType { SingleLine, MultiLineNewline };

    InputField() = default;
    InputField(const InputField& o);
    ~InputField() override;

    const std::string& text() const { return text_; }
    // Applies the character limit and content type; raises onValueChanged when it changed.
    void SetText(std::string_view s) { Set(s, true); }
    void SetTextWithoutNotify(std::string_view s) { Set(s, false); }

    // At most this many characters (code points); 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    char asteriskChar = '*';

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    bool isFocused() const { return focused_ == this; }
    void ActivateInputField();
    void DeactivateInputField();
    // The field being edited, if any.
    static InputField* focused() { return focused_; }

    Text* textComponent() const { return textComponent_.Get(node()); }
    void SetTextComponent(Text* t) {
        textComponent_.Set(node(), t);
        UpdateLabel();
    }
    Graphic* placeholder() const { return placeholder_.Get(node()); }
    void SetPlaceholder(Graphic* g) {
        placeholder_.Set(node(), g);
        UpdateLabel();
    }

    void SetTextComponentPath(std::string path) { textComponent_.SetPath(std::move(path)); }
    void SetPlaceholderPath(std::string path) { placeholder_.SetPath(std::move(path)); }

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override;

protected:
    void Awake() override;
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string_view s, bool notify);
    // The input with characters the content type does not allow removed, cut to the limit.
    std::string Filter(std::string_view current, std::string_view added) const;
    void UpdateLabel();
    void EndEdit(bool cancel);

    std::string text_;
    std::string original_;
    NodeRef<Text> textComponent_;
    NodeRef<Graphic> placeholder_;
    static inline InputField* focused_ = nullptr;
};

}  // namespace engine
