/*
 * Edits text from the keyboard, with one static pointer, focused_, naming the field that has the
 * focus. Text set by code or typed in Update passes through Filter, is copied to the label by
 * UpdateLabel and is then announced to listeners. A click leads to ActivateInputField, which keeps
 * the old text for Escape. Return, Escape, deselection and disabling end the edit through EndEdit.
 */
#include "engine/ui/input_field.hpp"

#include "engine/core/input.hpp"
#include "engine/io/utf8.hpp"

namespace engine {

namespace {

// Code points of valid UTF-8, as (start, length) byte ranges.
template <class F>
void ForEachCodePoint(std::string_view s, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: C3 A9 is one character of two bytes, since C3 lies
        // between 0x80 and 0xE0.
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        n = std::min(n, s.size() - i);
        f(s.substr(i, n));
        i += n;
    }
}

std::size_t CodePointCount(std::string_view s) {
    std::size_t n = 0;
    ForEachCodePoint(s, [&](std::string_view) { ++n; });
    return n;
}

void PopCodePoint(std::string& s) {
    // Continuation bytes have the top bits 10, so bytes go until one without them: for C3 A9, A9
    // is dropped and C3 ends the loop.
    while (!s.empty()) {
        auto b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0) != 0x80) break;  // reached the lead byte
    }
}

bool IsDigit(std::string_view cp) { return cp.size() == 1 && cp[0] >= '0' && cp[0] <= '9'; }
bool IsAsciiLetter(std::string_view cp) {
    return cp.size() == 1 && ((cp[0] >= 'a' && cp[0] <= 'z') || (cp[0] >= 'A' && cp[0] <= 'Z'));
}

}  // namespace

// original_ is not copied: it is read only during an edit, and ActivateInputField sets it when one
// starts.
InputField::InputField(const InputField& o)
    : IEventSystemHandler(o),
      ComponentT<InputField, Selectable>(o),
      characterLimit(o.characterLimit),
      contentType(o.contentType),
      lineType(o.lineType),
      asteriskChar(o.asteriskChar),
      onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit),
      text_(o.text_),
      textComponent_(o.textComponent_),
      placeholder_(o.placeholder_) {}

// focused_ does not own the field, so left set it would dangle for focused() and for the next
// ActivateInputField.
InputField::~InputField() {
    if (focused_ == this) focused_ = nullptr;
}

void InputField::Awake() {
    Selectable::Awake();
    if (textComponent_.empty() && node()->Find("Text")) textComponent_.SetPath("Text");
    if (placeholder_.empty() && node()->Find("Placeholder")) placeholder_.SetPath("Placeholder");
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (isFocused()) EndEdit(false);
}

std::string InputField::Filter(std::string_view current, std::string_view added) const {
    // The current text is kept unchecked; each added character is tested against the text built so
    // far. As an integer, "1-2" added to an empty text gives "12", because the minus sign passes
    // only while out is empty.
    std::string out(current);
    std::size_t count = CodePointCount(out);
    std::string valid = ToValidUtf8(added);
    ForEachCodePoint(valid, [&](std::string_view cp) {
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) return;
        auto c = static_cast<unsigned char>(cp[0]);
        bool newline = cp == "\n";
        if (newline && lineType == LineType::SingleLine) return;
        // A newline that passes here still has to pass the content type; the number, pin and
        // alphanumeric types drop it.
        if (!newline && cp.size() == 1 && (c < 0x20 || c == 0x7F)) return;  // control characters
        switch (contentType) {
            case ContentType::Standard:
            case ContentType::Password: break;
            case ContentType::IntegerNumber:
                if (!(IsDigit(cp) || (cp == "-" && out.empty()))) return;
                break;
            case ContentType::DecimalNumber:
                // One separator in all, point or comma: "1.5,2" becomes "1.52".
                if (!(IsDigit(cp) || (cp == "-" && out.empty()) ||
                      ((cp == "." || cp == ",") && out.find_first_of(".,") == std::string::npos)))
                    return;
                break;
            case ContentType::Pin:
                if (!IsDigit(cp)) return;
                break;
            case ContentType::Alphanumeric:
                if (!IsDigit(cp) && !IsAsciiLetter(cp)) return;
                break;
        }
        out.append(cp);
        ++count;
    });
    return out;
}

void InputField::Set(std::string_view s, bool notify) {
    std::string next = Filter({}, s);
    if (next == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent()) {
        // What the user typed is shown as typed, never read as markup.
        t->supportRichText = false;
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            // One mask character for each code point, not for each byte, so the mask is as long as
            // the text looks.
            t->text = std::string(CodePointCount(text_), asteriskChar);
        } else {
            t->text = text_;
        }
    }
    if (Graphic* p = placeholder()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    // The other field must end its edit while focused_ still points to it, as EndEdit returns at
    // once for a field without the focus.
    if (focused_) focused_->EndEdit(false);
    focused_ = this;
    original_ = text_;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(node());
}

void InputField::DeactivateInputField() {
    if (isFocused()) EndEdit(false);
}

void InputField::EndEdit(bool cancel) {
    if (focused_ != this) return;
    // Cleared before the calls below, so if one of them comes back through OnDeselect, the field
    // no longer counts as focused and onEndEdit is not raised twice.
    focused_ = nullptr;
    if (cancel && text_ != original_) Set(original_, true);
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == node())
        es->SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Update() {
    if (!isFocused()) return;
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    // Changes are gathered in a copy, so a frame raises onValueChanged at most once here.
    // Backspace comes before the typed text: "abc" with Backspace and "d" becomes "abd".
    std::string next = text_;
    if (Input::GetKeyDown(KeyCode::Backspace)) PopCodePoint(next);
    const std::string& typed = Input::inputString();
    if (!typed.empty()) next = Filter(next, typed);
    bool submit = Input::GetKeyDown(KeyCode::Return);
    if (submit && lineType == LineType::MultiLineNewline) {
        next = Filter(next, "\n");
        submit = false;
    }
    if (next != text_) {
        text_ = std::move(next);
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
    // A listener of onValueChanged may have ended the edit already, hence the second look at the
    // focus.
    if (submit && isFocused()) EndEdit(false);
}

}  // namespace engine
