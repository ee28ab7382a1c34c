#pragma once

// The look the water screens share: grey 248 backgrounds, the detail bar
// with its back button and blue Arial title, grey notes and the grouped
// tables' bold section headers; and the one way they run a request: on a
// thread of its own, the reply handed to the main thread for a screen
// that may have gone meanwhile.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/base/Value.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/text/Font.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace water_look {

ui::Color background();   // RGB 248,248,248
ui::Color titleBlue();    // RGB 77,188,230
ui::Color underlineBlue();  // RGB 88,120,201
ui::Color separatorGrey();  // RGB 201,201,201

// The bar picture across the top (status-bar offset included) with the back
// button at its left; the title only when one is given. Gives the back
// button.
std::shared_ptr<ui::Button> addDetailBar(ui::View& onto, double top, const std::optional<std::string>& title);
// A text button of the bar's right end (Arial 15, title blue).
std::shared_ptr<ui::Button> addBarTextButton(ui::View& onto, double top, const std::string& title);

std::shared_ptr<ui::Label> label(double x, double y, double width, double height, const std::string& text,
                                 const ui::Font& font);
std::shared_ptr<ui::ImageView> picture(double x, double y, double width, double height, const std::string& name);
// A grey note of up to two lines in the system font of 14.
std::shared_ptr<ui::Label> greyNote(double x, double y, double width, const std::string& text);
// A grouped table's section header: bold 17, 60 points high.
std::shared_ptr<ui::View> sectionHeader(double width, const std::string& text);

// Whether an address from a server's reply may load: http or https with a
// host, nothing else (no script, no file).
bool isWebAddress(const std::string& address);
// A reply row's field as text; empty when the row lacks it or it is null.
std::string rowText(const base::Value& row, std::string_view key);
// A reply row's field shown as it is: only a text counts; a number, a list,
// an object, null or no field at all is empty.
std::string plainText(const base::Value& row, std::string_view key);

// Runs the request on a thread of its own and hands its reply to `done` on
// the main thread, while the receiver lives.
template <class Receiver, class Done>
void request(const std::weak_ptr<Receiver>& receiver, std::function<std::optional<base::Value>()> work, Done done) {
    rt::Thread::detach([receiver, work = std::move(work), done = std::move(done)] {
        auto reply = work();
        rt::DispatchQueue::main()->async(
            base::guard(receiver, [reply = std::move(reply), done](Receiver& self) { done(self, reply); }));
    });
}

}  // namespace water_look
