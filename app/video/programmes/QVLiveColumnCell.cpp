/*
 * Provides what the hot and followed tabs have in common: the basic row and the table that holds
 * the rows. A row subclass calls didCreate here before adding its own marks, then fills the row
 * through showColumn. makeProgrammeTabTable builds the table, which passes each setFrame call on
 * to an observer if one was given.
 */
#include "app/video/programmes/QVLiveColumnCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

QVLiveColumnCell::QVLiveColumnCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void QVLiveColumnCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = kit::screenWidth();
    const auto& content = contentView();
    auto line = ui::ImageView::create(ui::Rect(0, 70, width, 1));
    line->setImage(ui::Image::imageNamed("titlebar_line"));
    content->addSubview(line);
    logoImgView_ = ui::ImageView::create(ui::Rect(0, 0, 140, 70));
    content->addSubview(logoImgView_);
    // The title takes the rest of the width: 170 points on a screen 320 wide.
    titleLabel_ = ui::Label::create(ui::Rect(150, 22, width - 150, 20));
    titleLabel_->setName("column.title");
    titleLabel_->setFont(ui::Font::systemFontOfSize(14));
    content->addSubview(titleLabel_);
}

void QVLiveColumnCell::showColumn(const std::optional<std::string>& pictureURL,
                                  const std::optional<std::string>& title) {
    // Picture and title are both set even when absent, since a reused cell would otherwise keep
    // those of its former row.
    sdk::setImageWithURL(logoImgView_, pictureURL.value_or(""), ui::Image::imageNamed("defaultList.png"));
    titleLabel_->setText(title.value_or(""));
}

std::shared_ptr<ProgrammeTabTable> ProgrammeTabTable::create(const ui::Rect& frame) {
    return adopt(new ProgrammeTabTable(frame));
}

void ProgrammeTabTable::setFrame(const ui::Rect& frame) {
    // The base class goes first, because the observer reads the table's frame and must find the
    // new one. The observer is held weakly; once it is gone, only the resize happens.
    ui::TableView::setFrame(frame);
    if (auto observer = observer_.lock()) observer->observeValueForKeyPath("frame");
}

std::shared_ptr<ui::TableView> makeProgrammeTabTable(const ui::Rect& frame, const std::string& name,
                                                     const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                                                     const std::shared_ptr<ui::TableViewDelegate>& delegate,
                                                     std::weak_ptr<ProgrammeTabTableObserver> frameObserver) {
    auto table = ProgrammeTabTable::create(frame);
    // Set after creation, so the starting frame is not reported; a tab has to place its bar for
    // that frame itself.
    table->setFrameObserver(std::move(frameObserver));
    table->setName(name);
    table->setSeparatorStyle(ui::SeparatorStyle::None);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    return table;
}
