/*
 * Builds one reusable card for several lists and brings it back to a known state before each use.
 * The views are created once per cell and only their text, frame and visibility change afterwards.
 * A screen takes a cell with dequeue, places the labels it needs with showSizedLabel and then
 * gives the estimate to showDistance, which sets the right-hand pair of labels. The list base at
 * the end supplies the spacing between cards.
 */
#include "app/transit/bus/detail/BusRouteCell.h"

#include <algorithm>

#include "app/transit/bus/detail/BusLook.h"
#include "platform/base/Format.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/text/TextMetrics.h"

namespace {

std::shared_ptr<ui::Label> cellLabel(const char* name, double size, const ui::Color& color,
                                     ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = bus_look::makeLabel(name, ui::Rect(), size, color);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(alignment);
    // Zero means no line limit, so a text too long for its label may wrap as far as the height
    // allows.
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<ui::ImageView> cellPicture(const char* name) {
    auto picture = ui::ImageView::create(ui::Rect(0, 0, BusRouteCell::kWidth, BusRouteCell::kRowHeight));
    picture->setImage(ui::Image::imageNamed(name));
    return picture;
}

}  // namespace

BusRouteCell::BusRouteCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {}

std::shared_ptr<BusRouteCell> BusRouteCell::initWithStyle(ui::TableViewCellStyle style,
                                                          const std::string& reuseIdentifier) {
    return adopt(new BusRouteCell(style, reuseIdentifier));
}

std::shared_ptr<BusRouteCell> BusRouteCell::create(const char* reuseIdentifier) {
    return initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier);
}

std::shared_ptr<BusRouteCell> BusRouteCell::dequeue(ui::TableView& table) {
    // The cast gives null both when the table has no spare row and when the spare row is of
    // another class; either way a new cell is made, so the result is never null.
    auto cell = std::dynamic_pointer_cast<BusRouteCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    return cell ? cell : initWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier);
}

void BusRouteCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundView(cellPicture("Bus_CellBackG.png"));
    setSelectedBackgroundView(cellPicture("Bus_CellBackGOn.png"));
    routeL_ = cellLabel("routeL", 20, ui::Color::blackColor());
    directionL_ = cellLabel("directionL", 16, ui::Color::blackColor());
    detailOrFromL_ = cellLabel("detailOrFromL", 14, bus_look::kGrey);
    fromTolog_ = ui::ImageView::create(ui::Rect());
    fromTolog_->setName("fromTolog");
    fromTolog_->setImage(ui::Image::imageNamed("Bus_RouteFromToLog.png"));
    toAddressL_ = cellLabel("toAddressL", 14, bus_look::kGrey);
    LableL_ = cellLabel("LableL", 14, ui::Color::blackColor(), ui::TextAlignment::Right);
    numberStationL_ = cellLabel("numberStationL", 16, ui::Color::blackColor(), ui::TextAlignment::Right);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             routeL_, directionL_, detailOrFromL_, fromTolog_, toAddressL_, LableL_, numberStationL_}) {
        contentView()->addSubview(view);
    }
    // A new cell goes through the same reset as a reused one, so the filling screen meets one
    // starting state in both cases.
    resetViews();
}

void BusRouteCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    resetViews();
}

// Resets texts, visibility and the route colour only. Frames, fonts and the estimate's colour stay
// from the last use, so whoever shows a label again must set its frame; showSizedLabel and
// showDistance do this for the labels they handle.
void BusRouteCell::resetViews() {
    for (const auto& label : {routeL_, directionL_, detailOrFromL_, toAddressL_}) {
        label->setText("");
        label->setHidden(true);
    }
    routeL_->setTextColor(ui::Color::blackColor());
    fromTolog_->setHidden(true);
    LableL_->setText("还有");
    LableL_->setHidden(false);
    numberStationL_->setText("");
    numberStationL_->setHidden(false);
}

// Rounds up so that a fractional width does not cut off the last character: a text 63.2 points
// wide gets 64, one 20 points wide gets the minimum of 50.
double BusRouteCell::labelWidth(const std::string& text, double size) {
    return std::max(kMinimumLabelWidth, std::ceil(ui::TextMetrics::lineWidth(text, ui::Font::systemFontOfSize(size))));
}

// Measures with the size of the label's present font, so any font change must come before this
// call. The measuring uses the system font; a label in another typeface could get a width that
// does not fit.
void BusRouteCell::showSizedLabel(ui::Label& label, const std::string& text, double x, double y, double height) {
    label.setText(text);
    label.setFrame(ui::Rect(x, y, labelWidth(text, label.font().pointSize()), height));
    label.setHidden(false);
}

// Expects a row fresh from resetViews: the "-1" and stops-to-go branches leave the estimate's
// hidden flag alone and count on it being shown. Each branch sets frame, font and colour anew,
// because the reset does not. For "3" the pair reads "还有" at x 205 to 235 and "3站" at 235 to 285,
// inside the 292-point card.
void BusRouteCell::showDistance(const std::string& distince) {
    if (distince == "-1") {
        LableL_->setHidden(true);
        numberStationL_->setFrame(ui::Rect(205, 10, 80, 30));
        numberStationL_->setFont(ui::Font::systemFontOfSize(17));
        numberStationL_->setTextColor(bus_look::kGrey);
        numberStationL_->setText("暂无发车");
    } else if (distince == "0" || distince.empty()) {
        LableL_->setHidden(true);
        numberStationL_->setFrame(ui::Rect(205, 15, 80, 20));
        numberStationL_->setFont(ui::Font::systemFontOfSize(17));
        numberStationL_->setTextColor(bus_look::kOrange);
        numberStationL_->setText("即将进站");
        // The empty text shares the arriving branch, so the label does hold "即将进站" then, but stays
        // hidden.
        numberStationL_->setHidden(distince.empty());
    } else {
        LableL_->setFrame(ui::Rect(205, 15, 30, 20));
        LableL_->setHidden(false);
        numberStationL_->setFrame(ui::Rect(235, 15, 50, 20));
        numberStationL_->setFont(ui::Font::systemFontOfSize(18));
        numberStationL_->setTextColor(bus_look::kSkyBlue);
        numberStationL_->setText(base::format("%@站", distince));
    }
}

std::shared_ptr<ui::View> BusCardList::viewForFooterInSection(ui::TableView&, long) {
    auto gap = ui::View::create(ui::Rect(0, 0, BusRouteCell::kWidth, kCardGap));
    return gap;
}
