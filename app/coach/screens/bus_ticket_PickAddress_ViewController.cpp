/*
 * Fetches the departure stations once the view has loaded and shows their names in a table. The
 * reply's "data" list is kept as it came in stationArray_, which the row count, the rows and the
 * tap all index by row. A tap reads the code and the name from that entry and passes them to the
 * delegate; the screen doesn't close itself on a choice.
 */
#include "app/coach/screens/bus_ticket_PickAddress_ViewController.h"

#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/kit/frame/QVTitleBarView.h"
#include "platform/base/Guard.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kPickAddressTabBarHeight = 49;

// The text under a key of a station row; "" when missing. For the code,
// which goes back to the server, so a number gives its digits.
std::string stationText(const base::Value& station, std::string_view key) {
    const base::Value* value = station.find(key);
    return value && !value->isNull() ? value->stringValue() : std::string();
}

// The station's name, shown and handed on as it is; "" when missing or of
// another kind (a number, a list, an object, null).
std::string stationName(const base::Value& station) {
    const base::Value* value = station.find("name");
    return value && value->isString() ? *value->asString() : std::string();
}

}  // namespace

std::shared_ptr<bus_ticket_PickAddress_ViewController> bus_ticket_PickAddress_ViewController::create() {
    return std::shared_ptr<bus_ticket_PickAddress_ViewController>(new bus_ticket_PickAddress_ViewController());
}

void bus_ticket_PickAddress_ViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = sharedFromThis<bus_ticket_PickAddress_ViewController>();
    titleBar_ = QVTitleBarView::initWithTitle(kTitle, ui::Color::whiteColor(), "Public_navDetailBack_Image", self,
                                              &bus_ticket_PickAddress_ViewController::backBtnClicked);
    view()->addSubview(titleBar_);
    const double barHeight = titleBar_->frame().size.height;
    const ui::Rect bounds = view()->bounds();
    // Fills the space between the title bar and 49 points left free at the bottom. With a view 568
    // high and a title bar of 64, the table starts at 64 and is 455 high.
    tableView_ = ui::TableView::create(
        ui::Rect(0, barHeight, bounds.size.width, bounds.size.height - barHeight - kPickAddressTabBarHeight));
    tableView_->setName("bus_ticket_PickAddress_table");
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    // The guard holds the screen weakly, so a reply that comes after the screen has gone is
    // dropped. No failure handler is given: the list then stays as it is, empty after a first
    // load.
    QVHTTPTicketEngine::getInstance()->getSendStation(
        base::guard(weak_from_this(),
                    [](ui::Responder& responder, const auto&, const auto& reply) {
                        auto& screen = static_cast<bus_ticket_PickAddress_ViewController&>(responder);
                        const base::Array* stations = reply ? reply->findArray("data") : nullptr;
                        // The whole list is replaced, and a reply without a "data" list empties
                        // it. The reload has to follow at once, since the table's rows are indexes
                        // into this array.
                        screen.stationArray_ = stations ? *stations : base::Array();
                        screen.tableView_->reloadData();
                    }),
        nullptr);
}

void bus_ticket_PickAddress_ViewController::backBtnClicked() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

long bus_ticket_PickAddress_ViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(stationArray_.size());
}

ui::TableViewCellPtr bus_ticket_PickAddress_ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    // A station without a usable name still gets its row, with an empty text, so that row numbers
    // and array indexes stay equal.
    cell->textLabel()->setText(stationName(stationArray_[static_cast<std::size_t>(indexPath.row)]));
    return cell;
}

void bus_ticket_PickAddress_ViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& station = stationArray_[static_cast<std::size_t>(indexPath.row)];
    // The delegate is held weakly; when it has gone, the tap has no effect.
    if (auto delegate = delegate_.lock()) {
        delegate->pickAddressSuccess(stationText(station, "stationcode"), stationName(station));
    }
}
