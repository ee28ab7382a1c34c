/*
 * Builds a framed message panel once, from its own size, and passes the button's tap to a
 * delegate. didCreate lays out four border lines, two labels and the button, and skips a piece
 * whose pointer is already set. The delegate is held weakly and looked up at the tap, so it can be
 * set after the panel is built.
 */
#include "app/kit/frame/ShowErrorView.h"

#include "app/kit/frame/FrameMetrics.h"

std::shared_ptr<ShowErrorView> ShowErrorView::initWithFrame(const ui::Rect& frame) {
    return adopt(new ShowErrorView(frame));
}

std::shared_ptr<ShowErrorView> ShowErrorView::create(const ui::Rect& frame) { return initWithFrame(frame); }

std::shared_ptr<ui::ImageView> ShowErrorView::makeLine(const ui::Rect& frame, const char* name) {
    auto line = ui::ImageView::create(frame);
    line->setName(name);
    line->setBackgroundColor(kit::skyBlue());
    addSubview(line);
    return line;
}

void ShowErrorView::didCreate() {
    ui::View::didCreate();
    setName("showError");
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    setBackgroundColor(ui::Color::whiteColor());
    if (!upLineImage_) upLineImage_ = makeLine(ui::Rect(0, 0, w, 2), "upLine");
    // On a panel of 220 x 150 this line lies at y 148 and the right one at x 218, both just inside
    // the edge.
    if (!downLineImage_) downLineImage_ = makeLine(ui::Rect(0, h - 2, w, 2), "downLine");
    if (!leftLineImage_) leftLineImage_ = makeLine(ui::Rect(0, 0, 2, h), "leftLine");
    if (!rightLineImage_) rightLineImage_ = makeLine(ui::Rect(w - 2, 0, 2, h), "rightLine");
    if (!title_) {
        title_ = ui::Label::create(ui::Rect(0, 20, w, 20));
        title_->setName("title");
        title_->setText(strTitle_);
        title_->setTextAlignment(ui::TextAlignment::Center);
        title_->setBackgroundColor(ui::Color::clearColor());
        title_->setTextColor(kit::skyBlue());
        title_->setFont(ui::Font::systemFontOfSize(20));
        addSubview(title_);
    }
    if (!content_) {
        content_ = ui::Label::create(ui::Rect(20, 40, w - 40, 60));
        content_->setName("content");
        content_->setText(strContent_);
        // Zero means no limit on lines; the 60-point height of the label still bounds the text.
        content_->setNumberOfLines(0);
        content_->setLineBreakMode(ui::LineBreakMode::WordWrap);
        content_->setTextColor(ui::Color::grayColor());
        content_->setTextAlignment(ui::TextAlignment::Center);
        content_->setBackgroundColor(ui::Color::clearColor());
        content_->setFont(ui::Font::systemFontOfSize(13));
        addSubview(content_);
    }
    if (!btnOk_) {
        btnOk_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        btnOk_->setName("ok");
        // Centred across: a width of 220 gives x 35.
        btnOk_->setFrame(ui::Rect((w - 150) / 2, 110, 150, 30));
        btnOk_->setBackgroundColor(kit::skyBlue());
        btnOk_->setTitle("确定", ui::ControlState::Normal);
        btnOk_->addTarget(sharedFromThis<ShowErrorView>(), &ShowErrorView::backToUI, ui::ControlEvent::TouchUpInside);
        addSubview(btnOk_);
    }
}

void ShowErrorView::backToUI(ui::Button&) {
    // The panel does not hide itself; with the delegate gone, a tap does nothing.
    if (auto delegate = delegate_.lock()) delegate->backToMainUI();
}
