/*
 * Lays out one row for an earlier payment account. The subviews are created once in didCreate, and
 * bulidContentView_Dictionary refills them for each record, so the same cell can serve one account
 * after another. The texts come from static helpers that need no cell, and these read the record
 * through valueOf, which copes with missing keys.
 */
#include "app/payment/bills/LifeMainTableViewCell.h"

#include "platform/base/Format.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

std::shared_ptr<ui::Label> accountLabel(const char* name, const ui::Rect& frame, double fontSize,
                                        const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(colour);
    return label;
}

// Returns a reference into the record, or to one static value when the key is absent. The static
// outlives the call, while the other result is valid only as long as the record is.
const base::Value& valueOf(const base::Dictionary& record, std::string_view key) {
    static const base::Value kNothing;
    const base::Value* value = record.find(key);
    return value ? *value : kNothing;
}

}  // namespace

LifeMainTableViewCell::LifeMainTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<LifeMainTableViewCell> LifeMainTableViewCell::create() { return adopt(new LifeMainTableViewCell()); }

void LifeMainTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    setAccessoryType(ui::CellAccessoryType::None);

    markImage_ = ui::ImageView::create(ui::Rect(10, 11, 37, 37));
    markImage_->setName("markImage");
    contentView()->addSubview(markImage_);

    cellTitleLabel_ = accountLabel("cellTitleLabel", ui::Rect(55, 10, 255, 20), 15, ui::Color::blackColor());
    contentView()->addSubview(cellTitleLabel_);
    cellContentLabel_ = accountLabel("cellContentLabel", ui::Rect(55, 30, 255, 20), 13, ui::Color::grayColor());
    contentView()->addSubview(cellContentLabel_);

    // Takes the last point of the 60-point row, from y 59 to 60.
    auto line = ui::ImageView::create(ui::Rect(0, 59, 320, 1));
    line->setName("line");
    line->setImage(ui::Image::imageNamed(kLineImage));
    contentView()->addSubview(line);
}

std::string LifeMainTableViewCell::titleOf(const base::Dictionary& record) {
    return base::format("%@", valueOf(record, "company"));
}

std::string LifeMainTableViewCell::contentOf(const base::Dictionary& record) {
    // A "tag" of Home and a "unum" of 123 give "Home-123".
    return base::format("%@-%@", valueOf(record, "tag"), valueOf(record, "unum"));
}

void LifeMainTableViewCell::bulidContentView_Dictionary(const base::Dictionary& record) {
    cellTitleLabel_->setText(titleOf(record));
    cellContentLabel_->setText(contentOf(record));
    const base::Dictionary* module = record.findDictionary("module_data");
    const std::string* icon = module ? module->findString("small_ico") : nullptr;
    // Called with or without an icon, and with the placeholder each time, so a reused cell is not
    // simply left with the previous account's picture.
    sdk::setImageWithURL(markImage_, icon ? *icon : std::string(), ui::Image::imageNamed(kPlaceholderIcon));
}
