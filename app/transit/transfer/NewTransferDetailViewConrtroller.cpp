#include "app/transit/transfer/NewTransferDetailViewConrtroller.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/bus/detail/ListOrMapMenu.h"
#include "app/transit/bus/search/NewSearchViewController.h"
#include "app/transit/map/POI.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "app/transit/transfer/TransferCollectDataCache.h"
#include "app/transit/transfer/TransferDetailMapView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/TextMetrics.h"

namespace {

constexpr double kPlaceTop = 15;
constexpr double kPlaceHeight = 20;
constexpr double kMinPlaceWidth = 50;
// The menu hangs at a fixed x, whatever the screen's width.
constexpr double kMenuLeft = 205;

std::string placeName(const std::shared_ptr<POI>& place) { return place && place->name ? *place->name : std::string(); }

// A plan's "detail", nothing when it has none (a plan without one matches
// no saved plan).
std::optional<std::string> planDetail(const base::Value& plan) {
    const base::Value& detail = plan.get("detail");
    if (detail.isNull()) return std::nullopt;
    return detail.description();
}

// A place name's width in the strip's font, at least 50 points.
double placeWidth(const std::string& name) {
    const ui::Size measured = ui::TextMetrics::sizeWithFont(name, ui::Font::systemFontOfSize(16), ui::Size(20000, 120),
                                                            ui::LineBreakMode::WordWrap);
    return std::max(kMinPlaceWidth, measured.width);
}

std::shared_ptr<ui::Label> placeLabel(const char* name, const std::string& text, double x, double width) {
    auto label = bus_look::makeLabel(name, ui::Rect(x, kPlaceTop, width, kPlaceHeight), 16, ui::Color::blackColor());
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<NewTransferDetailViewConrtroller> NewTransferDetailViewConrtroller::init() {
    return std::shared_ptr<NewTransferDetailViewConrtroller>(new NewTransferDetailViewConrtroller());
}

std::shared_ptr<NewTransferDetailViewConrtroller> NewTransferDetailViewConrtroller::create() { return init(); }

void NewTransferDetailViewConrtroller::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(bus_look::kScreenGrey);
    initNav();
    initTopView();
    bulidContentView();
    initRightView();
}

void NewTransferDetailViewConrtroller::initNav() {
    bus_look::styleDetailBar(*titleLabel_, *navBackView_, *leftButton_);
    titleLabel_->setText("换乘方案");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    bus_look::showMenuButton(*rightButton_);
    rightButton_->setSelected(false);
    rightButton_->addTarget(sharedFromThis<NewTransferDetailViewConrtroller>(),
                            &NewTransferDetailViewConrtroller::rightClickEvent, ui::ControlEvent::TouchUpInside);
}

void NewTransferDetailViewConrtroller::initTopView() {
    const auto& record = PublicBusSearchRecord::getInstance();
    topScrollerView_ = ui::ScrollView::create(ui::Rect(0, 0, baseContentView_->bounds().size.width, kStripHeight));
    topScrollerView_->setName("topScrollerView");
    topScrollerView_->setBackgroundColor(ui::Color::whiteColor());
    topScrollerView_->setPagingEnabled(true);
    topScrollerView_->setShowsHorizontalScrollIndicator(false);
    topScrollerView_->setShowsVerticalScrollIndicator(false);
    const std::string start = placeName(record.startSearchB);
    const std::string end = placeName(record.endSearchB);
    const double startWidth = placeWidth(start);
    const double endWidth = placeWidth(end);
    topScrollerView_->addSubview(placeLabel("startLabel", start, 10, startWidth));
    auto arrow = ui::ImageView::create(ui::Rect(startWidth + 10, 23, 8, 6));
    arrow->setName("fromToImage");
    arrow->setImage(ui::Image::imageNamed("Bus_FromToLog.png"));
    topScrollerView_->addSubview(arrow);
    const double endX = startWidth + 23;
    topScrollerView_->addSubview(placeLabel("endLabel", end, endX, endWidth));
    topScrollerView_->setContentSize(ui::Size(endX + endWidth + 10, kStripHeight));
    baseContentView_->addSubview(topScrollerView_);
}

void NewTransferDetailViewConrtroller::bulidContentView() {
    const ui::Size area = baseContentView_->bounds().size;
    const ui::Rect frame(0, kStripHeight, area.width, area.height - kStripHeight);
    mapView_ = TransferDetailMapView::initWithFrame(frame, stepsArray_);
    baseContentView_->addSubview(mapView_);
    listView_ = TransferDetailListView::initWithFrame(frame);
    listView_->setDelegate(
        std::weak_ptr<TransferDetailListViewDelegate>(sharedFromThis<NewTransferDetailViewConrtroller>()));
    baseContentView_->addSubview(listView_);
    listView_->reloadDetailListTableView(stepsArray_);
}

void NewTransferDetailViewConrtroller::initRightView() {
    rightView_ = bus_look::makeDropDownMenu(kit::screenWidth(), ios7Hight_ + kit::kBarHeight, 2);
    ui::Rect menuFrame = rightView_->frame();
    menuFrame.origin.x = kMenuLeft;
    rightView_->setFrame(menuFrame);
    rightView_->setBackgroundColor(ui::Color::clearColor());
    rightView_->setHidden(true);
    mapBtn_ = list_or_map::makeViewButton(0);
    saveBtn_ = list_or_map::makeSaveButton(1);
    auto self = sharedFromThis<NewTransferDetailViewConrtroller>();
    for (const auto& button : {mapBtn_, saveBtn_}) {
        button->addTarget(self, &NewTransferDetailViewConrtroller::ClickEventClick, ui::ControlEvent::TouchUpInside);
        rightView_->addSubview(button);
    }
    view()->addSubview(rightView_);
    pid_.reset();
    const std::string userId = InforResource::signedInUserId();
    if (!userId.empty()) pid_ = savedRowOfThisPlan(userId);
    saveBtn_->setSelected(pid_.has_value());
}

std::optional<std::string> NewTransferDetailViewConrtroller::savedRowOfThisPlan(const std::string& userId) const {
    const auto detail = planDetail(base::Value(collectDic_));
    if (!detail) return std::nullopt;
    const auto rows = TransferCollectDataCache().queryuserHistoryMessage(userId);
    if (!rows) return std::nullopt;
    for (const auto& row : *rows) {
        const base::Value& saved = row.get(TransferCollectDataCache::kEntryKey).get("transferDic");
        if (planDetail(saved) == detail) return row.get(TransferCollectDataCache::kPidKey).description();
    }
    return std::nullopt;
}

void NewTransferDetailViewConrtroller::rightClickEvent() {
    rightButton_->setSelected(!rightButton_->isSelected());
    rightView_->setHidden(!rightButton_->isSelected());
}

void NewTransferDetailViewConrtroller::ClickEventClick(ui::Button& sender) {
    if (sender.tag() == list_or_map::kViewTag) list_or_map::swapFaces(*baseContentView_, listView_, mapView_, sender);
    if (sender.tag() == list_or_map::kSaveTag) toggleSaved();
}

// The button shows the store's state: it flips only when the store did
// what was asked, so a failed write never reads as saved or removed.
void NewTransferDetailViewConrtroller::toggleSaved() {
    const std::string userId = InforResource::signedInUserId();
    if (userId.empty()) {
        account::presentSignIn(sharedFromThis<NewTransferDetailViewConrtroller>());
        return;
    }
    TransferCollectDataCache store;
    if (saveBtn_->isSelected()) {
        if (!store.deleteRow(pid_.value_or(""))) return;
        pid_.reset();
        saveBtn_->setSelected(false);
        return;
    }
    const auto& record = PublicBusSearchRecord::getInstance();
    const base::Dictionary entry{{"transferDic", collectDic_},
                                 {"startAddress", placeName(record.startSearchB)},
                                 {"endAddress", placeName(record.endSearchB)}};
    if (!store.cacheDeptmentList(entry, userId)) return;
    pid_ = savedRowOfThisPlan(userId);
    saveBtn_->setSelected(true);
}

void NewTransferDetailViewConrtroller::pushRouteViewController(const std::string& lineName) {
    auto search = NewSearchViewController::create();
    search->setIsRouteSeach(true);
    search->setSearchContent(lineName);
    if (auto navigation = navigationController()) navigation->pushViewController(search, ui::Animated::Yes);
}
