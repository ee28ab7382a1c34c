/*
 * Lays out a section header from a band, a title label, an arrow, a button and a line, and passes
 * taps on the button to the delegate. The delegate is held weakly, so a header whose delegate has
 * gone ignores taps.
 */
#include "app/account/signin/SectionHeadView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"

std::shared_ptr<SectionHeadView> SectionHeadView::initWithFrame(const ui::Rect& frame) {
    auto view = adopt(new SectionHeadView(frame));
    // Runs after adopt, not in the constructor, because build calls sharedFromThis, which needs a
    // shared owner.
    view->build();
    return view;
}

void SectionHeadView::build() {
    // The band, the arrow and the line run across the screen, as the rows do.
    const double width = kit::screenWidth();
    bgView_ = ui::View::create(ui::Rect(0, 2, width, 36));
    bgView_->setName("bgView");
    bgView_->setBackgroundColor(ui::Color::whiteColor());
    addSubview(bgView_);

    name_ = ui::Label::create(ui::Rect(15, 5, 70, 30));
    name_->setName("name");
    name_->setFont(ui::Font::systemFontOfSize(17));
    name_->setTextColor(kit::houseBlue());
    name_->setBackgroundColor(ui::Color::clearColor());
    addSubview(name_);

    jiantouImage_ = ui::ImageView::create(ui::Rect(width - 30, 12, 16, 16));
    jiantouImage_->setName("jiantou_image");
    jiantouImage_->setImage(ui::Image::imageNamed(kFoldArrowImage));
    addSubview(jiantouImage_);

    // Added after band, label and arrow so that it lies over them and takes their taps. It covers
    // the header's frame, while they are placed by screen width.
    bgButton_ = ui::Button::create(ui::Rect(ui::Point(), frame().size));
    bgButton_->setName("bgButton");
    bgButton_->addTarget(sharedFromThis<SectionHeadView>(), &SectionHeadView::headerTapped,
                         ui::ControlEvent::TouchUpInside);
    addSubview(bgButton_);

    // The line ends at 39.5 + 0.5 = 40, the bottom of a header 40 high.
    auto line = ui::View::create(ui::Rect(0, 39.5, width, 0.5));
    line->setName("line");
    line->setBackgroundColor(ui::Color::grey255(204));
    addSubview(line);
}

void SectionHeadView::headerTapped(ui::Button& sender) {
    if (auto owner = delegate()) owner->showSubClassTable(sender);
}
