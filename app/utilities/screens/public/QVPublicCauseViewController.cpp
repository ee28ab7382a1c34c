/*
 * Builds the screen that leads to the joint-payment pages and to the company lists. viewDidLoad
 * sets up the bar, then the table with the tiles as its header, then asks for the notices; the
 * reply goes through noticesReplied into dataArry_, which the table methods read by row. A tile
 * tap passes through openPaymentPage, a row tap picks its list by the notice's type, and both push
 * on the screen's navigation stack. noticeLoad_ ties a reply to the view load that asked for it.
 */
#include "app/utilities/screens/public/QVPublicCauseViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/utilities/screens/public/QVCompanyListViewController.h"
#include "app/utilities/screens/public/QVPublicCauseDetailViewController.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

const ui::Color kNoticeGrey = ui::Color::rgb255(242, 242, 242);

struct Tile {
    const char* label;
    ui::Color colour;
    void (QVPublicCauseViewController::*action)(ui::Button&);
};

}  // namespace

std::shared_ptr<QVPublicCauseViewController> QVPublicCauseViewController::create() {
    // make_shared can't reach the protected constructor, hence the plain new. The screen has to be
    // owned by a shared_ptr before its view loads, because the loading steps call sharedFromThis.
    return std::shared_ptr<QVPublicCauseViewController>(new QVPublicCauseViewController());
}

void QVPublicCauseViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    initNav();
    createPublicCauseT();
    // The table has to exist by now, since noticesReplied reloads it. The reply has to come after
    // viewDidLoad has returned: the clear below would drop notices added before it.
    getNoticeList();
    // A view loaded again (after a memory warning) starts a list of its own
    // for the notices it has just asked for.
    dataArry_.clear();
}

void QVPublicCauseViewController::initNav() {
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    leftButton_->setHidden(false);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Dismiss));
    navBackView_->setBackgroundColor(kit::houseBlue());
}

void QVPublicCauseViewController::createPublicCauseT() {
    auto self = sharedFromThis<QVPublicCauseViewController>();
    const double top = ios7Hight_ + kit::kBarHeight;
    // The table gets weak references to the screen. The screen owns the table, so strong ones
    // would form a cycle and keep both alive.
    publicCauseT_ = KTGeneralControl::createTableView({0, top, kit::screenWidth(), kit::screenHeight() - 64},
                                                      std::weak_ptr<ui::TableViewDataSource>(self),
                                                      std::weak_ptr<ui::TableViewDelegate>(self));
    publicCauseT_->setName("notices");
    publicCauseT_->setBackgroundColor(kNoticeGrey);
    publicCauseT_->setTableHeaderView(createHeaderV());
    view()->addSubview(publicCauseT_);
}

std::shared_ptr<ui::View> QVPublicCauseViewController::createHeaderV() {
    const double width = kit::screenWidth();
    auto header = ui::View::create({0, 0, width, kHeaderHeight});
    header->setBackgroundColor(ui::Color::whiteColor());
    // The order here fixes the index in tiles_: 0 standards, 1 methods, 2 addresses. Go by the
    // label, not the action's name: comeInGs opens the payment standards, not the gas companies.
    const Tile tiles[] = {
        {"联合缴费标准", ui::Color::rgb255(90, 183, 252), &QVPublicCauseViewController::comeInGs},
        {"联合缴费方法", ui::Color::rgb255(250, 173, 65), &QVPublicCauseViewController::comeInWire},
        {"联合缴费地址", ui::Color::rgb255(248, 123, 189), &QVPublicCauseViewController::comeInWater},
    };
    auto self = sharedFromThis<QVPublicCauseViewController>();
    // Without this, loading the view again would leave the old header's three buttons in front of
    // the new ones.
    tiles_.clear();
    // Tiles are 92 high with a gap of 10, so they start at 10, 112 and 214, and y ends at 316,
    // which is kHeaderHeight. A fourth tile would need 102 more there.
    double y = 10;
    for (const Tile& tile : tiles) {
        auto button = ui::Button::create({10, y, width - 20, 92});
        button->setBackgroundColor(tile.colour);
        button->addTarget(self, tile.action, ui::ControlEvent::TouchUpInside);
        auto label = KTGeneralControl::createLabel(button->bounds(), 16, 1, ui::Color::whiteColor());
        label->setFont(ui::Font::systemFontOfSize(16));
        label->setText(tile.label);
        button->addSubview(label);
        header->addSubview(button);
        tiles_.push_back(button);
        y += 102;
    }
    return header;
}

void QVPublicCauseViewController::comeInGs(ui::Button&) {
    openPaymentPage("缴费标准", QVPublicCauseDetailViewController::kStandardsPage);
}

void QVPublicCauseViewController::comeInWire(ui::Button&) {
    openPaymentPage("缴费方法", QVPublicCauseDetailViewController::kMethodsPage);
}

void QVPublicCauseViewController::comeInWater(ui::Button&) {
    openPaymentPage("缴费地址", QVPublicCauseDetailViewController::kAddressesPage);
}

void QVPublicCauseViewController::openPaymentPage(const std::string& event, const std::string& sourceStr) {
    sdk::EventAnalytics::event(event, kEventLabel, "");
    auto page = QVPublicCauseDetailViewController::create();
    // Set before the push, because the page reads the selector when its view loads and picks its
    // title and resource then.
    page->setSourceStr(sourceStr);
    if (auto navigation = navigationController()) navigation->pushViewController(page, ui::Animated::Yes);
}

// ---- notices ----

void QVPublicCauseViewController::getNoticeList() {
    std::weak_ptr<QVPublicCauseViewController> weak = sharedFromThis<QVPublicCauseViewController>();
    // Each load of the view lists the notices of its own request: a reply
    // to the request of a view since unloaded would add its notices a
    // second time to the list the new view shows.
    const unsigned load = ++noticeLoad_;
    QVHTTPRequestEngine::getInstance()->getNotice(
        base::guard(weak,
                    [load](QVPublicCauseViewController& screen, const QVHTTPRequestOperation::Pointer&,
                           const QVHTTPRequestOperation::ResponseObject& reply) {
                        // For example, the first load takes 1 and the load after a memory warning
                        // takes 2; a late reply carrying 1 is then dropped.
                        if (load != screen.noticeLoad_) return;
                        screen.noticesReplied(reply ? &*reply : nullptr);
                    }),
        // A failure leaves the list as it is; the tiles stay usable.
        nullptr);
}

void QVPublicCauseViewController::noticesReplied(const base::Value* reply) {
    // Appends rather than replaces, so the list is right only because viewDidLoad empties it and
    // one reply per load gets this far.
    for (QVNoticeModel& notice : modelsFromReplyData<QVNoticeModel>(reply)) dataArry_.push_back(std::move(notice));
    publicCauseT_->reloadData();
}

ui::TableViewCellPtr QVPublicCauseViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::create();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    // A negative row becomes a huge unsigned value, so the single comparison below covers both
    // ends and gives an empty text.
    const auto row = static_cast<std::size_t>(ip.row);
    cell->textLabel()->setText(row < dataArry_.size() ? dataArry_[row].content : std::string());
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
    cell->textLabel()->setTextColor(ui::Color::rgb255(102, 102, 102));
    // A hairline in the last half point of the row, from 43.5 to 44.
    auto line = ui::View::create({0, kRowHeight - 0.5, kit::screenWidth(), 0.5});
    line->setBackgroundColor(ui::Color::rgb255(214, 214, 214));
    cell->contentView()->addSubview(line);
    return cell;
}

std::shared_ptr<ui::View> QVPublicCauseViewController::viewForHeaderInSection(ui::TableView&, long) {
    auto strip = ui::View::create({0, 0, kit::screenWidth(), 10});
    strip->setBackgroundColor(kNoticeGrey);
    return strip;
}

void QVPublicCauseViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= dataArry_.size()) return;
    auto list = QVCompanyListViewController::createForNoticeType(dataArry_[static_cast<std::size_t>(ip.row)].type);
    if (auto navigation = navigationController()) navigation->pushViewController(list, ui::Animated::Yes);
}
