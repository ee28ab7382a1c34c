#pragma once

// The favourite button of the bus service's details: with a signed-in user
// it asks the server to save or remove the item and flips the button when
// the server agreed; without one it presents the sign-in screen over the
// screen and sends nothing. A reply after the button has gone is dropped.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"

namespace ui {
class Button;
class ViewController;
}  // namespace ui
class NewBusQuestData;

namespace bus_favourite {

// `toggle` sends the toggle for the user id it is given (on a worker thread).
using Toggle = std::function<std::optional<base::Value>(NewBusQuestData& client, const std::string& userId)>;

void toggle(const std::shared_ptr<ui::ViewController>& screen, const std::shared_ptr<ui::Button>& button,
            Toggle request);

}  // namespace bus_favourite
