/*
 * Joins a titled button and a long press recognizer in one view and turns their events into
 * delegate calls; the new order itself is worked out by the delegate. A tap reports the title. A
 * long press reports its start, then each permitted move, then its end, and a drop as well if the
 * view was dragged.
 */
#include "app/news/screens/order/InforOrderView.h"

#include "app/news/Channel.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<InforOrderView> InforOrderView::initWithFrame(const ui::Rect& frame, long number,
                                                             const std::string& title) {
    return adopt(new InforOrderView(frame, number, title));
}

InforOrderView::InforOrderView(const ui::Rect& frame, long number, std::string title)
    : ui::View(frame), name_(std::move(title)), number_(number) {}

// This set-up needs sharedFromThis for the gesture and button targets, which a constructor cannot
// use because no shared pointer owns the object yet.
void InforOrderView::didCreate() {
    ui::View::didCreate();
    auto press = ui::LongPressGestureRecognizer::create(sharedFromThis<InforOrderView>(),
                                                        &InforOrderView::handleLongPress);
    press->setAllowableMovement(kAllowableMovement);
    addGestureRecognizer(press);

    button_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button_->setName("columnButton");
    button_->setFrame(bounds());
    button_->setTitle(name_, ui::ControlState::Normal);
    button_->setBackgroundImage(ui::Image::imageNamed("Infor_OrderButton_Image.png"), ui::ControlState::Normal);
    button_->setTag(number_);
    button_->addTarget(sharedFromThis<InforOrderView>(), &InforOrderView::clickButtonPressed,
                       ui::ControlEvent::TouchUpInside);
    // Decided once, from the index given at creation; setNumber does not revisit it.
    if (number_ == 0) {
        button_->setEnabled(false);
        button_->setTitleColor(ui::Color::grayColor(), ui::ControlState::Normal);
        button_->setTitleColor(ui::Color::grayColor(), ui::ControlState::Disabled);
    } else {
        button_->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    }
    addSubview(button_);
}

void InforOrderView::clickButtonPressed(ui::Button& sender) {
    if (auto delegate = delegate_.lock()) delegate->ToPushNextView(sender.currentTitle().value_or(""));
}

void InforOrderView::handleLongPress(ui::GestureRecognizer& recognizer) {
    // The test is on the title, not the index, and comes before any state changes, so the delegate
    // hears nothing of such a press.
    if (name_ == kFixedColumnName) return;
    // The delegate is held weakly: one that has gone takes no calls.
    auto delegate = delegate_.lock();
    switch (recognizer.state()) {
        case ui::GestureState::Began:
            // Raised above its siblings so that it is drawn over the buttons it is dragged across.
            // This also changes its place among the parent's subviews.
            if (auto parent = superview()) parent->bringSubviewToFront(sharedFromThis<InforOrderView>());
            if (delegate) delegate->LongPress(*this);
            break;
        case ui::GestureState::Changed:
            if (!delegate || !delegate->testBOOl()) break;
            // The centre must follow the finger before movingView is called, because the delegate
            // measures distances from it.
            if (auto parent = superview()) setCenter(recognizer.locationInView(parent.get()));
            delegate->movingView(*this);
            differMove_ = true;
            break;
        case ui::GestureState::Ended:
            // The lift is undone first, then a drop is reported only if a move got through. A
            // press without movement therefore gives LongPress and stopFangDa alone.
            if (delegate) delegate->stopFangDa(*this);
            if (differMove_) {
                if (delegate) delegate->stopMovingView(*this);
                differMove_ = false;
            }
            break;
        default:
            break;
    }
}
