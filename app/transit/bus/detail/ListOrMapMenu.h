#pragma once

// What the bus line detail and the transfer plan detail share: the menu
// entries under the bar's right button that swap the list and the map and
// keep the item (the view button, tag 50, and the save button, tag 51), the
// swap itself (a half-second "cube" turn of the content area while the two
// faces change places) and the style of the line drawn on their maps.

#include <memory>

#include "platform/sdk/map/Overlay.h"
#include "platform/ui/views/Button.h"

namespace list_or_map {

inline constexpr long kViewTag = 50;
inline constexpr long kSaveTag = 51;
inline constexpr double kTurnSeconds = 0.5;
inline constexpr const char* kTurnType = "cube";
inline constexpr const char* kTurnKey = "animation";

// The menu row that swaps the faces: the map picture, the list picture
// while the map is in front (selected).
std::shared_ptr<ui::Button> makeViewButton(int row);
// The menu row that keeps or drops the item: selected while it is kept.
std::shared_ptr<ui::Button> makeSaveButton(int row);

// Turns the content area like a cube while the list and the map exchange
// places among its subviews: from the left when the map is in front (the
// view button selected), else from the right; then flips the button.
// Nothing but the button moves when either face is not in the area.
void swapFaces(ui::View& content, const std::shared_ptr<ui::View>& list, const std::shared_ptr<ui::View>& map,
               ui::Button& viewButton);

// The view that draws a line of these maps: cyan fill, blue stroke at 70%,
// 3 points wide; null for overlays that are not polylines.
std::shared_ptr<sdk::OverlayView> lineViewFor(const std::shared_ptr<sdk::Overlay>& overlay);

}  // namespace list_or_map
