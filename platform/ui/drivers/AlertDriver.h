#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;

// What an alert or action sheet on screen shows.
struct ModalInfo {
    enum class Kind { Alert, ActionSheet };
    Kind kind = Kind::Alert;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // by index
    long cancelButtonIndex = -1;
    long destructiveButtonIndex = -1;
    long tag = 0;
    std::shared_ptr<View> view;
};

// Lists the alerts and action sheets on screen and taps their buttons (the
// button's touch-up-inside, so the delegate sees clicked then did-dismiss).
class AlertDriver {
public:
    // Front-most first.
    static std::vector<ModalInfo> visible();
    static std::optional<ModalInfo> top();
    // Taps the button of the front-most alert or sheet; false when there is
    // none or no such button.
    static bool tapButton(const std::string& title);
    static bool tapButtonAtIndex(long index);
};

}  // namespace ui
