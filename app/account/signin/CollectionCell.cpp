/*
 * Builds one swipeable list row and turns its gestures into calls on a delegate. The delete button
 * goes in first and the scroll view over it, so moving the scroll view's frame is what shows or
 * hides the button. A left swipe, a tap and a press on delete go to the delegate with the stored
 * index path, while a right swipe closes the row here. The list has to set the delegate and the
 * index path after creation, and a delegate that has gone is skipped.
 */
#include "app/account/signin/CollectionCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<CollectionCell> CollectionCell::initWithStyle(ui::TableViewCellStyle style,
                                                              std::string reuseIdentifier) {
    // Building waits until the shared pointer owns the cell: build() calls sharedFromThis(), which
    // has no owner to find inside the constructor.
    auto cell = adopt(new CollectionCell(style, std::move(reuseIdentifier)));
    cell->build();
    return cell;
}

CollectionCell::CollectionCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void CollectionCell::build() {
    const double width = kit::screenWidth();
    auto self = sharedFromThis<CollectionCell>();

    // Under the content at the row's right end, uncovered when the content
    // slides left by its width (255 on a 320-point screen).
    deleteButton_ = ui::Button::create(ui::Rect(width + kOpenOffset, 0, -kOpenOffset, kHeight));
    deleteButton_->setName("cell_del_btn");
    deleteButton_->setImage(ui::Image::imageNamed("User_collectionCell_delete_normal.png"), ui::ControlState::Normal);
    deleteButton_->setImage(ui::Image::imageNamed("User_collectionCell_delete_pressed.png"),
                            ui::ControlState::Highlighted);
    deleteButton_->addTarget(self, &CollectionCell::deletePressed, ui::ControlEvent::TouchUpInside);
    addSubview(deleteButton_);

    cellView_ = ui::ScrollView::create(ui::Rect(0, 0, width, kHeight));
    cellView_->setName("cellView");
    // The content is exactly as large as the frame, so there is nothing to scroll sideways inside
    // it. A row opens by moving the whole frame, not the content offset.
    cellView_->setContentSize(ui::Size(width, kHeight));
    cellView_->setShowsHorizontalScrollIndicator(false);
    addSubview(cellView_);

    // First child of the scroll view, so the picture and labels draw over it and its colour
    // travels with the row when it slides.
    background_ = ui::View::create(ui::Rect(0, 0, width, kHeight));
    background_->setName("bgImage");
    cellView_->addSubview(background_);

    image_ = ui::ImageView::create(ui::Rect(15, 7, 60, 51));
    image_->setName("collect_image");
    image_->setContentMode(ui::ContentMode::ScaleAspectFit);
    cellView_->addSubview(image_);

    title_ = ui::Label::create(ui::Rect(80, 10, 210, 20));
    title_->setName("collect_title");
    title_->setFont(ui::Font::systemFontOfSize(14));
    title_->setTextColor(ui::Color::grey255(62));
    title_->setBackgroundColor(ui::Color::clearColor());
    cellView_->addSubview(title_);

    content_ = ui::Label::create(ui::Rect(80, 30, 210, 30));
    content_->setName("collect_content");
    content_->setNumberOfLines(2);
    content_->setFont(ui::Font::systemFontOfSize(11));
    content_->setTextColor(ui::Color::grey255(203));
    content_->setBackgroundColor(ui::Color::clearColor());
    cellView_->addSubview(content_);

    auto left = ui::SwipeGestureRecognizer::create(self, &CollectionCell::swipedLeft);
    left->setDirection(ui::SwipeDirection::Left);
    auto right = ui::SwipeGestureRecognizer::create(self, &CollectionCell::swipedRight);
    right->setDirection(ui::SwipeDirection::Right);
    tapGesture_ = ui::TapGestureRecognizer::create(self, &CollectionCell::tapped);
    // The delegate is what brings gestureRecognizerShouldRecognizeSimultaneously() into play, so
    // each of the three recognizers needs it.
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::shared_ptr<ui::GestureRecognizer>(left), std::shared_ptr<ui::GestureRecognizer>(right),
          std::shared_ptr<ui::GestureRecognizer>(tapGesture_)}) {
        recognizer->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self));
        cellView_->addGestureRecognizer(recognizer);
    }
}

// Changes x alone and keeps the other frame values. The block holds a shared pointer, so the view
// outlives the call until the animation has used it.
void CollectionCell::slide(ui::View& sliding, double x) {
    auto target = sliding.sharedFromThis<ui::View>();
    ui::Rect frame = sliding.frame();
    frame.origin.x = x;
    ui::View::animateWithDuration(kSlideSeconds, [target, frame] { target->setFrame(frame); });
}

// Doesn't slide by itself: the delegate gets the view and can close another open row before
// opening this one.
void CollectionCell::swipedLeft() {
    if (auto delegate = delegate_.lock()) delegate->handleSwipe(*cellView_, indexPath_);
}

void CollectionCell::swipedRight() { slide(*cellView_, 0); }

void CollectionCell::tapped() {
    slide(*cellView_, 0);
    if (auto delegate = delegate_.lock()) delegate->tapCollect(indexPath_);
}

void CollectionCell::deletePressed() {
    if (auto delegate = delegate_.lock()) delegate->deleteCellData(indexPath_);
}
