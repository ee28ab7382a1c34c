#pragma once

// What the place-search screens (the transfer form's start and destination
// search, the parking finder's destination search) do alike: the search of
// one page of ten places in the service city, the list's height animated
// around the keyboard, the keyboard's size read from its notices, and the
// named labels of their place rows.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Label;
class TableView;
class TableViewCell;
}  // namespace ui

namespace place_search {

inline constexpr int kPageCapacity = 10;
inline constexpr double kKeyboardAnimation = 0.3;

// Page 0 of ten places for the keyword in the service city as the map
// names it.
sdk::PoiCitySearchOption inServiceCity(const std::string& keyword);
// Gives the list the height in a 0.3-second animation.
void animateListHeight(const std::shared_ptr<ui::TableView>& list, double height);
// The keyboard's size at the start of the move a keyboard notice reports
// (zero when the notice carries no frame).
ui::Size keyboardBeginSize(const fnd::Notification& notification);
// The label of that name in the cell's content view.
ui::Label* cellLabel(ui::TableViewCell& cell, const std::string& name);

}  // namespace place_search
