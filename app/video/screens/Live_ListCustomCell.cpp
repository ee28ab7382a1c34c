/*
 * Lays out a channel row once, as the cell is made, and fills it later from one dictionary of the
 * reply. didCreate() sets the frames and the parts that are the same for each channel;
 * bulidCellContentWsModel() then sets just the picture and the two texts, so it needs didCreate()
 * to have run and can be called again on the same cell. A missing name or time leaves a gap in the
 * text and is no error.
 */
#include "app/video/screens/Live_ListCustomCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Format.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// A value of the row as text: a text as it is, a number as its text;
// missing, null or any other kind reads as empty, never as "(null)".
std::string text(const base::Dictionary& row, std::string_view key) {
    const base::Value* value = row.find(key);
    if (!value) return {};
    if (value->isString()) return *value->asString();
    return value->isNumber() ? value->description() : std::string();
}

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, double size, const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}

}  // namespace

Live_ListCustomCell::Live_ListCustomCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {}

std::shared_ptr<Live_ListCustomCell> Live_ListCustomCell::initWithStyle(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier) {
    return adopt(new Live_ListCustomCell(style, reuseIdentifier));
}

std::shared_ptr<Live_ListCustomCell> Live_ListCustomCell::create() {
    return initWithStyle(ui::TableViewCellStyle::Default, {});
}

void Live_ListCustomCell::didCreate() {
    ui::TableViewCell::didCreate();
    // The frames follow the screen's width, not the cell's, and are set only here. At 320 the
    // labels are 180 wide and the live mark stands at x 284, ending 10 points short of the edge.
    const double w = kit::screenWidth();
    setSelectionStyle(ui::CellSelectionStyle::Gray);
    setAccessoryType(ui::CellAccessoryType::None);

    liveImageView_ = ui::ImageView::create(ui::Rect(10, 5, 85, 60));
    liveImageView_->setName("live.picture");
    contentView()->addSubview(liveImageView_);
    titleLabel_ = rowLabel(ui::Rect(105, 10, w - 140, 20), 15, ui::Color::rgb255(92, 190, 233));
    titleLabel_->setName("live.programme");
    contentView()->addSubview(titleLabel_);
    timeLabel_ = rowLabel(ui::Rect(105, 35, w - 140, 20), 14, ui::Color::grayColor());
    timeLabel_->setName("live.time");
    contentView()->addSubview(timeLabel_);
    liveMarkImage_ = ui::ImageView::create(ui::Rect(w - 36, 22, 26, 26));
    liveMarkImage_->setImage(ui::Image::imageNamed(kLiveMarkImage));
    contentView()->addSubview(liveMarkImage_);
    // Starts at 69.5 and is half a point high, so it ends at 70, the lists' kRowHeight. The
    // picture, 60 high from y 5, leaves 5 below it in the same height. A change of the row height
    // has to be carried over to these numbers.
    auto separator = ui::View::create(ui::Rect(0, 69.5, w, 0.5));
    separator->setBackgroundColor(ui::Color::grayColor());
    contentView()->addSubview(separator);
}

void Live_ListCustomCell::bulidCellContentWsModel(const base::Dictionary& row, bool) {
    const std::string* photo = row.findString("photo");
    // Called with an empty address when there is no photo, not skipped: skipping would leave a
    // refilled cell with the earlier channel's picture.
    sdk::setImageWithURL(liveImageView_, photo ? *photo : std::string(), ui::Image::imageNamed(kPlaceholderImage));
    titleLabel_->setText(base::format("正在直播：%@", text(row, "livename")));
    // The dash belongs to the pattern: a startTime of "08:00" with no endTime reads "播放时间：08:00 -
    // ".
    timeLabel_->setText(base::format("播放时间：%@ - %@", text(row, "startTime"), text(row, "endTime")));
}
