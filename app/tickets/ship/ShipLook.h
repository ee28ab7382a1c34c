#pragma once

// The pieces the ship screens build their forms and rows from: the module
// blue, the text greys, hairlines and plain buttons that run a block.
// Main thread.

#include <functional>
#include <memory>
#include <string>

#include "app/tickets/flight/TicketLook.h"
#include "platform/ui/views/Button.h"

namespace ship {

inline const ui::Color kShipBlue = tickets::kThemeBlue;
inline const ui::Color kDarkGrey = ui::Color::grey255(51);
inline const ui::Color kCaptionGrey = ui::Color::grey255(102);
inline const ui::Color kNoteGrey = ui::Color::grey255(153);
inline const ui::Color kLineGrey = ui::Color::grey255(204);

using tickets::ticketLabel;

// A line of the colour over the frame.
std::shared_ptr<ui::View> hairline(const std::string& name, const ui::Rect& frame,
                                   const ui::Color& colour = kLineGrey);

// A custom button over the frame that runs the action on touch-up-inside;
// no title until the caller gives one.
std::shared_ptr<ui::Button> actionButton(const std::string& name, const ui::Rect& frame,
                                         std::function<void()> action);

// A full-width bar button: the title in the module blue at `size` points on
// the background colour.
std::shared_ptr<ui::Button> barButton(const std::string& name, const ui::Rect& frame, const std::string& title,
                                      double size, const ui::Color& background, std::function<void()> action);

}  // namespace ship
