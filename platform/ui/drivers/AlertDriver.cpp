/*
 * Reads the modal stack and presses buttons on its front item. Each stack item is turned into a
 * ModalInfo, and both tap calls start from top(), so only the front item can be tapped. A title is
 * first resolved to an index, and the index to a button view, which is then sent touch-up-inside
 * through the control's own actions.
 */
#include "platform/ui/drivers/AlertDriver.h"

#include <algorithm>

#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace ui {

namespace {

// Gives nullopt for a stack item that is neither kind: visible() leaves it out, while top()
// reports nothing even if an alert lies beneath it.
std::optional<ModalInfo> describe(const std::shared_ptr<View>& view) {
    if (auto alert = std::dynamic_pointer_cast<AlertView>(view)) {
        return ModalInfo{ModalInfo::Kind::Alert, alert->title(), alert->message(), alert->buttonTitles(),
                         alert->cancelButtonIndex(), -1, alert->tag(), view};
    }
    if (auto sheet = std::dynamic_pointer_cast<ActionSheet>(view)) {
        return ModalInfo{ModalInfo::Kind::ActionSheet, sheet->title(), "", sheet->buttonTitles(),
                         sheet->cancelButtonIndex(), sheet->destructiveButtonIndex(), sheet->tag(), view};
    }
    return std::nullopt;
}

// The tag must equal the index, and the superview check rejects a matching button nested deeper in
// the modal's content.
std::shared_ptr<Button> buttonAt(const std::shared_ptr<View>& modal, long index) {
    for (auto& b : query::findAll<Button>(modal)) {
        if ((b->name() == "alert.button" || b->name() == "sheet.button") && b->tag() == index &&
            b->superview() == modal) {
            return b;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<ModalInfo> AlertDriver::visible() {
    std::vector<ModalInfo> out;
    for (auto& item : ModalStack::shared().items()) {
        if (auto info = describe(item)) out.push_back(*info);
    }
    return out;
}

std::optional<ModalInfo> AlertDriver::top() {
    auto item = ModalStack::shared().top();
    return item ? describe(item) : std::nullopt;
}

bool AlertDriver::tapButtonAtIndex(long index) {
    auto info = top();
    if (!info) return false;
    auto button = buttonAt(info->view, index);
    if (!button) return false;
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

bool AlertDriver::tapButton(const std::string& title) {
    auto info = top();
    if (!info) return false;
    // With duplicate titles the first one wins; its position in the list is the button index.
    auto it = std::find(info->buttons.begin(), info->buttons.end(), title);
    if (it == info->buttons.end()) return false;
    return tapButtonAtIndex(static_cast<long>(it - info->buttons.begin()));
}

}  // namespace ui
