/*
 * Stateless helpers that build a city search request, resize a list in an animation, read the
 * keyboard's size from a notice and find a label in a table cell.
 */
#include "app/transit/map/PlaceSearchParts.h"

#include "app/network/ServerSettings.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Label.h"

namespace place_search {

sdk::PoiCitySearchOption inServiceCity(const std::string& keyword) {
    sdk::PoiCitySearchOption option;
    option.pageIndex = 0;
    option.pageCapacity = kPageCapacity;
    option.city = ServerSettings::value(ServerSettings::kCityMapName);
    option.keyword = keyword;
    return option;
}

void animateListHeight(const std::shared_ptr<ui::TableView>& list, double height) {
    // The animation block holds the list weakly, so it does not keep a closed screen's list alive
    // and does nothing once the list is gone.
    std::weak_ptr<ui::TableView> table = list;
    ui::View::animateWithDuration(kKeyboardAnimation, [table, height] {
        if (auto shown = table.lock()) {
            auto frame = shown->frame();
            frame.size.height = height;
            shown->setFrame(frame);
        }
    });
}

ui::Size keyboardBeginSize(const fnd::Notification& notification) {
    return ui::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameBeginUserInfoKey)
        .value_or(ui::Rect::zero())
        .size;
}

// Looks only at direct children and stops at the first one with the name: null when none has it or
// when that child is not a label.
ui::Label* cellLabel(ui::TableViewCell& cell, const std::string& name) {
    for (const auto& child : cell.contentView()->subviews()) {
        if (child->name() == name) return dynamic_cast<ui::Label*>(child.get());
    }
    return nullptr;
}

}  // namespace place_search
