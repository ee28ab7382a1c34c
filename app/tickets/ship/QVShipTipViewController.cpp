/*
 * Shows a fixed list of titles and acts on a tap by row number: the first three rows push a page
 * and the last one places a call. The titles and the switch in didSelectRowAtIndexPath are tied by
 * position alone, so they have to be changed together.
 */
#include "app/tickets/ship/QVShipTipViewController.h"

#include "app/network/ServerSettings.h"
#include "app/tickets/ship/ShipLook.h"
#include "app/tickets/ship/ShipNotePages.h"
#include "app/util/Utility.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/table/TableViewCell.h"

namespace {

constexpr const char* kTipCell = "shipTipCell";
constexpr double kTipLineInset = 15;
// Marks the separator inside a cell so that a reused cell's line can be found again.
constexpr long kTipLineTag = 881;

}  // namespace

std::shared_ptr<QVShipTipViewController> QVShipTipViewController::create() {
    return std::shared_ptr<QVShipTipViewController>(new QVShipTipViewController());
}

void QVShipTipViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    // Filled before the table gets its data source, which takes its row count from this list.
    contentArry_ = {"购票流程", "取票须知", "网上售票业务管理规定", "客服"};
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    tipT_ = ui::TableView::create(ui::Rect(0, 10, screen.width, screen.height - 64));
    tipT_->setName("tipT");
    const auto self = sharedFromThis<QVShipTipViewController>();
    tipT_->setDataSource(self);
    tipT_->setDelegate(self);
    view()->addSubview(tipT_);
}

ui::TableViewCellPtr QVShipTipViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Nothing is registered for this identifier, so a null result is expected until there are
    // cells to reuse.
    auto cell = table.dequeueReusableCellWithIdentifier(kTipCell);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kTipCell);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
    cell->textLabel()->setText(contentArry_[static_cast<std::size_t>(ip.row)]);
    // The last row's line runs across the whole width.
    const bool last = ip.row + 1 == static_cast<long>(contentArry_.size());
    const double width = table.bounds().size.width;
    // Without this lookup a reused cell would gain another line each time it is shown.
    auto line = cell->contentView()->viewWithTag(kTipLineTag);
    if (!line) {
        line = ship::hairline("tipLine", {});
        line->setTag(kTipLineTag);
        cell->contentView()->addSubview(line);
    }
    const double inset = last ? 0 : kTipLineInset;
    // Set on each use, as a cell may move between the last row and another. At width 375 the line
    // is 360 wide from x = 15, or 375 from 0.
    line->setFrame(ui::Rect(inset, kRowHeight - 0.5, width - inset, 0.5));
    return cell;
}

void QVShipTipViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    switch (ip.row) {
        case 0: pushScreen(QVBuyTicketProcessViewController::create()); break;
        case 1: pushScreen(QVGetTicketTipViewController::create()); break;
        case 2: pushScreen(QVOnlineTicketRuleViewController::create()); break;
        // Covers row 3, the hotline.
        default: CallPhone(ServerSettings::value(ServerSettings::kShipHotline)); break;
    }
}

void QVShipTipViewController::CallPhone(const std::string& number) {
    const std::string address = Utility::telephoneAddress(number);
    // Made on the first call and then kept, so later calls load their address in the same hidden
    // view.
    if (!phoneCallWebView_) {
        phoneCallWebView_ = web::WebView::create(ui::Rect());
        phoneCallWebView_->setName("phoneCallWebView");
        phoneCallWebView_->setHidden(true);
        view()->addSubview(phoneCallWebView_);
    }
    phoneCallWebView_->loadRequest(net::URLRequest(net::URL::withString(address)));
}
