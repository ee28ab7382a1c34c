/*
 * Sends keyboard-like edits to whichever text input is first responder. Focus comes from a real
 * tap, and the editing calls then look the input up afresh through current(), so no input is
 * remembered between calls. Without a text input in focus they do nothing and report zero or
 * false.
 */
#include "platform/ui/drivers/TextInputDriver.h"

#include "platform/base/Text.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/View.h"

namespace ui {

bool TextInputDriver::focus(const std::shared_ptr<View>& input) {
    if (!input) return false;
    if (!input->isFirstResponder()) TouchDriver::tap(TouchDriver::centerOf(*input));
    // The tap's own result is ignored; only the responder state counts.
    return input->isFirstResponder();
}

TextInput* TextInputDriver::current() { return dynamic_cast<TextInput*>(Responder::currentFirstResponder().get()); }

std::size_t TextInputDriver::type(const std::string& text) {
    std::size_t accepted = 0;
    const std::size_t length = base::text::utf16Length(text);
    for (std::size_t i = 0; i < length;) {
        // Indexes are UTF-16 units: a letter, a two-unit emoji and a letter take i through 0, 1, 3
        // and end at 4, giving three insertions.
        base::Range r = base::text::rangeOfComposedCharacterSequenceAtIndex(text, i);
        if (r.length == 0) break;
        // Looked up for each character, since an insertion may move the focus.
        TextInput* input = current();
        if (!input) break;
        if (input->insertText(base::text::substring(text, r))) ++accepted;
        // A refused character is skipped, not retried, and typing goes on.
        i = r.end();
    }
    return accepted;
}

std::size_t TextInputDriver::type(const std::shared_ptr<View>& input, const std::string& text) {
    if (!focus(input)) return 0;
    return type(text);
}

std::size_t TextInputDriver::deleteBackward(int times) {
    std::size_t done = 0;
    for (int i = 0; i < times; ++i) {
        TextInput* input = current();
        if (input && input->deleteBackward()) ++done;
    }
    return done;
}

bool TextInputDriver::paste(const std::string& text) {
    TextInput* input = current();
    return input && input->insertText(text);
}

void TextInputDriver::pressReturn() {
    if (TextInput* input = current()) input->pressReturn();
}

bool TextInputDriver::resign() {
    auto responder = Responder::currentFirstResponder();
    // With no first responder there is nothing to resign, which counts as success.
    return !responder || responder->resignFirstResponder();
}

}  // namespace ui
