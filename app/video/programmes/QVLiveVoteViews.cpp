/*
 * Builds the two kinds of answer row, one to choose from and one that shows a share. Each row
 * makes its subviews in didCreate and is then filled through setOptionTitle or setResultTitle. A
 * tap on a choice row marks that row and reports its index to the delegate, which is left to clear
 * the other rows.
 */
#include "app/video/programmes/QVLiveVoteViews.h"

#include "platform/base/Format.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kCheckedImage = "icon_voteright.png";
constexpr const char* kUncheckedImage = "icon_voter.png";

std::shared_ptr<ui::Label> voteLabel(const ui::Rect& frame, double fontSize) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    return label;
}

}  // namespace

std::shared_ptr<QVLiveVoteOptionItemView> QVLiveVoteOptionItemView::create(const ui::Rect& frame) {
    return adopt(new QVLiveVoteOptionItemView(frame));
}

void QVLiveVoteOptionItemView::didCreate() {
    ui::View::didCreate();
    imgView_ = ui::ImageView::create(ui::Rect(0, 0, 40, 40));
    imgView_->setImage(ui::Image::imageNamed(kUncheckedImage));
    addSubview(imgView_);
    optionLabel_ = voteLabel(ui::Rect(40, 0, 20, 40), 14);
    optionLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(optionLabel_);
    titleLabel_ = voteLabel(ui::Rect(70, 0, 240, 40), 14);
    titleLabel_->setNumberOfLines(2);
    addSubview(titleLabel_);
    // Added last, so that it lies over the image and the labels and takes taps across the row. Its
    // target comes from sharedFromThis, which needs a shared_ptr that already owns the row, so
    // this cannot move into the constructor.
    btn_ = ui::Button::create(ui::Rect(0, 0, 320, 40));
    btn_->setName("vote.choose");
    btn_->addTarget(sharedFromThis<QVLiveVoteOptionItemView>(), &QVLiveVoteOptionItemView::itemClicked,
                    ui::ControlEvent::TouchUpInside);
    addSubview(btn_);
}

// A fifth answer (index 4) shows "X", as does a negative index. The letter is for display only;
// the index identifies the answer.
std::string QVLiveVoteOptionItemView::letterForIndex(long index) {
    static const char* const kLetters[] = {"A", "B", "C", "D"};
    return index >= 0 && index < 4 ? kLetters[index] : "X";
}

void QVLiveVoteOptionItemView::setOptionTitle(const std::string& title, long index) {
    index_ = index;
    titleLabel_->setText(title);
    optionLabel_->setText(letterForIndex(index));
}

void QVLiveVoteOptionItemView::setSelected(bool selected) {
    selected_ = selected;
    imgView_->setImage(ui::Image::imageNamed(selected ? kCheckedImage : kUncheckedImage));
    // The chosen row's button is off, so a second tap on it is not reported again; clearing the
    // choice turns it back on.
    btn_->setEnabled(!selected);
}

void QVLiveVoteOptionItemView::itemClicked(ui::Button&) {
    setSelected(true);
    if (auto delegate = delegate_.lock()) delegate->voteOptionItemViewClicked(index_);
}

std::shared_ptr<QVLiveVoteOptionResultView> QVLiveVoteOptionResultView::create(const ui::Rect& frame) {
    return adopt(new QVLiveVoteOptionResultView(frame));
}

void QVLiveVoteOptionResultView::didCreate() {
    ui::View::didCreate();
    imgView_ = ui::View::create(ui::Rect(12, 12, 14, 14));
    addSubview(imgView_);
    titleLabel_ = voteLabel(ui::Rect(40, 0, 220, 40), 14);
    titleLabel_->setNumberOfLines(2);
    addSubview(titleLabel_);
    percentLabel_ = voteLabel(ui::Rect(260, 0, 60, 40), 12);
    percentLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(percentLabel_);
}

void QVLiveVoteOptionResultView::setResultTitle(const std::string& title, double percent, const ui::Color& color) {
    titleLabel_->setText(title);
    // The value is already in percent: 66.666 shows as "66.67%". Each row is rounded by itself, so
    // three equal shares show 33.33% each and add up to 99.99.
    percentLabel_->setText(base::format("%.2f%%", percent));
    imgView_->setBackgroundColor(color);
}
