#pragma once

#include <memory>
#include <string>

namespace ui {

class View;
class TextInput;

// Types the way the keyboard does: each composed character (an emoji, a
// letter with its marks) is one replacement through the input's
// should-change delegate call, so length limits behave as on the device.
class TextInputDriver {
public:
    // A tap on the field or text view; true when it is first responder.
    static bool focus(const std::shared_ptr<View>& input);
    // The text input that is first responder, if any.
    static TextInput* current();
    // Types into the first responder; the number of characters accepted.
    static std::size_t type(const std::string& text);
    // Focuses the input first.
    static std::size_t type(const std::shared_ptr<View>& input, const std::string& text);
    // The delete key, `times` times; the number of deletions made.
    static std::size_t deleteBackward(int times = 1);
    // A paste: the whole text as one replacement.
    static bool paste(const std::string& text);
    static void pressReturn();
    // The first responder resigns (asking its delegate).
    static bool resign();
};

}  // namespace ui
