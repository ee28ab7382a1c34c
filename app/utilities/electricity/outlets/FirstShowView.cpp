/*
 * Shows a list of outlet records as pins on a map, with a table below that slides between a
 * quarter and half of the view's height. Records come in through setDatas, which stores them,
 * rebuilds the pins, fits the map and then reloads the table. A record's index in datas_ ties the
 * parts together: it is the pin's tag, the table row, the phone button's tag and the showIndex_
 * that waits for the route alert's answer. Anything that reads an index back checks it against
 * datas_ first. Map, table, alert and location events all return to this one object as their
 * delegate.
 */
#include "app/utilities/electricity/outlets/FirstShowView.h"

#include <algorithm>
#include <cmath>

#include "app/kit/widgets/PNAnnotation.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/electricity/outlets/CalloutMapAnnotationView.h"
#include "app/utilities/electricity/outlets/PNTBHotelAnnotationView.h"
#include "platform/base/Format.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapItem.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// A fixed width used for the map, the divider, the list and the selected row's background; the
// frame passed in supplies only the height.
constexpr double kOutletListWidth = 320;
constexpr double kOutletDividerHeight = 2;
constexpr double kLocateButtonSize = 32;
constexpr double kListAnimationDuration = 0.5;
// Pins stand with the needle's tip on their point.
constexpr ui::Point kPinTipOffset{0, -sdk::PinAnnotationView::kPinHeight / 2};

// Returns a reference and not a copy, so the result is good only while the record lives. An absent
// key, or a record that is no dictionary, yields the function's static null value, which outlives
// every call.
const base::Value& outletField(const base::Value& record, std::string_view key) {
    static const base::Value kMissing;
    const base::Value* value = record.isDictionary() ? record.asDictionary()->find(key) : nullptr;
    return value ? *value : kMissing;
}

// A field as "%@" shows it, but nothing (not "(null)") when it is absent
// or null.
std::string outletText(const base::Value& record, std::string_view key) {
    const base::Value* value = record.isDictionary() ? record.asDictionary()->find(key) : nullptr;
    if (value == nullptr || value->isNull()) return {};
    return base::Value::description(value);
}

// Number 1 in "id" marks an outlet for the blue text in fillRow and for the list's starting
// position in startingOffset. Several records may carry it.
bool isHighlightedOutlet(const base::Value& record) { return outletField(record, "id").integerValue() == 1; }

ui::Color outletBlue() { return ui::Color::rgb255(0, 174, 239); }

std::shared_ptr<ui::Label> outletLabel(const ui::Rect& frame, const ui::Font& font, std::string text) {
    auto label = ui::Label::create(frame);
    label->setFont(font);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(std::move(text));
    return label;
}

// Row selection and directions both take their point from these two fields, whereas the pins are
// placed by "P_Lat" and "P_Lng" in addShopAnnotation.
sdk::LocationCoordinate2D directionsTarget(const base::Value& record) {
    return {outletField(record, "lat_google").doubleValue(), outletField(record, "lon_google").doubleValue()};
}

}  // namespace

std::shared_ptr<FirstShowView> FirstShowView::initWithFrame(const ui::Rect& frame) {
    return adopt(new FirstShowView(frame));
}

// The location service goes with the view (the device holds its clients
// weakly); it is not stopped here, where the process may be ending.
FirstShowView::~FirstShowView() {
    if (locationService_) locationService_->setDelegate({});
    if (mMapView_) mMapView_->setDelegate({});
    if (routeAlert_) routeAlert_->setDelegate({});
}

// The parts are built here and not in the constructor because initSubViews calls sharedFromThis,
// which needs a shared_ptr that already owns the view.
void FirstShowView::didCreate() { initSubViews(); }

// Lays the view out with the list closed. For a height of 460, halfHeight_ is 230 and the quarter
// 115: the map fills 0 to 345, the divider sits at 345 and the list starts at 347. halfHeight_ is
// kept for showBottomView and hiddenBottomView and is not recomputed when the view changes size.
void FirstShowView::initSubViews() {
    auto self = sharedFromThis<FirstShowView>();
    const double height = bounds().size.height;
    // 20 points from system 7 on, else 0. It lengthens the list's first frame here and lifts the
    // divider and the list in showBottomView.
    iosVerFloat_ = ui::DeviceProfile::current().systemVersionFloat() >= 7 ? 20 : 0;
    halfHeight_ = height / 2;
    const double quarter = halfHeight_ / 2;

    stationTableView_ = ui::TableView::create(
        {0, height - quarter + kOutletDividerHeight, kOutletListWidth, quarter + iosVerFloat_ - kOutletDividerHeight},
        ui::TableViewStyle::Plain);
    stationTableView_->setName("stationTableView");
    stationTableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight |
                                           ui::AutoresizingMask::FlexibleTopMargin |
                                           ui::AutoresizingMask::FlexibleBottomMargin);
    stationTableView_->setBackgroundColor(ui::Color::grey255(238));
    // Data source and delegate are handed over as weak pointers, so the table this view owns does
    // not in turn keep the view alive.
    stationTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    stationTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));

    myView_ = ui::View::create({0, height - quarter, kOutletListWidth, kOutletDividerHeight});
    myView_->setName("divider");
    myView_->setBackgroundColor(ui::Color::rgb255(9, 170, 255));

    mMapView_ = sdk::MapView::create({0, 0, kOutletListWidth, height - quarter});
    mMapView_->setName("outletMap");
    mMapView_->setShowsUserLocation(true);
    // Pins at the map's edges (the fitted region ends at the outermost
    // marks) stay inside it rather than over the header.
    mMapView_->setClipsToBounds(true);
    mMapView_->setDelegate(std::weak_ptr<sdk::MapViewDelegate>(self));

    showSelfBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    showSelfBtn_->setName("showSelfBtn");
    // The button rests on the divider's upper edge, and 282 + 32 leaves 6 points to the right edge
    // of the 320 wide map. moveList keeps this x and changes only the y.
    showSelfBtn_->setFrame({282, height - quarter - kLocateButtonSize, kLocateButtonSize, kLocateButtonSize});
    showSelfBtn_->setImage(ui::Image::imageNamed("localBtn.png"), ui::ControlState::Normal);
    showSelfBtn_->setTitle("定位", ui::ControlState::Normal);
    showSelfBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    showSelfBtn_->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    showSelfBtn_->addTarget(self, &FirstShowView::buttonClicked, ui::ControlEvent::TouchUpInside);

    locationService_ = sdk::UserLocationService::create();
    // The delegate is set before the service starts, so the first position it reports has
    // somewhere to go.
    locationService_->setDelegate(std::weak_ptr<sdk::UserLocationServiceDelegate>(self));
    locationService_->startUserLocationService();

    // Later subviews lie over earlier ones. The map goes in first because the opened list slides
    // over its lower part (moveList does not resize the map), and the button goes in last so that
    // it stays on top.
    addSubview(mMapView_);
    addSubview(myView_);
    addSubview(stationTableView_);
    addSubview(showSelfBtn_);
}

// --- the list's two sizes ------------------------------------------------------

void FirstShowView::moveList(double buttonY, double dividerY, double listY, double listHeight, bool hidden) {
    // The three frame changes between begin and commit run as one animation, which keeps button,
    // divider and list together. Only the vertical values come from the caller; x and the widths
    // are read from the present frames, so the width the autoresizing mask gave the list survives.
    ui::View::beginAnimations(kListAnimation);
    ui::View::setAnimationDuration(kListAnimationDuration);
    ui::View::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    const ui::Rect button = showSelfBtn_->frame();
    showSelfBtn_->setFrame({button.origin.x, buttonY, button.size.width, button.size.height});
    const ui::Rect divider = myView_->frame();
    myView_->setFrame({divider.origin.x, dividerY, divider.size.width, divider.size.height});
    const ui::Rect list = stationTableView_->frame();
    stationTableView_->setFrame({list.origin.x, listY, list.size.width, listHeight});
    ui::View::commitAnimations();
    // Set at once and not when the animation ends, so a call made during the half second already
    // sees the state being moved to.
    bottomHidden_ = hidden;
}

// With a height of 460, halfHeight_ 230 and an allowance of 20, open is 230: the button goes to
// 198, the divider to 210 and the list to 212 with a height of 230. The present height is read
// anew, so after a resize the list follows the bottom edge but keeps its original half height.
void FirstShowView::showBottomView() {
    const double height = bounds().size.height;
    const double open = height - halfHeight_;
    moveList(open - kLocateButtonSize, open - iosVerFloat_, open + kOutletDividerHeight - iosVerFloat_, halfHeight_,
             false);
}

// With the same height of 460, closed is 345: the button goes to 313, the divider to 345 and the
// list to 347 with a height of 115. The status-bar allowance plays no part here, unlike in
// showBottomView.
void FirstShowView::hiddenBottomView() {
    const double height = bounds().size.height;
    const double quarter = halfHeight_ / 2;
    const double closed = height - quarter;
    moveList(closed - kLocateButtonSize, closed, closed + kOutletDividerHeight, quarter, true);
}

void FirstShowView::toggleVipView() {
    if (bottomHidden_) {
        showBottomView();
    } else {
        hiddenBottomView();
    }
}

// Both arguments are ignored, so the list closes whether a finger or a setRegion call in this
// class started the move.
void FirstShowView::regionWillChangeAnimated(sdk::MapView&, bool) { hiddenBottomView(); }

void FirstShowView::scrollViewWillBeginDragging(ui::ScrollView&) {
    // A list that is already open is left alone; otherwise each new drag would start the opening
    // animation again.
    if (bottomHidden_) showBottomView();
}

// --- new records -----------------------------------------------------------------

void FirstShowView::setDatas(std::vector<base::Value> records) {
    showIndex_ = -1;
    datas_ = std::move(records);
    addAnnotations();
    setUpTableView();
}

// The old marks have to go before the new ones come, because recenterMap fits the map to whatever
// marks it then holds.
void FirstShowView::addAnnotations() {
    removeOldAnnotations();
    addShopAnnotation();
    recenterMap();
}

void FirstShowView::removeOldAnnotations() { mMapView_->removeAnnotations(mMapView_->annotations()); }

void FirstShowView::addShopAnnotation() {
    for (std::size_t index = 0; index < datas_.size(); ++index) {
        const base::Value& record = datas_[index];
        sdk::LocationCoordinate2D point{0, 0};
        // netWorkType_ is read only here, so setNetWorkType has to be called before setDatas. With
        // any type but 0 the marks are still added, all at latitude 0 and longitude 0.
        if (netWorkType_ == 0) {
            point = {outletField(record, "P_Lat").doubleValue(), outletField(record, "P_Lng").doubleValue()};
        }
        auto mark = PNAnnotation::initWithCoordinate(point);
        // The tag is the way back from a mark to its record, both for the callout's text and for
        // the route alert.
        mark->setTag(static_cast<std::int64_t>(index));
        mark->setTitle(outletText(record, "P_PointName"));
        mark->setSubtitle(base::format("地址：%@", outletText(record, "P_PointAddress")));
        mMapView_->addAnnotation(mark);
    }
}

// The centre is the middle of the outermost coordinates. Points (31.20, 121.40) and (31.30,
// 121.50) give the centre (31.25, 121.45) and a span of 0.1 by 0.1.
sdk::CoordinateRegion FirstShowView::fittedRegion(const std::vector<sdk::LocationCoordinate2D>& points) {
    // The extremes start reversed, at the far ends of the valid range, so the first point replaces
    // all four.
    double maxLat = -90;
    double minLat = 90;
    double maxLon = -180;
    double minLon = 180;
    for (const auto& p : points) {
        maxLat = std::max(maxLat, p.latitude);
        minLat = std::min(minLat, p.latitude);
        maxLon = std::max(maxLon, p.longitude);
        minLon = std::min(minLon, p.longitude);
    }
    if (points.empty()) return {{0, 0}, {kMinimumSpan, kMinimumSpan}};
    // A single outlet, or several at one spot, has a spread of 0; the minimum of 0.005 keeps the
    // span from collapsing to nothing.
    sdk::CoordinateSpan span{std::max(maxLat - minLat, kMinimumSpan), std::max(maxLon - minLon, kMinimumSpan)};
    // The latitude span alone decides, and both spans are then widened: 3 by 1 degrees becomes 3.5
    // by 1.5, while exactly 2 stays as it is.
    if (span.latitudeDelta > kWideSpan) {
        span.latitudeDelta += kWideSpanMargin;
        span.longitudeDelta += kWideSpanMargin;
    }
    return {{(maxLat + minLat) / 2, (maxLon + minLon) / 2}, span};
}

void FirstShowView::recenterMap() {
    std::vector<sdk::LocationCoordinate2D> points;
    for (const auto& mark : mMapView_->annotations()) points.push_back(mark->coordinate());
    mMapView_->setRegion(fittedRegion(points), ui::Animated::Yes);
}

// Finds the row by a full pass, so with several highlighted records the last one wins, and with
// none row 0 is used. The result is in points and relies on kRowHeight being the height that
// heightForRowAtIndexPath returns.
double FirstShowView::startingOffset(const std::vector<base::Value>& records) {
    long highlighted = 0;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (isHighlightedOutlet(records[index])) highlighted = static_cast<long>(index);
    }
    const long count = static_cast<long>(records.size());
    // With 10 records, highlighted row 7 goes to the top at offset 490, while row 8 exceeds 7 and
    // becomes row 5, offset 350.
    const long topRow = highlighted > count - 3 ? highlighted - 3 : highlighted;
    // In short lists the step back can pass the start: 2 records with row 0 highlighted give row
    // -3, which is held at offset 0. An empty list ends at 0 the same way.
    return std::max(0.0, static_cast<double>(topRow) * kRowHeight);
}

void FirstShowView::setUpTableView() {
    stationTableView_->setContentOffset({0, startingOffset(datas_)});
    stationTableView_->reloadData();
    stationTableView_->flashScrollIndicators();
}

// --- rows --------------------------------------------------------------------------

std::string FirstShowView::distanceText(const base::Value& distance) {
    // The fraction of a metre is cut off before dividing, so formatting cannot round it up: 1234.9
    // becomes 1234 and shows as 1.234, where 1.2349 would have shown as 1.235.
    const double metres = std::trunc(distance.doubleValue());
    return base::format("%.3f公里", metres / 1000);
}

ui::TableViewCellPtr FirstShowView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Colours and the selected background are set only when a cell is made and stay with it
    // through reuse; whatever depends on the record is rebuilt by fillRow.
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(ui::Color::grey255(210));
        cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        auto selected = ui::View::create({0, 0, kOutletListWidth, 49});
        selected->setBackgroundColor(ui::Color::grey255(220));
        cell->setSelectedBackgroundView(selected);
    }
    // A reused row starts empty, so no label of its last record stays.
    const auto old = cell->contentView()->subviews();
    // The loop runs over the copy held in old, so taking views out of the cell does not disturb
    // it.
    for (const auto& view : old) view->removeFromSuperview();
    cell->textLabel()->setText("");
    fillRow(*cell->contentView(), ip.row);
    return cell;
}

// Adds fresh views on each call and removes none, so the caller must pass an emptied content view.
// A row outside datas_ leaves it blank.
void FirstShowView::fillRow(ui::View& content, long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= datas_.size()) return;
    const base::Value& record = datas_[static_cast<std::size_t>(row)];
    // The emphasis colour goes to the name and the distance; address and phone stay black for
    // highlighted outlets too.
    const ui::Color emphasis = isHighlightedOutlet(record) ? outletBlue() : ui::Color::blackColor();

    auto icon = ui::ImageView::create({5, 16, 34, 35});
    icon->setImage(ui::Image::imageNamed("pf_messge_log.png"));
    content.addSubview(icon);

    auto badge = ui::ImageView::create({40, 10, 22, 22});
    badge->setImage(ui::Image::imageNamed("pf_messge_num_log.png"));
    // Rows count from 0 but the badge counts from 1, so the first outlet shows 1.
    auto number = outletLabel({0, 0, 22, 22}, ui::Font::systemFontOfSize(12), base::format("%d", static_cast<int>(row + 1)));
    number->setTextAlignment(ui::TextAlignment::Center);
    number->setTextColor(ui::Color::whiteColor());
    badge->addSubview(number);
    content.addSubview(badge);

    auto name = outletLabel({67, 2, 200, 21}, ui::Font::boldSystemFontOfSize(14), outletText(record, "name"));
    name->setName("outletName");
    name->setTextColor(emphasis);
    content.addSubview(name);

    auto distance = outletLabel({220, 23, 87, 21}, ui::Font::fontWithName("Arial", 14),
                                distanceText(outletField(record, "distance")));
    distance->setName("outletDistance");
    distance->setTextAlignment(ui::TextAlignment::Right);
    distance->setTextColor(emphasis);
    content.addSubview(distance);

    auto address = outletLabel({67, 25, 180, 21}, ui::Font::fontWithName("Arial", 12),
                               base::format("地址：%@", outletText(record, "address")));
    address->setName("outletAddress");
    address->setTextColor(ui::Color::blackColor());
    content.addSubview(address);

    auto phone = outletLabel({67, 45, 140, 21}, ui::Font::fontWithName("Arial", 12),
                             base::format("电话：%@", outletText(record, "phone")));
    phone->setName("outletPhone");
    phone->setTextColor(ui::Color::blackColor());
    content.addSubview(phone);

    auto call = ui::Button::buttonWithType(ui::ButtonType::Custom);
    call->setName("outletCall");
    call->setFrame({157, 45, 100, 21});
    call->setImage(ui::Image::imageNamed("pf_tel_log.png"), ui::ControlState::Normal);
    call->titleLabel()->setFont(ui::Font::fontWithName("Arial", 12));
    call->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    // The tag carries the row to buttonClicked01. As the button is made anew whenever the cell is
    // filled, a reused cell cannot pass on an earlier row.
    call->setTag(row);
    call->addTarget(sharedFromThis<FirstShowView>(), &FirstShowView::buttonClicked01, ui::ControlEvent::TouchUpInside);
    content.addSubview(call);
}

// Closing the list first uncovers the part of the map it lay over, before the map moves to the
// outlet.
void FirstShowView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= datas_.size()) return;
    hiddenBottomView();
    const sdk::LocationCoordinate2D point = directionsTarget(datas_[static_cast<std::size_t>(ip.row)]);
    auto mark = PNAnnotation::initWithCoordinate(point);
    mark->setTag(ip.row);
    mMapView_->setRegion({point, currentSpan_}, ui::Animated::Yes);
    mMapView_->selectAnnotation(mark, ui::Animated::No);
}

void FirstShowView::buttonClicked(ui::Button&) {
    const auto& user = mMapView_->userLocation();
    // Until a position has arrived there is nothing to centre on, and the tap does nothing.
    if (!user || !user->location()) return;
    mMapView_->setRegion({user->location()->coordinate(), currentSpan_}, ui::Animated::Yes);
}

void FirstShowView::didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& userLocation) {
    // Hands the position to the map, from where buttonClicked and openDirections read it back
    // through userLocation().
    mMapView_->updateLocationData(userLocation);
}

void FirstShowView::buttonClicked01(ui::Button& sender) {
    // The delegate is held weakly, so a tap after the owner has gone is dropped. The index sent is
    // the row, which the owner must look up in a list of the same order.
    if (auto d = delegate()) d->firstSelectedBtnIndex(sender.tag());
}

// --- marks -------------------------------------------------------------------------

std::shared_ptr<ui::View> FirstShowView::viewForAnnotation(sdk::MapView& map, const std::shared_ptr<sdk::Annotation>& a) {
    // Three kinds of mark are told apart: a PNAnnotation tagged kPlainMarkTag, an annotation of
    // any other class, and a record's own mark. The plain tag is tested first because such a mark
    // is a PNAnnotation too and would otherwise be treated as a record.
    auto mark = std::dynamic_pointer_cast<PNAnnotation>(a);
    if (mark && mark->tag() == kPlainMarkTag) {
        auto pin = sdk::PinAnnotationView::create(a, kPlainPinIdentifier);
        pin->setCenterOffset(kPinTipOffset);
        pin->setPinColor(sdk::PinColor::Green);
        pin->setCanShowCallout(true);
        return pin;
    }
    // Marks of another class have no tag to lead to a record, so their pin gets no callout and
    // takes no touches.
    if (!mark) {
        auto pin = std::dynamic_pointer_cast<sdk::PinAnnotationView>(map.dequeueReusableAnnotationView(kDefaultPinIdentifier));
        if (!pin) pin = sdk::PinAnnotationView::create(a, kDefaultPinIdentifier);
        pin->setAnnotation(a);
        pin->setCenterOffset(kPinTipOffset);
        pin->setPinColor(sdk::PinColor::Green);
        pin->setAnimatesDrop(true);
        pin->setCanShowCallout(false);
        pin->setUserInteractionEnabled(false);
        return pin;
    }
    // Record pins have their own reuse identifier because their view class differs from the
    // default pin's. A reused pin still belongs to an earlier mark, hence the new annotation
    // below.
    auto pin = std::dynamic_pointer_cast<PNTBHotelAnnotationView>(map.dequeueReusableAnnotationView(kPinIdentifier));
    if (!pin) pin = PNTBHotelAnnotationView::initWithAnnotation(a, kPinIdentifier);
    pin->setAnnotation(a);
    pin->setCenterOffset(kPinTipOffset);
    pin->setPinColor(sdk::PinColor::Green);
    pin->setAnimatesDrop(true);
    pin->setCanShowCallout(false);
    pin->setUserInteractionEnabled(true);

    // Built anew even for a reused pin, whose old callout would show another outlet. It takes the
    // place of the platform's callout, which is switched off above.
    auto callout = CalloutMapAnnotationView::create();
    callout->setMapView(mMapView_);
    callout->setParentAnnotationView(std::static_pointer_cast<sdk::AnnotationView>(pin));
    callout->setContentHeight(60);
    const auto tag = mark->tag();
    // A tag without a record still gets a callout, only without labels. The texts come from "name"
    // and "address" in the record, not from the mark's title and subtitle, which addShopAnnotation
    // fills from other fields.
    if (tag >= 0 && static_cast<std::size_t>(tag) < datas_.size()) {
        const base::Value& record = datas_[static_cast<std::size_t>(tag)];
        auto name = outletLabel({5, 0, 250, 20}, ui::Font::boldSystemFontOfSize(15), outletText(record, "name"));
        auto address = outletLabel({0, 25, 250, 40}, ui::Font::boldSystemFontOfSize(12),
                                   base::format("地址：%@", outletText(record, "address")));
        address->setNumberOfLines(2);
        for (const auto& label : {name, address}) {
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setTextColor(ui::Color::whiteColor());
            callout->contentView()->addSubview(label);
        }
    }
    pin->setCallout(callout);
    return pin;
}

void FirstShowView::calloutAccessoryControlTapped(sdk::MapView&, sdk::AnnotationView& view, ui::Control&) {
    auto mark = std::dynamic_pointer_cast<PNAnnotation>(view.annotation());
    if (!mark) return;
    // The alert's answer brings only a button index, so the outlet is remembered here until
    // clickedButtonAtIndex runs. The tag is stored unchecked; a kPlainMarkTag of 100000, say,
    // fails the range test there when there are 50 records.
    showIndex_ = static_cast<long>(mark->tag());
    routeAlert_ = ui::AlertView::create(std::string(kRouteAlertTitle), std::nullopt,
                                        std::weak_ptr<ui::AlertViewDelegate>(sharedFromThis<FirstShowView>()), "取消",
                                        {"查看"});
    routeAlert_->show();
}

// --- directions ----------------------------------------------------------------------

void FirstShowView::clickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Only the alert now held is answered; one that a later tap has replaced is ignored.
    if (&alert != routeAlert_.get()) return;
    routeAlert_.reset();
    // The range is tested at the time of the answer because setDatas may have run while the alert
    // was up. It then left showIndex_ at -1, and nothing opens.
    if (index != kViewRouteButton || showIndex_ < 0 || static_cast<std::size_t>(showIndex_) >= datas_.size()) return;
    openDirections(datas_[static_cast<std::size_t>(showIndex_)]);
}

// Before system 6 the route is a web address that must name its own start; from 6 on the Maps
// application is given the current location as an item and finds the start itself.
void FirstShowView::openDirections(const base::Value& record) {
    const sdk::LocationCoordinate2D target = directionsTarget(record);
    if (ui::DeviceProfile::current().systemVersionFloat() < 6) {
        // Without a known position the start stays at 0,0, so a target of 31.23, 121.47 gives
        // "/maps?daddr=31.230000,121.470000&saddr=0.000000,0.000000" after the host setting.
        sdk::LocationCoordinate2D start{0, 0};
        const auto& user = mMapView_->userLocation();
        if (user && user->location()) start = user->location()->coordinate();
        const std::string page =
            ServerSettings::value(ServerSettings::kWebDirectionsHost) +
            base::format("/maps?daddr=%.6f,%.6f&saddr=%.6f,%.6f", target.latitude, target.longitude, start.latitude,
                         start.longitude);
        ui::Application::shared().openURL(page);
        return;
    }
    auto destination = sdk::MapItem::create(sdk::Placemark{target, std::nullopt});
    // The destination is labelled with the outlet's address, not its name.
    destination->setName(outletText(record, "address"));
    sdk::MapItem::openMapsWithItems(
        {sdk::MapItem::mapItemForCurrentLocation(), destination},
        base::Dictionary{{sdk::MapItem::kLaunchOptionsDirectionsModeKey,
                          base::Value(sdk::MapItem::kLaunchOptionsDirectionsModeDriving)},
                         {sdk::MapItem::kLaunchOptionsShowsTrafficKey, base::Value(true)}});
}
