#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/text/Font.h"

namespace ui {
class Button;
class View;
}  // namespace ui

// The header the recharge screens draw on a view laid out as if the status
// bar were not there (its bounds start 20 points higher from system 7): a
// sky-blue bar from the top of the view to y 50 ("titleBar"), the title
// across (0, 0, width, 50) in white ("title") and the leave button
// ("back") with its two pictures. The caller wires the button.
namespace recharge_header {

struct Look {
    ui::Font titleFont;
    ui::Rect buttonFrame;
    std::string buttonImage;
    std::string buttonHighlightedImage;
};

std::shared_ptr<ui::Button> build(ui::View& root, const std::string& title, const Look& look);

// The back arrow at (0, 3, 50, 44), as the recharge screen and the
// confirmation have it.
Look backArrowLook(ui::Font titleFont);

}  // namespace recharge_header
