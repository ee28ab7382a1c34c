/*
 * Supplies the menu buttons, the face swap and the line style for screens that show the same item
 * as a list or on a map. The view button's selected state is the one record of which face is in
 * front: swapFaces reads it to choose the direction and flips it at the end.
 */
#include "app/transit/bus/detail/ListOrMapMenu.h"

#include <algorithm>

#include "app/transit/bus/detail/BusLook.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Layer.h"

namespace list_or_map {

namespace {
constexpr double kLineStrokeAlpha = 0.7;
constexpr double kLineWidth = 3;
}  // namespace

std::shared_ptr<ui::Button> makeViewButton(int row) {
    auto button = bus_look::makeMenuButton(row, kViewTag);
    button->setName("mapBtn");
    button->setImage(ui::Image::imageNamed("Btn_detailMapBtn.png"), ui::ControlState::Normal);
    // Selecting this button means more than a change of picture: swapFaces takes it as "the map is
    // in front", so it must not be set for looks alone.
    button->setImage(ui::Image::imageNamed("Btn_detailListBtn.png"), ui::ControlState::Selected);
    return button;
}

std::shared_ptr<ui::Button> makeSaveButton(int row) {
    auto button = bus_look::makeMenuButton(row, kSaveTag);
    button->setName("saveBtn");
    button->setImage(ui::Image::imageNamed("Bus_cancelSaveBtnOn.png"), ui::ControlState::Normal);
    button->setImage(ui::Image::imageNamed("Bus_cancelSaveBtn.png"), ui::ControlState::Selected);
    return button;
}

void swapFaces(ui::View& content, const std::shared_ptr<ui::View>& list, const std::shared_ptr<ui::View>& map,
               ui::Button& viewButton) {
    // Read once before anything changes, since both the turn's direction and the final flip depend
    // on the state before the swap.
    const bool mapInFront = viewButton.isSelected();
    content.layer().addAnimation(
        ui::LayerAnimation::transition(kTurnType, mapInFront ? ui::transition::kFromLeft : ui::transition::kFromRight,
                                       kTurnSeconds),
        kTurnKey);
    // The exchange works by index, so both faces are looked up in the current subview order; other
    // subviews keep their places. A face that is null or not a direct subview leaves the order
    // untouched.
    const auto& faces = content.subviews();
    const auto listAt = std::find(faces.begin(), faces.end(), list);
    const auto mapAt = std::find(faces.begin(), faces.end(), map);
    if (list && map && listAt != faces.end() && mapAt != faces.end()) {
        content.exchangeSubviewAtIndex(static_cast<std::size_t>(listAt - faces.begin()),
                                       static_cast<std::size_t>(mapAt - faces.begin()));
    }
    viewButton.setSelected(!mapInFront);
}

std::shared_ptr<sdk::OverlayView> lineViewFor(const std::shared_ptr<sdk::Overlay>& overlay) {
    // A null overlay also fails this cast and gives null.
    auto line = std::dynamic_pointer_cast<sdk::Polyline>(overlay);
    if (!line) return nullptr;
    auto view = sdk::PolylineView::create(line);
    view->setFillColor(ui::Color::cyanColor());
    view->setStrokeColor(ui::Color::colorWithRed(0, 0, 1, kLineStrokeAlpha));
    view->setLineWidth(kLineWidth);
    return view;
}

}  // namespace list_or_map
