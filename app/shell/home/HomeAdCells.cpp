/*
 * Builds two home page rows: an advert with title, text and picture, and a centred "more" line.
 * The advert cell starts with provisional frames, and filling it with a record measures both texts
 * and moves the views to fit. heightForRecord repeats that arithmetic from the record alone, so
 * the table can size a row without a cell. The two calculations have to change together, as do the
 * fonts and widths they share.
 */
#include "app/shell/home/HomeAdCells.h"

#include <utility>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/shell/home/HomeRecords.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTitleFont = 14;
constexpr double kTextFont = 12;

using home_records::textOf;

// The wrapped height of the text at the row labels' width.
double wrappedHeight(int font, const std::string& text) {
    // The width must equal that of the row labels, screen width less 100; a different one would
    // wrap the text at other places and give a wrong height.
    return KTGeneralControl::returnLabelFactualSize(font, text, static_cast<int>(kit::screenWidth() - 100)).height;
}

void addTopLine(ui::View& contentView) {
    auto line = ui::ImageView::create(ui::Rect(0, 0, kit::screenWidth(), 1));
    line->setName("topLine");
    line->setImage(ui::Image::imageNamed("HomePage_Line_Image.png"));
    contentView.addSubview(line);
}

// A row text of at most two lines.
std::shared_ptr<ui::Label> addRowLabel(ui::View& contentView, const std::string& name, const ui::Rect& frame,
                                       const ui::Color& color, double fontSize) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setTextColor(color);
    label->setNumberOfLines(2);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    contentView.addSubview(label);
    return label;
}

}  // namespace

// ---- HomeSixTableViewCell ----

std::shared_ptr<HomeSixTableViewCell> HomeSixTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                          std::string reuseIdentifier) {
    return adopt(new HomeSixTableViewCell(style, std::move(reuseIdentifier)));
}

std::shared_ptr<HomeSixTableViewCell> HomeSixTableViewCell::create() {
    return initWithStyle(ui::TableViewCellStyle::Default, std::string());
}

void HomeSixTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double w = kit::screenWidth();
    addTopLine(*contentView());

    // The labels start at 10 and are w - 100 wide, so they end at w - 90, exactly where the
    // picture begins. At 320 points wide, the texts cover 10 to 230 and the picture 230 to 310,
    // leaving 10 at the right.
    adTitleLabel_ = addRowLabel(*contentView(), "adTitleLabel", ui::Rect(10, 10, w - 100, 30), ui::Color::blackColor(),
                                kTitleFont);
    adContentLabel_ = addRowLabel(*contentView(), "adContentLabel",
                                  ui::Rect(10, adTitleLabel_->frame().maxY() + 5, w - 100, 30), ui::Color::grayColor(),
                                  kTextFont);

    adImageV_ = ui::ImageView::create(ui::Rect(w - 90, 8, 80, 64));
    adImageV_->setName("adImageV");
    adImageV_->setImage(ui::Image::imageNamed(kPlaceholder));
    contentView()->addSubview(adImageV_);
}

void HomeSixTableViewCell::bulidContentView_Dictionary(const base::Dictionary& record) {
    sdk::setImageWithURL(adImageV_, home_records::imageAt(record, 0), ui::Image::imageNamed(kPlaceholder));

    const std::string title = textOf(record, "title");
    adTitleLabel_->setText(title);
    // Only the height changes; the top of 10 set in didCreate stays, and heightForRecord counts on
    // it.
    ui::Rect titleFrame = adTitleLabel_->frame();
    titleFrame.size.height = wrappedHeight(static_cast<int>(kTitleFont), title);
    adTitleLabel_->setFrame(titleFrame);

    const std::string text = textOf(record, "ftitle");
    adContentLabel_->setText(text);
    ui::Rect textFrame = adContentLabel_->frame();
    // Placed from the new title frame, not the old one, because a reused cell may have held a
    // title of another height.
    textFrame.origin.y = titleFrame.maxY() + 5;
    textFrame.size.height = wrappedHeight(static_cast<int>(kTextFont), text);
    adContentLabel_->setFrame(textFrame);

    // The picture spans the row with 8 points above and below.
    adImageV_->setFrame(ui::Rect(kit::screenWidth() - 90, 8, 80, textFrame.maxY() + 10 - 16));
}

// Adds up the top margin, title, gap, text and bottom margin used when the cell is filled. With a
// title 17 high and a text 15 high the row is 17 + 10 + 5 + 15 + 10 = 57. In the cell the title
// then ends at 27 and the text runs from 32 to 47; the picture is 47 + 10 - 16 = 41 high, from 8
// to 49, which leaves 8 below it.
double HomeSixTableViewCell::heightForRecord(const base::Dictionary& record) {
    return wrappedHeight(static_cast<int>(kTitleFont), textOf(record, "title")) + 10 + 5 +
           wrappedHeight(static_cast<int>(kTextFont), textOf(record, "ftitle")) + 10;
}

// ---- HomeLoadingMoreCell ----

std::shared_ptr<HomeLoadingMoreCell> HomeLoadingMoreCell::initWithStyle(ui::TableViewCellStyle style,
                                                                        std::string reuseIdentifier) {
    return adopt(new HomeLoadingMoreCell(style, std::move(reuseIdentifier)));
}

std::shared_ptr<HomeLoadingMoreCell> HomeLoadingMoreCell::create() {
    return initWithStyle(ui::TableViewCellStyle::Default, std::string());
}

void HomeLoadingMoreCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundColor(ui::Color::rgb255(234, 239, 243));
    addTopLine(*contentView());
    // The label fills the whole kHeight, so a row given another height would show the text off
    // centre.
    moreLabel_ = ui::Label::create(ui::Rect(0, 0, kit::screenWidth(), kHeight));
    moreLabel_->setName("moreLabel");
    moreLabel_->setTextAlignment(ui::TextAlignment::Center);
    moreLabel_->setTextColor(ui::Color::grayColor());
    moreLabel_->setFont(ui::Font::systemFontOfSize(15));
    contentView()->addSubview(moreLabel_);
}

// Takes the finished text, not a record as the name suggests; the label stays without text until
// this is called.
void HomeLoadingMoreCell::bulidContentView_Dictionary(const std::string& text) { moreLabel_->setText(text); }
