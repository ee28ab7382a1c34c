/*
 * Shows a line's stops as table rows, each with a vertical rail, an icon on it and the stop's
 * name. The controller hands over the stops through reloadDetailListTableView, and each row is
 * then drawn from its record by fillStopRow. A row takes one of three forms: the stop nearest the
 * user with an estimate, a stop with a bus and its time, or a plain numbered stop. Taps go to a
 * delegate held weakly.
 */
#include "app/transit/bus/detail/RouteDetailListView.h"

#include "app/transit/bus/detail/BusLook.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/TextMetrics.h"

namespace {

constexpr double kNameLeft = 55;
constexpr double kIconSide = 24;
constexpr double kBusIconSide = 34;
// The rail is 2 wide, so its middle is at 28 and the icons are centred there. The small icon spans
// 16 to 40 and the bus icon 11 to 45, which leaves 10 points before the names at 55.
constexpr double kLineX = 27;

// A value as a format writes it: a number as its digits, null as "".
std::string rowText(const base::Value& value) { return value.isNull() ? std::string() : value.description(); }

// A label sized to its text in one line, vertically centred in the row,
// starting at `x`; returns the x after it.
double addSizedLabel(ui::View& row, const char* name, const std::string& text, double x, double size,
                     const ui::Color& color) {
    // The text is measured at the same size the label is given, so the returned x is where the
    // next label can start.
    const ui::Font font = ui::Font::systemFontOfSize(size);
    const double width = ui::TextMetrics::sizeWithFont(text, font).width;
    auto label = bus_look::makeLabel(name, ui::Rect(x, 0, width, RouteDetailListView::kRowHeight), size, color);
    label->setText(text);
    row.addSubview(label);
    return x + width;
}

// Returns the picture so that a caller can place something inside it, as the numbered stop does.
std::shared_ptr<ui::ImageView> addPicture(ui::View& row, const char* name, const char* image, const ui::Rect& frame) {
    auto picture = ui::ImageView::create(frame);
    picture->setName(name);
    picture->setImage(ui::Image::imageNamed(image));
    row.addSubview(picture);
    return picture;
}

// After the nearest stop's name: no bus yet, one arriving, or n stops away.
void addEstimate(ui::View& row, const std::string& stopsAway, double x) {
    if (stopsAway == "-1") {
        addSizedLabel(row, "estimateLabel", "暂无发车", x, 18, bus_look::kSkyBlue);
    } else if (stopsAway == "0") {
        addSizedLabel(row, "estimateLabel", "即将进站", x, 18, bus_look::kSkyBlue);
    } else {
        // Three labels make one phrase because size and colour change within it: "3" reads
        // "(还有3站)". Each call passes on the x where the next begins.
        x = addSizedLabel(row, "openLabel", "(还有", x, 14, ui::Color::blackColor());
        x = addSizedLabel(row, "estimateLabel", base::format("%@站", stopsAway), x, 18, bus_look::kSkyBlue);
        addSizedLabel(row, "closeLabel", ")", x, 14, ui::Color::blackColor());
    }
}

void fillStopRow(ui::View& row, const base::Value& stop, long position) {
    // Added first so that the icon is drawn over the rail. It fills the row's height, which joins
    // the rails of neighbouring rows into one line.
    addPicture(row, "lineImage", "Bus_detailLineS.png", ui::Rect(kLineX, 0, 2, RouteDetailListView::kRowHeight));
    const std::string name = bus_look::shownText(stop.get("SName"));
    // The same test as busIsAt in the controller, which picks the stops for the map. Both must
    // keep the same limit, or list and map would disagree on where the buses are.
    const bool busHere = base::text::utf16Length(rowText(stop.get("InTime"))) >= 2;
    const double iconTop = (RouteDetailListView::kRowHeight - kIconSide) / 2;
    const ui::Rect icon(kLineX + 1 - kIconSide / 2, iconTop, kIconSide, kIconSide);
    // Being nearest is tested first and wins: such a stop shows the estimate even when a bus is
    // there, and its "InTime" is not shown.
    if (stop.get("is_vicinity").intValue() == 1) {
        addPicture(row, "iconImage", "Bus_detailUserNearStation.png", icon);
        const double x = addSizedLabel(row, "nameLabel", name, kNameLeft, 16, ui::Color::blackColor());
        addEstimate(row, rowText(stop.get("s_num")), x + 5);
    } else if (!busHere) {
        auto picture = addPicture(row, "iconImage", "Bus_detailNumStation.png", icon);
        // The label takes the picture's bounds and becomes its child, so the number is centred in
        // the icon wherever the icon sits.
        auto number = bus_look::makeLabel("numberLabel", picture->bounds(), 14, ui::Color::blackColor());
        number->setTextAlignment(ui::TextAlignment::Center);
        number->setText(base::format("%ld", position));
        picture->addSubview(number);
        addSizedLabel(row, "nameLabel", name, kNameLeft, 16, ui::Color::blackColor());
    } else {
        const double busTop = (RouteDetailListView::kRowHeight - kBusIconSide) / 2;
        addPicture(row, "iconImage", "Bus_detailNewStation.png",
                   ui::Rect(kLineX + 1 - kBusIconSide / 2, busTop, kBusIconSide, kBusIconSide));
        const double x = addSizedLabel(row, "nameLabel", name, kNameLeft, 16, ui::Color::blackColor());
        addSizedLabel(row, "inTimeLabel", base::format("进站时间%@", rowText(stop.get("InTime"))), x + 5, 14,
                      bus_look::kOrange);
    }
}

}  // namespace

std::shared_ptr<RouteDetailListView> RouteDetailListView::initWithFrame(const ui::Rect& frame) {
    return adopt(new RouteDetailListView(frame));
}

std::shared_ptr<RouteDetailListView> RouteDetailListView::create(const ui::Rect& frame) { return initWithFrame(frame); }

// The table is set up here and not in the constructor because sharedFromThis works only once a
// shared_ptr owns the view.
void RouteDetailListView::didCreate() {
    ui::View::didCreate();
    setName("listView");
    setBackgroundColor(bus_look::kScreenGrey);
    routeTableDetail_ = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    routeTableDetail_->setName("routeTableDetail");
    routeTableDetail_->setBackgroundColor(bus_look::kScreenGrey);
    routeTableDetail_->setSeparatorStyle(ui::SeparatorStyle::None);
    routeTableDetail_->setShowsVerticalScrollIndicator(false);
    routeTableDetail_->setShowsHorizontalScrollIndicator(false);
    auto self = sharedFromThis<RouteDetailListView>();
    routeTableDetail_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    routeTableDetail_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(routeTableDetail_);
}

// The list keeps its own array, taken by value, so later changes to the caller's array do not
// reach the rows. It must be replaced before the reload, which asks for the new count and cells.
void RouteDetailListView::reloadDetailListTableView(base::Array stops) {
    myDataArray_ = std::move(stops);
    routeTableDetail_->reloadData();
}

long RouteDetailListView::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(myDataArray_.size()); }

ui::TableViewCellPtr RouteDetailListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // No cell is waiting for reuse while the first rows are being shown, so new ones are made
    // under the same identifier.
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    // A reused row shows only what this stop asks for.
    const auto old = cell->contentView()->subviews();
    // The loop runs over a copy of the child list, since removing a view changes the cell's own
    // list.
    for (const auto& view : old) view->removeFromSuperview();
    fillStopRow(*cell->contentView(), myDataArray_[static_cast<std::size_t>(ip.row)], ip.row);
    return cell;
}

void RouteDetailListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // The pointer is null when the record is not a dictionary. In that case, or when the delegate
    // is gone, the tap only clears the row's highlight.
    const base::Dictionary* stop = myDataArray_[static_cast<std::size_t>(ip.row)].asDictionary();
    if (auto delegate = delegate_.lock(); delegate && stop) delegate->pushStationDetailWisDic(*stop);
}
