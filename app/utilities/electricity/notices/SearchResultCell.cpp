/*
 * Builds an outage notice row in code and registers that construction under an interface file
 * name, so a load by that name yields a finished cell. The labels start without text; the list
 * fills them in and sizes the last one.
 */
#include "app/utilities/electricity/notices/SearchResultCell.h"

#include <vector>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<SearchResultCell> SearchResultCell::create() { return adopt(new SearchResultCell()); }

void SearchResultCell::registerInterfaceFileIfNeeded() {
    // An existing registration is kept, so repeated calls are harmless. The builder runs create()
    // afresh each time, giving every load its own cell and labels.
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
}

void SearchResultCell::didCreate() {
    ui::TableViewCell::didCreate();
    auto marker = ui::View::create({14, 12, 16, 16});
    marker->setBackgroundColor(kit::skyBlue());
    // Half of the 16-point side, which turns the square into a disc.
    marker->layer().setCornerRadius(8);
    contentView()->addSubview(marker);

    pfArea_ = ui::Label::create({41, 8, 259, 20});
    pfArea_->setName("pfArea");
    pfArea_->setFont(ui::Font::boldSystemFontOfSize(16));
    pfArea_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(pfArea_);

    // The time line runs from under the marker, so both full dates fit
    // beside the disclosure indicator.
    pfTime_ = ui::Label::create({14, 30, 272, 16});
    pfTime_->setName("pfTime");
    pfTime_->setFont(ui::Font::systemFontOfSize(11));
    pfTime_->setTextColor(ui::Color::rgb255(102, 102, 102));
    pfTime_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(pfTime_);

    // Width 259 and the 13-point font match what areaTextHeight in PowerFailViewController
    // measures with, so change them together. At the minimum height of 30 the text ends at 80 in a
    // row of 90.
    pfContent_ = ui::Label::create({41, 50, 259, 30});
    pfContent_->setName("pfContent");
    pfContent_->setFont(ui::Font::systemFontOfSize(13));
    pfContent_->setNumberOfLines(0);
    pfContent_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    pfContent_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(pfContent_);
}
