/*
 * Keeps the presented views in a list, oldest first, and shows the last one in a window of its
 * own. Both present and dismiss change the list and the stage's subviews and then call update,
 * which brings frames, rotation and visibility in line with the list. The window, stage and
 * dimming view are made together on first use, so code that needs the stage goes through window()
 * first.
 */
#include "platform/ui/alerts/ModalStack.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/app/Screen.h"
#include "platform/ui/app/ShownOrientation.h"
#include "platform/ui/views/Window.h"

namespace ui {

ModalStack& ModalStack::shared() {
    static ModalStack stack;
    return stack;
}

const std::shared_ptr<Window>& ModalStack::window() {
    if (!window_) {
        window_ = Window::createFullScreen();
        window_->setWindowLevel(kWindowLevelAlert);
        window_->setName("modal");
        window_->setHidden(true);
        stage_ = View::create(window_->bounds());
        stage_->setName("modal.stage");
        window_->addSubview(stage_);
        // Added to the stage before any item, so items added later lie in front of it.
        dimming_ = View::create(stage_->bounds());
        dimming_->setName("dimming");
        dimming_->setBackgroundColor(Color::colorWithWhite(0, 0.4));
        stage_->addSubview(dimming_);
    }
    return window_;
}

const std::shared_ptr<View>& ModalStack::stage() {
    window();
    return stage_;
}

void ModalStack::present(const std::shared_ptr<View>& item) {
    // Each view is in the list at most once, which lets dismiss stop at the first match.
    if (!item || contains(*item)) return;
    items_.push_back(item);
    stage()->addSubview(item);
    update();
}

void ModalStack::dismiss(const View& item) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](auto& v) { return v.get() == &item; });
    if (it == items_.end()) return;
    // Keeps the view alive after the erase, which may drop the last other reference, until it has
    // left the stage.
    auto keep = *it;
    items_.erase(it);
    keep->removeFromSuperview();
    update();
}

bool ModalStack::contains(const View& item) const {
    return std::any_of(items_.begin(), items_.end(), [&](auto& v) { return v.get() == &item; });
}

std::vector<std::shared_ptr<View>> ModalStack::items() const { return {items_.rbegin(), items_.rend()}; }

std::shared_ptr<View> ModalStack::top() const { return items_.empty() ? nullptr : items_.back(); }

// The order matters: the stage is sized from the window, the dimming view from the stage, and
// layout runs last so items centre themselves in the final bounds.
void ModalStack::update() {
    auto& w = window();
    w->setFrame(Screen::mainScreen().bounds());
    turnStage();
    dimming_->setFrame(stage_->bounds());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setHidden(i + 1 != items_.size());
        items_[i]->setNeedsLayout();
    }
    w->setHidden(items_.empty());
    w->layoutIfNeeded();
}

void ModalStack::turnStage() {
    const Rect screen = window_->bounds();
    const auto turned = turnedInterfaceOrientation();
    double angle = 0;
    if (turned == InterfaceOrientation::LandscapeRight) angle = M_PI / 2;
    if (turned == InterfaceOrientation::LandscapeLeft) angle = -M_PI / 2;
    // A quarter turn swaps the sides: on a 320 by 480 screen the stage is 480 by 320 and, once
    // rotated, covers the screen exactly.
    const Size size = angle == 0 ? screen.size : Size(screen.size.height, screen.size.width);
    stage_->setTransform(angle == 0 ? AffineTransform::identity() : AffineTransform::makeRotation(angle));
    // Bounds and centre are set rather than the frame, because under a rotation the frame is the
    // enclosing box and not the view's own size.
    stage_->setBounds(Rect(0, 0, size.width, size.height));
    stage_->setCenter(screen.center());
}

void ModalStack::reset() {
    // Works on a copy, so the list is already empty while the views are being removed and each
    // stays alive until then.
    auto items = items_;
    items_.clear();
    for (auto& item : items) item->removeFromSuperview();
    if (window_) window_->setHidden(true);
}

}  // namespace ui
