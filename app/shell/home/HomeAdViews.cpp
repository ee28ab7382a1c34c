#include "app/shell/home/HomeAdViews.h"

#include "app/shell/home/HomeRecords.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kPressedBackground = "Btn_highlighted_bgImage.png";

using home_records::imageAt;
using home_records::textOf;

}  // namespace

// ---- HomeAdViewBase ----

std::string HomeAdViewBase::getImageUrl_Currentpage(const base::Dictionary& record) { return imageAt(record, 0); }

void HomeAdViewBase::addSeparatorStrip() {
    lineLabel_ = ui::Label::create(ui::Rect(0, 0, width(), 5));
    lineLabel_->setName("lineLabel");
    lineLabel_->setBackgroundColor(ui::Color::rgb255(234, 238, 242));
    addSubview(lineLabel_);
}

std::shared_ptr<ui::Label> HomeAdViewBase::addTitleLabel(const std::string& name, const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(ui::Color::rgb255(51, 51, 51));
    label->setBackgroundColor(ui::Color::clearColor());
    addSubview(label);
    return label;
}

std::shared_ptr<ui::ImageView> HomeAdViewBase::addImageView(const std::string& name, const ui::Rect& frame,
                                                            const std::string& placeholder) {
    auto view = ui::ImageView::create(frame);
    view->setName(name);
    if (!placeholder.empty()) view->setImage(ui::Image::imageNamed(placeholder));
    addSubview(view);
    return view;
}

std::shared_ptr<ui::Button> HomeAdViewBase::makeTapButton(const std::string& name, const ui::Rect& frame,
                                                          bool highlighted) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(frame);
    if (highlighted) button->setBackgroundImage(ui::Image::imageNamed(kPressedBackground), ui::ControlState::Highlighted);
    addSubview(button);
    return button;
}

void HomeAdViewBase::loadImage(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                               const std::string& placeholder) {
    sdk::setImageWithURL(view, address, ui::Image::imageNamed(placeholder));
}

// ---- HomeAdView_two ----

std::shared_ptr<HomeAdView_two> HomeAdView_two::initWithFrame(const ui::Rect& frame) {
    return adopt(new HomeAdView_two(frame));
}

void HomeAdView_two::didCreate() {
    HomeAdViewOf::didCreate();
    setName("adViewTwo");
    leftImageV_ = addImageView("leftImageV", ui::Rect(15, 13, 18, 13), "HomePage_adMark_Image.png");
    rightLabel_ = addTitleLabel("rightLabel", ui::Rect(35, 0, width() - 45, 40));
    addTapButton("button", ui::Rect(15, 0, width() - 30, 40), false, &HomeAdView_two::onTap);
}

void HomeAdView_two::bulidContentView_Dictionary(const base::Dictionary& record) {
    adDic_ = record;
    rightLabel_->setText(textOf(adDic_, "title"));
}

void HomeAdView_two::onTap(ui::Button&) {
    tellDelegate([&](HomeAdView_twoDelegate& d) { d.toPushNextPage_two(adDic_); });
}

// ---- HomeAdView_three ----

std::shared_ptr<HomeAdView_three> HomeAdView_three::initWithFrame(const ui::Rect& frame) {
    return adopt(new HomeAdView_three(frame));
}

void HomeAdView_three::didCreate() {
    HomeAdViewOf::didCreate();
    setName("adViewThree");
    const double w = width();
    const double column = (w - 40) / 2;
    addSeparatorStrip();
    leftImageV_ = addImageView("leftImageV", ui::Rect(10, 15, column, 100), kPlaceholder);
    leftLabel_ = addTitleLabel("leftLabel", ui::Rect(10, 115, column, 30));
    leftLabel_->setTextAlignment(ui::TextAlignment::Center);
    addTapButton("leftButton", ui::Rect(10, 15, column, 130), true, &HomeAdView_three::onTap)->setTag(0);
    rightImageV_ = addImageView("rightImageV", ui::Rect(w - column - 10, 15, column, 100), kPlaceholder);
    rightLabel_ = addTitleLabel("rightLabel", ui::Rect(w - column - 10, 115, column, 30));
    rightLabel_->setTextAlignment(ui::TextAlignment::Center);
    addTapButton("rightButton", ui::Rect(w - 155, 15, 145, 130), true, &HomeAdView_three::onTap)->setTag(1);
}

void HomeAdView_three::bulidContentView_Array(const base::Array& records) {
    adArray_ = records;
    auto show = [](const base::Value& item, const std::shared_ptr<ui::ImageView>& image, ui::Label& label) {
        const base::Dictionary* record = item.asDictionary();
        if (!record) return;
        loadImage(image, getImageUrl_Currentpage(*record), kPlaceholder);
        label.setText(textOf(*record, "title"));
    };
    if (!adArray_.empty()) show(adArray_[0], leftImageV_, *leftLabel_);
    if (adArray_.size() >= 2) show(adArray_[1], rightImageV_, *rightLabel_);
}

void HomeAdView_three::onTap(ui::Button& button) {
    const auto index = static_cast<std::size_t>(button.tag());
    if (index >= adArray_.size()) return;
    const base::Dictionary* record = adArray_[index].asDictionary();
    if (!record) return;
    tellDelegate([&](HomeAdView_threeDelegate& d) { d.toPushNextPage_three(*record); });
}

// ---- HomeAdView_four ----

std::shared_ptr<HomeAdView_four> HomeAdView_four::initWithFrame(const ui::Rect& frame) {
    return adopt(new HomeAdView_four(frame));
}

void HomeAdView_four::didCreate() {
    HomeAdViewOf::didCreate();
    setName("adViewFour");
    const double w = width();
    addSeparatorStrip();
    adImageView_ = addImageView("adImageView", ui::Rect(10, 15, w - 20, 100), kPlaceholder);
    adTitleLabel_ = addTitleLabel("adTitleLabel", ui::Rect(10, 115, w - 20, 30));
    addTapButton("button", ui::Rect(10, 15, w - 20, 130), true, &HomeAdView_four::onTap);
}

void HomeAdView_four::bulidContentView_Dictionary(const base::Dictionary& record) {
    adDic_ = record;
    adTitleLabel_->setText(textOf(adDic_, "title"));
    loadImage(adImageView_, getImageUrl_Currentpage(adDic_), kPlaceholder);
}

void HomeAdView_four::onTap(ui::Button&) {
    tellDelegate([&](HomeAdView_fourDelegate& d) { d.toPushNextPage_four(adDic_); });
}

// ---- HomeAdView_five ----

std::shared_ptr<HomeAdView_five> HomeAdView_five::initWithFrame(const ui::Rect& frame) {
    return adopt(new HomeAdView_five(frame));
}

void HomeAdView_five::didCreate() {
    HomeAdViewOf::didCreate();
    setName("adViewFive");
    const double w = width();
    addSeparatorStrip();
    headingLabel_ = addTitleLabel("heading", ui::Rect(10, 5, 300, 40));
    headingLabel_->setText(kHeading);
    moreButton_ = addTapButton("moreButton", ui::Rect(w - 73, 5, 63, 40), true, &HomeAdView_five::onMore);
    moreButton_->setImage(ui::Image::imageNamed("HomePage_More_Image.png"), ui::ControlState::Normal);
    lineImage_ = addImageView("lineImage", ui::Rect(0, 44, w, 1), "HomePage_Line_Image.png");
    adTitleLabel_ = addTitleLabel("adTitleLabel", ui::Rect(10, 45, w - 20, 30));
    const double xs[] = {10, 115, 220};
    for (std::size_t i = 0; i < 3; ++i) {
        adImageViews_[i] = addImageView("adImageView_" + std::to_string(i + 1), ui::Rect(xs[i], 75, 90, 75),
                                        kPlaceholder);
    }
    itemButton_ = addTapButton("itemButton", ui::Rect(10, 75, w - 20, 75), true, &HomeAdView_five::onItem);
    showItem(false);
}

void HomeAdView_five::showItem(bool shown) {
    lineImage_->setHidden(!shown);
    adTitleLabel_->setHidden(!shown);
    for (const auto& image : adImageViews_) image->setHidden(!shown);
}

std::string HomeAdView_five::getImageUrl_Currentpage(std::size_t index) const { return imageAt(adDic_, index); }

void HomeAdView_five::bulidContentView_Dictionary(const base::Dictionary& record) {
    adDic_ = record;
    showItem(true);
    adTitleLabel_->setText(textOf(adDic_, "title"));
    for (std::size_t i = 0; i < 3; ++i) loadImage(adImageViews_[i], getImageUrl_Currentpage(i), kPlaceholder);
}

void HomeAdView_five::signeDisplayHeader() { showItem(false); }

void HomeAdView_five::onItem(ui::Button&) {
    tellDelegate([&](HomeAdView_fiveDelegate& d) { d.toPushNextPage_five(adDic_); });
}

void HomeAdView_five::onMore(ui::Button&) {
    tellDelegate([](HomeAdView_fiveDelegate& d) { d.toPushMoreNewsView_five(); });
}
