#include "app/video/ondemand/DianBoListCellTableViewCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

DianBoListCellTableViewCell::DianBoListCellTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

std::shared_ptr<DianBoListCellTableViewCell> DianBoListCellTableViewCell::create() {
    return adopt(new DianBoListCellTableViewCell());
}

void DianBoListCellTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setAccessoryType(ui::CellAccessoryType::None);
    const double width = kit::screenWidth();
    const auto& content = contentView();
    auto back = ui::ImageView::create(ui::Rect(0, 0, 64, 66));
    back->setImage(ui::Image::imageNamed("DianBo_CellBack.png"));
    content->addSubview(back);
    auto play = ui::ImageView::create(ui::Rect(13.5, 14.5, 37, 37));
    play->setImage(ui::Image::imageNamed("DianBo_CellBTN.png"));
    content->addSubview(play);
    titleLabel_ = ui::Label::create(ui::Rect(80, 10, width - 100, 40));
    titleLabel_->setName("title");
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setFont(ui::Font::systemFontOfSize(15));
    content->addSubview(titleLabel_);
    timeLabel_ = ui::Label::create(ui::Rect(width - 118, 45, 110, 20));
    timeLabel_->setName("date");
    timeLabel_->setFont(ui::Font::systemFontOfSize(12));
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(timeLabel_);
    auto line = ui::View::create(ui::Rect(0, 65, width, 1));
    line->setBackgroundColor(ui::Color::rgb255(220, 220, 220));
    content->addSubview(line);
}

void DianBoListCellTableViewCell::bulidCellContentWsModel(const base::Value& record, long) {
    titleLabel_->setText(stringObjectForKey(record, "title"));
    timeLabel_->setText(stringObjectForKey(record, "date"));
    const bool viewed = Resource::sharedResource()->db()->isReadDianboT(stringObjectForKey(record, "contentID"));
    const ui::Color colour = viewed ? ui::Color::grey255(153) : ui::Color::grey255(51);
    titleLabel_->setTextColor(colour);
    timeLabel_->setTextColor(colour);
}
