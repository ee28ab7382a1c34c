/*
 * Does the selection arithmetic shared by text inputs and finds or ends the editing inside a view.
 * Ranges count UTF-16 units while the strings are UTF-8, so they are converted before cutting.
 */
#include "platform/ui/textinput/TextInput.h"

#include "platform/ui/views/View.h"

namespace ui {

void TextInput::setSelectedRange(base::Range r) {
    const std::size_t length = base::text::utf16Length(inputText());
    // The location is clamped first, or the unsigned subtraction below could wrap. For a text of
    // length 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
    r.location = std::min(r.location, length);
    r.length = std::min(r.length, length - r.location);
    selection_ = r;
}

base::Range TextInput::rangeForDelete(const std::string& text) const {
    if (selection_.length > 0) return selection_;
    if (selection_.location == 0) return {0, 0};
    // After an emoji of two units the cursor is at 2, and the range is {0, 2}, so no half
    // character is left.
    base::Range composed = base::text::rangeOfComposedCharacterSequenceAtIndex(text, selection_.location - 1);
    return composed;
}

std::string TextInput::replaced(const std::string& text, base::Range range, const std::string& replacement) {
    // Both offsets refer to the old text. The caller must move the selection itself.
    const std::size_t start = base::text::utf8Offset(text, range.location);
    const std::size_t end = base::text::utf8Offset(text, range.end());
    return text.substr(0, start) + replacement + text.substr(end);
}

std::shared_ptr<View> firstResponderIn(const std::shared_ptr<View>& view) {
    auto current = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
    if (!current || !view) return nullptr;
    if (current != view && !current->isDescendantOfView(view.get())) return nullptr;
    return dynamic_cast<TextInput*>(current.get()) ? current : nullptr;
}

bool endEditing(View& view, Force force) {
    auto current = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
    if (!current || (current.get() != &view && !current->isDescendantOfView(&view))) return true;
    if (force == Force::Yes) {
        // Force only works on a TextInput; another responder resigns the normal way and may
        // refuse.
        if (auto* input = dynamic_cast<TextInput*>(current.get())) {
            input->forceEndEditing();
            return true;
        }
    }
    return current->resignFirstResponder();
}

}  // namespace ui
