#include "app/shell/home/HomeAdCells.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTitleFont = 14;
constexpr double kTextFont = 12;

std::string textOf(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    return value && !value->isNull() ? value->description() : std::string();
}

// The wrapped height of the text at the row labels' width.
double wrappedHeight(int font, const std::string& text) {
    return KTGeneralControl::returnLabelFactualSize(font, text, static_cast<int>(kit::screenWidth() - 100)).height;
}

void addTopLine(ui::View& contentView) {
    auto line = ui::ImageView::create(ui::Rect(0, 0, kit::screenWidth(), 1));
    line->setName("topLine");
    line->setImage(ui::Image::imageNamed("HomePage_Line_Image.png"));
    contentView.addSubview(line);
}

}  // namespace

// ---- HomeSixTableViewCell ----

std::shared_ptr<HomeSixTableViewCell> HomeSixTableViewCell::create() { return adopt(new HomeSixTableViewCell()); }

void HomeSixTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double w = kit::screenWidth();
    addTopLine(*contentView());

    adTitleLabel_ = ui::Label::create(ui::Rect(10, 10, w - 100, 30));
    adTitleLabel_->setName("adTitleLabel");
    adTitleLabel_->setTextColor(ui::Color::blackColor());
    adTitleLabel_->setNumberOfLines(2);
    adTitleLabel_->setFont(ui::Font::systemFontOfSize(kTitleFont));
    adTitleLabel_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(adTitleLabel_);

    adContentLabel_ = ui::Label::create(ui::Rect(10, adTitleLabel_->frame().maxY() + 5, w - 100, 30));
    adContentLabel_->setName("adContentLabel");
    adContentLabel_->setTextColor(ui::Color::grayColor());
    adContentLabel_->setNumberOfLines(2);
    adContentLabel_->setFont(ui::Font::systemFontOfSize(kTextFont));
    adContentLabel_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(adContentLabel_);

    adImageV_ = ui::ImageView::create(ui::Rect(w - 90, 8, 80, 64));
    adImageV_->setName("adImageV");
    adImageV_->setImage(ui::Image::imageNamed(kPlaceholder));
    contentView()->addSubview(adImageV_);
}

void HomeSixTableViewCell::bulidContentView_Dictionary(const base::Dictionary& record) {
    const base::Array* images = record.findArray("img");
    const std::string address = images && !images->empty() ? (*images)[0].description() : std::string();
    sdk::setImageWithURL(adImageV_, address, ui::Image::imageNamed(kPlaceholder));

    const std::string title = textOf(record, "title");
    adTitleLabel_->setText(title);
    ui::Rect titleFrame = adTitleLabel_->frame();
    titleFrame.size.height = wrappedHeight(static_cast<int>(kTitleFont), title);
    adTitleLabel_->setFrame(titleFrame);

    const std::string text = textOf(record, "ftitle");
    adContentLabel_->setText(text);
    ui::Rect textFrame = adContentLabel_->frame();
    textFrame.origin.y = titleFrame.maxY() + 5;
    textFrame.size.height = wrappedHeight(static_cast<int>(kTextFont), text);
    adContentLabel_->setFrame(textFrame);

    // The picture spans the row with 8 points above and below.
    adImageV_->setFrame(ui::Rect(kit::screenWidth() - 90, 8, 80, textFrame.maxY() + 10 - 16));
}

double HomeSixTableViewCell::heightForRecord(const base::Dictionary& record) {
    return wrappedHeight(static_cast<int>(kTitleFont), textOf(record, "title")) + 10 + 5 +
           wrappedHeight(static_cast<int>(kTextFont), textOf(record, "ftitle")) + 10;
}

// ---- HomeLoadingMoreCell ----

std::shared_ptr<HomeLoadingMoreCell> HomeLoadingMoreCell::create() { return adopt(new HomeLoadingMoreCell()); }

void HomeLoadingMoreCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundColor(ui::Color::rgb255(234, 239, 243));
    contentView()->setBackgroundColor(ui::Color::rgb255(234, 239, 243));
    addTopLine(*contentView());
    moreLabel_ = ui::Label::create(ui::Rect(0, 0, kit::screenWidth(), kHeight));
    moreLabel_->setName("moreLabel");
    moreLabel_->setTextAlignment(ui::TextAlignment::Center);
    moreLabel_->setTextColor(ui::Color::grayColor());
    moreLabel_->setFont(ui::Font::systemFontOfSize(15));
    moreLabel_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(moreLabel_);
}

void HomeLoadingMoreCell::bulidContentView_Dictionary(const std::string& text) { moreLabel_->setText(text); }
