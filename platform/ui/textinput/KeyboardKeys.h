#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/View.h"

namespace ui {

// The keys of the simulated keyboard, drawn on the keyboard's grey panel:
// a number row, three rows of letters with 删除, and a row with the space
// bar and the return key; the number pads (number, phone and decimal
// types) show a grid of digits instead. A touch that ends on a key types
// it into the input that is first responder, as the phone's keys do, so a
// click in the window types as well as the computer's keyboard.
class KeyboardKeys : public View {
public:
    enum class Action { Type, Delete, Return };
    struct Key {
        std::string title;  // what the key shows
        std::string text;   // what it types (Action::Type)
        Action action = Action::Type;
        Rect frame;  // in the keys' bounds
    };
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr const char* kSpaceTitle = "空格";

    static std::shared_ptr<KeyboardKeys> create();
    std::string className() const override { return "UIKeyboardKeys"; }

    // Shows the keys for an input of this type with this return key.
    void setKeyboardType(KeyboardType type, ReturnKeyType returnKey);
    KeyboardType keyboardType() const { return type_; }
    // The keys as laid out in the current bounds.
    std::vector<Key> keys() const;
    // The frame of the key showing `title`, in the keys' bounds.
    std::optional<Rect> frameOfKey(std::string_view title) const;
    // The title the return key shows for a return key type.
    static std::string returnKeyTitle(ReturnKeyType type);

    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void drawRect(Canvas& canvas, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    std::string describeContent() const override;

protected:
    KeyboardKeys() : View(Rect()) {}

private:
    bool isNumberPad() const;
    std::vector<Key> letterKeys() const;
    std::vector<Key> numberPadKeys() const;
    static void press(const Key& key);

    KeyboardType type_ = KeyboardType::Default;
    ReturnKeyType returnKey_ = ReturnKeyType::Default;
};

}  // namespace ui
