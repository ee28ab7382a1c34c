/*
 * Shows the lines of one payment record in a grouped table, with a heading above and a
 * service-phone note below. The caller gives the record to setDataDic, which copies its lines into
 * dataArray_; viewDidLoad builds the views, and the table takes its row count and texts from that
 * array. Nothing here reloads the table, so the record has to be set before the screen shows.
 */
#include "app/utilities/water/PayFeesOrderDetailViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<PayFeesOrderDetailViewController> PayFeesOrderDetailViewController::create() {
    return std::shared_ptr<PayFeesOrderDetailViewController>(new PayFeesOrderDetailViewController());
}

void PayFeesOrderDetailViewController::setDataDic(base::Dictionary record) {
    dataDic_ = std::move(record);
    // Searches the member, because the parameter has just been moved from. A record without a
    // "detail" array gives an empty list, so lines of an earlier record do not stay behind.
    const base::Array* lines = dataDic_.findArray("detail");
    dataArray_ = lines ? *lines : base::Array{};
}

void PayFeesOrderDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    const double top = iosVerFloat_;
    view()->setBackgroundColor(water_look::background());
    // The bar is white under its picture.
    auto barGround = ui::View::create({0, 0, kit::screenWidth(), top + kit::kBarHeight});
    barGround->setBackgroundColor(ui::Color::whiteColor());
    // Added before the detail bar so that it lies beneath it.
    view()->addSubview(barGround);
    auto back = water_look::addDetailBar(*view(), top, std::string("缴费记录"));
    back->addTarget(sharedFromThis<PayFeesOrderDetailViewController>(),
                    &PayFeesOrderDetailViewController::backButtonPressed, ui::ControlEvent::TouchUpInside);

    const double tableTop = top + kit::kBarHeight;
    myTableView_ = ui::TableView::create({0, tableTop, kit::screenWidth(), view()->bounds().size.height - tableTop},
                                         ui::TableViewStyle::Grouped);
    myTableView_->setName("waterPaymentLines");
    myTableView_->setBackgroundColor(water_look::background());
    // A grouped table can bring a backdrop of its own, which would cover the colour set above.
    myTableView_->setBackgroundView(nullptr);
    myTableView_->setSeparatorColor(water_look::separatorGrey());
    auto self = sharedFromThis<PayFeesOrderDetailViewController>();
    // Weak references, since this screen owns the table and strong ones would form a cycle.
    myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    footView_ = ui::View::create({0, 0, kit::screenWidth(), 50});
    // Leaves 15 points on either side: on a 320-point screen the note is 290 wide.
    footView_->addSubview(water_look::greyNote(
        15, 5, kit::screenWidth() - 30,
        "注：如有相关疑问，请致电客服热线" + ServerSettings::value(ServerSettings::kWaterServicePhone) + "咨询。"));
    myTableView_->setTableFooterView(footView_);
    view()->addSubview(myTableView_);
}

std::shared_ptr<ui::View> PayFeesOrderDetailViewController::viewForHeaderInSection(ui::TableView& table, long) {
    return water_look::sectionHeader(table.bounds().size.width, "  水费单位（元）");
}

ui::TableViewCellPtr PayFeesOrderDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& ip) {
    // Makes a new cell for each request instead of reusing one, so the labels can be added without
    // looking for old ones.
    auto cell = ui::TableViewCell::create();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    // For a 320-point table half is (320 - 30) / 2 = 145: the name runs from 15 to 160 and the
    // value from 160 to 305, with 15 points left at the right.
    const double half = (table.bounds().size.width - 30) / 2;
    // The sign is tested before the cast, which would turn a negative row into a huge index. A row
    // out of range uses an empty value.
    const base::Value line =
        ip.row >= 0 && static_cast<std::size_t>(ip.row) < dataArray_.size() ? dataArray_[static_cast<std::size_t>(ip.row)]
                                                                             : base::Value();
    cell->contentView()->addSubview(
        water_look::label(15, 0, half, 50, water_look::plainText(line, "name"), ui::Font::systemFontOfSize(17)));
    auto value = water_look::label(15 + half, 0, half, 50, water_look::plainText(line, "value"), ui::Font::systemFontOfSize(17));
    value->setTextAlignment(ui::TextAlignment::Right);
    cell->contentView()->addSubview(value);
    return cell;
}

void PayFeesOrderDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The cell style shows no highlight, but the row still counts as selected until this clears
    // it.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}

void PayFeesOrderDetailViewController::backButtonPressed(ui::Button&) {
    dismissViewControllerAnimated(ui::Animated::Yes);
}
