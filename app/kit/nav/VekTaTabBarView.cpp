/*
 * Tracks the selected button of a custom tab bar. A selection moves the selected state from the
 * old button to the new one, stores the new button's tag as the index, slides the marker and posts
 * the notification last, so observers already read the new index.
 */
#include "app/kit/nav/VekTaTabBarView.h"

#include "platform/foundation/NotificationCenter.h"

std::shared_ptr<VekTaTabBarView> VekTaTabBarView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaTabBarView(frame));
}

std::shared_ptr<VekTaTabBarView> VekTaTabBarView::initWithCoder(const ui::Rect& frame) { return initWithFrame(frame); }

// The index is unsigned, so -1 is recognised by its low 32 bits: 0xFFFFFFFF and 0xFFFFFFFFFFFFFFFF
// both match. The 0 of a new bar does not, and stays.
void VekTaTabBarView::setFirstSelectedBarItem(std::shared_ptr<ui::Button> button) {
    if (button != firstSelectedBarItem_) firstSelectedBarItem_ = std::move(button);
    // Whether or not the button changed; no button reads as tag 0.
    if (static_cast<std::int32_t>(selectedBarItemIndex_) == -1) {
        selectedBarItemIndex_ = firstSelectedBarItem_ ? static_cast<std::uint64_t>(firstSelectedBarItem_->tag()) : 0;
    }
}

void VekTaTabBarView::tabBarSelect(ui::Button& button) {
    // Until a selection is recorded the first button counts as current: tapping it posts nothing,
    // and tapping another one deselects it.
    if (!selectedBarItem_) selectedBarItem_ = firstSelectedBarItem_;
    if (selectedBarItem_.get() == &button) return;

    if (selectedBarItem_) selectedBarItem_->setSelected(false);
    button.setSelected(true);
    selectedBarItem_ = button.sharedFromThis<ui::Button>();
    selectedBarItemIndex_ = static_cast<std::uint64_t>(button.tag());

    if (auto marker = animatedSelectView_) {
        // The marker and the buttons lie side by side in the bar.
        const double x = button.center().x;
        const double y = marker->center().y;
        // Marker and target point are captured by value, so the block does not depend on this
        // call's locals.
        ui::View::animateWithDuration(kMarkerDuration, [marker, x, y] { marker->setCenter({x, y}); });
    }
    fnd::NotificationCenter::defaultCenter().postNotificationName(kSelectNotification,
                                                                  base::Value(sharedFromThis<VekTaTabBarView>()));
}
