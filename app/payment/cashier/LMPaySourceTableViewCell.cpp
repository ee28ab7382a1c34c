/*
 * Builds one row of the pay-source list and fills it. loadFromNib registers a builder for the row
 * and loads through it, and didCreate lays out the subviews at fixed places. After that
 * setPaySource and setSelectedState change only what the subviews show. Both use the subviews
 * without a null check, so they need a cell whose didCreate has run.
 */
#include "app/payment/cashier/LMPaySourceTableViewCell.h"

#include <vector>

#include "app/kit/frame/KTGeneralControl.h"
#include "app/payment/cashier/LMPayArtwork.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"

namespace {

constexpr double kRowIconSize = 40;
// 15 of left margin, the 40 wide icon and a gap of 15 make 70.
constexpr double kRowTextLeft = 70;
constexpr double kRowStateSize = 22;

}  // namespace

std::shared_ptr<LMPaySourceTableViewCell> LMPaySourceTableViewCell::create() {
    return adopt(new LMPaySourceTableViewCell());
}

std::shared_ptr<LMPaySourceTableViewCell> LMPaySourceTableViewCell::loadFromNib() {
    // The check keeps the builder to one registration however many rows are loaded.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName,
                             [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
    }
    return ui::NibRegistry::loadFirst<LMPaySourceTableViewCell>(kInterfaceFileName);
}

LMPaySourceTableViewCell::LMPaySourceTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void LMPaySourceTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The 25 is the tick's right margin of 15 plus a gap of 10. On a 320 wide screen the text gets
    // 320 - 70 - 22 - 25 = 203 and ends at 273, and the tick starts at 283.
    const double textWidth = width - kRowTextLeft - kRowStateSize - 25;

    iconImgView_ = sdk::RemoteImageView::create(ui::Rect(15, (kHeight - kRowIconSize) / 2, kRowIconSize, kRowIconSize));
    iconImgView_->setName("iconImgView");
    contentView()->addSubview(iconImgView_);
    titleLabel_ = KTGeneralControl::createLabel(ui::Rect(kRowTextLeft, 15, textWidth, 20), 16, 0, ui::Color::grey255(51));
    titleLabel_->setName("titleLabel");
    contentView()->addSubview(titleLabel_);
    contentLabel_ =
        KTGeneralControl::createLabel(ui::Rect(kRowTextLeft, 40, textWidth, 17), 13, 0, ui::Color::grey255(153));
    contentLabel_->setName("contentLabel");
    contentView()->addSubview(contentLabel_);
    stateImgView_ = ui::ImageView::create(ui::Rect(width - kRowStateSize - 15, (kHeight - kRowStateSize) / 2, kRowStateSize,
                                                   kRowStateSize));
    stateImgView_->setName("stateImgView");
    contentView()->addSubview(stateImgView_);
    separatelineImgView_ = ui::ImageView::create(ui::Rect(0, kHeight - 1, width, 1));
    separatelineImgView_->setName("separatelineImgView");
    separatelineImgView_->setImage(ui::Image::imageNamed(lmpay::kSeparateLine));
    contentView()->addSubview(separatelineImgView_);
    // Gives the tick its unchecked image, so the row is complete before a caller sets its state.
    setSelectedState(false);
}

void LMPaySourceTableViewCell::setPaySource(const std::shared_ptr<LMPaySourceModel>& source) {
    paySource_ = source;
    // Null clears the stored source but leaves the previous icon and texts on show.
    if (!source) return;
    iconImgView_->setImageURL(source->ico_url);
    titleLabel_->setText(source->name);
    contentLabel_->setText(source->content);
}

void LMPaySourceTableViewCell::setSelectedState(bool selected) {
    selectedState_ = selected;
    stateImgView_->setImage(ui::Image::imageNamed(selected ? lmpay::kChecked : lmpay::kUnchecked));
}
