/*
 * Builds a bill row, wires its gestures and slides its card. The creator makes the cell first and
 * builds its views afterwards, because the button and the recognisers need a shared pointer to the
 * cell as their target. A right swipe or a tap closes the card here, while a left swipe is only
 * passed on, so the delegate decides about opening. Messages to the delegate carry the index path
 * last stored in the cell, so the list has to set that path again whenever it reuses one.
 */
#include "app/tickets/bills/MyOrderCell.h"

#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<MyOrderCell> MyOrderCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    auto cell = adopt(new MyOrderCell(style, std::move(reuseIdentifier)));
    cell->build();
    return cell;
}

MyOrderCell::MyOrderCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void MyOrderCell::build() {
    auto self = sharedFromThis<MyOrderCell>();

    // Under the card, uncovered when the card slides left.
    deleteBtn_ = ui::Button::create(ui::Rect(250, 0, 70, kHeight));
    deleteBtn_->setName("deleteBtn");
    deleteBtn_->setImage(ui::Image::imageNamed("User_collectionCell_delete_normal.png"), ui::ControlState::Normal);
    deleteBtn_->setImage(ui::Image::imageNamed("User_collectionCell_delete_pressed.png"),
                         ui::ControlState::Highlighted);
    deleteBtn_->addTarget(self, &MyOrderCell::deleteCell, ui::ControlEvent::TouchUpInside);
    // Added before the card so that the card lies over it. The button spans x 250 to 320, and an
    // open card runs from -70 to 250, so the two then meet edge to edge.
    addSubview(deleteBtn_);

    cellView_ = ui::ScrollView::create(ui::Rect(0, 0, kWidth, kHeight));
    cellView_->setName("cellView");
    // The content is no larger than the card, which leaves nothing to scroll inside it.
    cellView_->setContentSize(ui::Size(kWidth, kHeight));
    addSubview(cellView_);

    // The card's backdrop, added first so that the icon and labels lie over it; the list stripes
    // its rows through this view's background.
    singlineImage_ = ui::ImageView::create(ui::Rect(0, 0, kWidth, kHeight));
    singlineImage_->setName("singlineImage");
    cellView_->addSubview(singlineImage_);

    imageType_ = ui::ImageView::create(ui::Rect(15, 18, 40, 40));
    imageType_->setName("image_type");
    cellView_->addSubview(imageType_);

    const ui::Color grey = ui::Color::grayColor();
    name_ = addLabel("name", ui::Rect(60, 15, 180, 25), 15, ui::Color::blackColor());
    time_ = addLabel("time", ui::Rect(60, 40, 180, 18), 11, grey);
    money_ = addLabel("money", ui::Rect(250, 15, 70, 25), 16, ui::Color::blackColor());
    orderType_ = addLabel("order_type", ui::Rect(250, 40, 70, 18), 14, grey);
    // Kept off the card: it has no place there.
    imageTypeName_ = ui::Label::create(ui::Rect());
    imageTypeName_->setName("image_type_name");
    imageTypeName_->setBackgroundColor(ui::Color::clearColor());

    auto left = ui::SwipeGestureRecognizer::create(self, &MyOrderCell::handleSwipeFrom);
    left->setDirection(ui::SwipeDirection::Left);
    auto right = ui::SwipeGestureRecognizer::create(self, &MyOrderCell::handleSwipeFrom1);
    right->setDirection(ui::SwipeDirection::Right);
    auto tap = ui::TapGestureRecognizer::create(self, &MyOrderCell::tapAction);
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::shared_ptr<ui::GestureRecognizer>(left), std::shared_ptr<ui::GestureRecognizer>(right),
          std::shared_ptr<ui::GestureRecognizer>(tap)}) {
        // The cell is the delegate so that its own answer lets these gestures run beside the
        // list's drag. They sit on the card, not on the cell, so the uncovered button stays
        // outside them.
        recognizer->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self));
        cellView_->addGestureRecognizer(recognizer);
    }
}

// Needs cellView_ to exist already: the label goes onto the card, so it moves along when the card
// slides.
std::shared_ptr<ui::Label> MyOrderCell::addLabel(const char* name, const ui::Rect& frame, double fontSize,
                                                 const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clearColor());
    cellView_->addSubview(label);
    return label;
}

void MyOrderCell::slide(ui::View& card, const ui::Rect& frame, std::function<void()> done) {
    // The animation holds the card by shared pointer, so the view lives at least until its frame
    // is set.
    auto target = card.sharedFromThis<ui::View>();
    ui::View::animateWithDuration(
        kSlideSeconds, [target, frame] { target->setFrame(frame); },
        [done = std::move(done)](bool) {
            // `done` may be empty, as it is for a plain slide. The finished flag is ignored, so a
            // given `done` runs whichever way the animation ended.
            if (done) done();
        });
}

void MyOrderCell::handleSwipeFrom() {
    // The delegate is held weakly, so a swipe after the list has gone does nothing. The card
    // itself is handed over because the delegate does the sliding.
    if (auto delegate = delegate_.lock()) delegate->handleSwipe(*cellView_, indexPath_);
}

void MyOrderCell::handleSwipeFrom1() { slide(*cellView_, closedFrame(kSlidBackHeight)); }

void MyOrderCell::tapAction() {
    // On a closed card this changes only the height, from 70 to 72 at most; on an open one it also
    // brings x from -70 back to 0.
    slide(*cellView_, closedFrame(kSlidBackHeight));
    if (auto delegate = delegate_.lock()) delegate->tapCollect(indexPath_);
}

void MyOrderCell::deleteCell() {
    if (auto delegate = delegate_.lock()) delegate->deleteCellData(indexPath_);
}
