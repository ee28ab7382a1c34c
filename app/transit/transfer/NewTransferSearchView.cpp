#include "app/transit/transfer/NewTransferSearchView.h"

#include "app/account/record/InforResource.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/network/ServerSettings.h"
#include "app/transit/bus/service/BusPosition.h"
#include "app/transit/map/POI.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "app/transit/transfer/TransferCells.h"
#include "app/transit/transfer/TransferCollectDataCache.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/foundation/RegularExpression.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

namespace {

const ui::Color kFieldTextColor = ui::Color::rgb255(51, 51, 51);
const ui::Color kSearchTitleColor = ui::Color::rgb255(88, 120, 201);
constexpr double kListTop = 188;

// "乘坐" and "经过" around the line's name, two characters each.
constexpr std::size_t kLineWordLength = 2;

void showPlainAlert(const std::string& title, const std::optional<std::string>& message = std::nullopt) {
    ui::AlertView::create(title, message, {}, "确定", {})->show();
}

// The stored position's two numbers in single precision, (0, 0) when
// either is missing.
sdk::LocationCoordinate2D storedCoordinate(const base::Dictionary& stored) {
    const base::Value* lat = stored.find(QvbvLocalMagnder::kLatitudeKey);
    const base::Value* lng = stored.find(QvbvLocalMagnder::kLongitudeKey);
    if (!lat || !lng) return {0, 0};
    return {lat->floatValue(), lng->floatValue()};
}

std::optional<base::Dictionary> storedPosition() {
    return fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
}

// A plan node of a chosen place: its name and position (latitude x,
// longitude y); an unset side has no name and the position (0, 0).
sdk::PlanNode planNode(const std::shared_ptr<POI>& place) {
    sdk::PlanNode node;
    node.name = place && place->name ? *place->name : std::string();
    node.pt = place ? sdk::LocationCoordinate2D{place->x, place->y} : sdk::LocationCoordinate2D{0, 0};
    return node;
}

std::shared_ptr<POI> namedPlace(const std::string& name) {
    auto place = std::make_shared<POI>();
    place->name = name;
    return place;
}

// A chosen place that may be shown: both coordinates above 1.
bool isShowable(const std::shared_ptr<POI>& place) { return place && place->x > 1 && place->y > 1; }

// A stored instruction, place name or row id read as a text; a value of another kind reads as missing.
std::string rowText(const base::Value& value, const char* key) {
    const std::string* text = value.get(key).asString();
    return text ? *text : std::string();
}

}  // namespace

std::shared_ptr<NewTransferSearchView> NewTransferSearchView::initWithFrame(const ui::Rect& frame) {
    return adopt(new NewTransferSearchView(frame));
}

std::shared_ptr<NewTransferSearchView> NewTransferSearchView::create(const ui::Rect& frame) { return initWithFrame(frame); }

NewTransferSearchView::~NewTransferSearchView() {
    if (locak_) locak_->stopLocationServices();
}

void NewTransferSearchView::didCreate() {
    // The placeholder's label is not wanted: the pane builds its own content.
    ui::View::didCreate();
    setBackgroundColor(ui::Color::grey255(238));
    buildCard();
    buildSearchButton();
    buildList();
    progressLoad_ = sdk::ProgressHUD::create(bounds());
    progressLoad_->setName("progressLoad");
    addSubview(progressLoad_);

    auto self = sharedFromThis<NewTransferSearchView>();
    geocodeSearch_ = sdk::GeoCodeSearch::create();
    geocodeSearch_->setDelegate(std::weak_ptr<sdk::GeoCodeSearchDelegate>(self));
    routeSearch_ = sdk::RouteSearch::create();
    routeSearch_->setDelegate(std::weak_ptr<sdk::RouteSearchDelegate>(self));
    loadSavedPlans();
    startLocating();
}

// ---- building ----

std::shared_ptr<ui::TextField> NewTransferSearchView::makeField(const ui::Rect& frame, const char* name,
                                                                const char* placeholder) {
    auto field = ui::TextField::create(frame);
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setTextColor(kFieldTextColor);
    field->setBackgroundColor(ui::Color::clearColor());
    field->setFont(ui::Font::boldSystemFontOfSize(16));
    field->setTextAlignment(ui::TextAlignment::Left);
    field->setReturnKeyType(ui::ReturnKeyType::Next);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<NewTransferSearchView>()));
    return field;
}

void NewTransferSearchView::buildCard() {
    const double width = kit::screenWidth();
    auto card = ui::ImageView::create(ui::Rect(15, 15, width - 30, 91));
    card->setName("transferCard");
    card->setImage(ui::Image::imageNamed("Bus_TransferLine.png"));
    card->setUserInteractionEnabled(true);
    fromAddress_ = makeField(ui::Rect(10, 0, 210, 40), "fromAddress", "输入始发地");
    toAddress_ = makeField(ui::Rect(10, 46, 210, 40), "toAddress", "输入目的地");
    card->addSubview(fromAddress_);
    card->addSubview(toAddress_);

    auto swap = ui::Button::create(ui::Rect(width - 80, 20, 50, 50));
    swap->setName("swapButton");
    swap->setTag(kSwapTag);
    swap->setImage(ui::Image::imageNamed("Bus_TransferLogBtn.png"), ui::ControlState::Normal);
    swap->setImage(ui::Image::imageNamed("Bus_TransferLogBtnOn.png"), ui::ControlState::Highlighted);
    swap->addTarget(sharedFromThis<NewTransferSearchView>(), &NewTransferSearchView::buttonAction,
                    ui::ControlEvent::TouchUpInside);
    card->addSubview(swap);
    addSubview(card);
}

void NewTransferSearchView::buildSearchButton() {
    auto search = ui::Button::create(ui::Rect(15, 126, kit::screenWidth() - 30, 52));
    search->setName("searchButton");
    search->setTag(kSearchTag);
    search->setBackgroundColor(ui::Color::whiteColor());
    search->setTitle("搜索", ui::ControlState::Normal);
    search->setTitleColor(kSearchTitleColor, ui::ControlState::Normal);
    search->addTarget(sharedFromThis<NewTransferSearchView>(), &NewTransferSearchView::buttonAction,
                      ui::ControlEvent::TouchUpInside);
    addSubview(search);
}

void NewTransferSearchView::buildList() {
    auto self = sharedFromThis<NewTransferSearchView>();
    transferView_ = ui::TableView::create(
        ui::Rect(15, kListTop, kit::screenWidth() - 30, bounds().size.height - kListTop), ui::TableViewStyle::Plain);
    transferView_->setName("transferView");
    transferView_->setBackgroundColor(ui::Color::clearColor());
    transferView_->setSeparatorColor(ui::Color::clearColor());
    transferView_->setShowsVerticalScrollIndicator(false);
    transferView_->setShowsHorizontalScrollIndicator(false);
    transferView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    transferView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(transferView_);
}

void NewTransferSearchView::loadSavedPlans() {
    isDefault_ = true;
    // Nobody signed in (or the id "(null)"): no saved plans.
    auto user = InforResource::signedInUser();
    if (!user) return;
    collectListArray_ = TransferCollectDataCache().queryuserHistoryMessage(user->userId).value_or(base::Array());
}

// ---- the current position ----

void NewTransferSearchView::startLocating() {
    if (!busLocationAllowed()) return;
    locak_ = QvbvLocalMagnder::init();
    locak_->startLocationServices();
    // The worker gets the search object itself: it reads the stored
    // position and sends the request, the answer comes on the main loop.
    rt::Thread::detach([search = geocodeSearch_] { getCurrentAddress(search); });
}

void NewTransferSearchView::getCurrentAddress(const std::shared_ptr<sdk::GeoCodeSearch>& search) {
    const auto stored = storedPosition();
    if (!stored) return;
    search->reverseGeoCode(storedCoordinate(*stored));
}

void NewTransferSearchView::onGetReverseGeoCodeResult(sdk::GeoCodeSearch&, const sdk::ReverseGeoCodeResult& result,
                                                      sdk::SearchErrorCode) {
    progressLoad_->hide(ui::Animated::Yes);
    if (result.poiList.empty()) return;
    const auto stored = storedPosition();
    if (!stored) {
        // The position went away while the address was looked up.
        fromAddress_->setText("");
        return;
    }
    fromAddress_->setText(kCurrentPlaceName);
    const sdk::LocationCoordinate2D position = storedCoordinate(*stored);
    auto here = namedPlace(kCurrentPlaceName);
    here->x = position.latitude;
    here->y = position.longitude;
    PublicBusSearchRecord::getInstance().startSearchA = here;
}

// ---- the fields and the buttons ----

bool NewTransferSearchView::textFieldShouldBeginEditing(ui::TextField& field) {
    fromBool_ = &field == fromAddress_.get();
    if (auto host = delegate()) host->TransferSearchView(fromAddress_->text(), toAddress_->text(), fromBool_);
    return false;
}

void NewTransferSearchView::setAddressContent() {
    const auto& record = PublicBusSearchRecord::getInstance();
    if (fromBool_ && isShowable(record.startSearchA)) {
        fromAddress_->setText(record.startSearchA->name.value_or(""));
    } else if (isShowable(record.endSearchA)) {
        toAddress_->setText(record.endSearchA->name.value_or(""));
    }
}

void NewTransferSearchView::buttonAction(ui::Button& sender) {
    if (sender.tag() == kSwapTag) swapPlaces();
    if (sender.tag() == kSearchTag) searchRoutes();
}

void NewTransferSearchView::swapPlaces() {
    auto& record = PublicBusSearchRecord::getInstance();
    std::swap(record.startSearchA, record.endSearchA);
    const std::string from = fromAddress_->text();
    fromAddress_->setText(toAddress_->text());
    toAddress_->setText(from);
}

void NewTransferSearchView::searchRoutes() {
    const auto& record = PublicBusSearchRecord::getInstance();
    const auto& start = record.startSearchA;
    const auto& end = record.endSearchA;
    if (start && end && start->name && end->name && *start->name == *end->name) {
        showPlainAlert("起点、终点不能相同");
        return;
    }
    progressLoad_->show(ui::Animated::Yes);
    const std::string city = ServerSettings::value(ServerSettings::kCityMapName);
    if (!routeSearch_->transitSearch(city, planNode(start), planNode(end))) progressLoad_->hide(ui::Animated::Yes);
}

// ---- the plans found ----

base::Dictionary NewTransferSearchView::stepDictionary(const sdk::RouteStep& step) {
    base::Array points;
    for (const auto& point : step.points) {
        points.emplace_back(base::Dictionary{{"x", base::format("%lf", point.x)}, {"y", base::format("%lf", point.y)}});
    }
    return base::Dictionary{{"stepInstruction", step.instruction},
                            {"lat", base::format("%f", step.entrance.latitude)},
                            {"lng", base::format("%f", step.entrance.longitude)},
                            {"pointsCount", base::format("%d", static_cast<int>(step.points.size()))},
                            {"pointArray", std::move(points)}};
}

std::optional<base::Range> NewTransferSearchView::getStepRouteRange(const std::string& instruction) {
    static const auto pattern = fnd::RegularExpression::regularExpressionWithPattern("乘坐(\\w+)经过");
    const auto match = pattern->firstMatchInString(instruction);
    if (!match) return std::nullopt;
    // Counted in characters: the two words around the line are two
    // characters each (six bytes each in UTF-8).
    const base::Range matched = match->range();
    if (matched.length <= 2 * kLineWordLength) return std::nullopt;
    return base::Range{matched.location + kLineWordLength, matched.length - 2 * kLineWordLength};
}

std::optional<std::string> NewTransferSearchView::getStepRouteName(const std::string& instruction) {
    const auto range = getStepRouteRange(instruction);
    if (!range) return std::nullopt;
    return base::text::substring(instruction, *range);
}

std::string NewTransferSearchView::getStepRouteName(const base::Array& steps) {
    std::string name;
    for (const auto& step : steps) {
        const auto line = getStepRouteName(rowText(step, "stepInstruction"));
        if (!line) continue;
        name += name.empty() ? base::format("%@", *line) : base::format("-%@", *line);
    }
    return name;
}

base::Array NewTransferSearchView::plansFromResult(const sdk::RouteResult& result) {
    base::Array plans;
    for (const auto& route : result.routes) {
        base::Array steps;
        for (const auto& step : route.steps) steps.emplace_back(stepDictionary(step));
        std::string detail = getStepRouteName(steps);
        if (detail.empty()) continue;
        plans.emplace_back(base::Dictionary{{"steps", std::move(steps)}, {"detail", std::move(detail)}});
    }
    return plans;
}

void NewTransferSearchView::onGetTransitRouteResult(sdk::RouteSearch&, const sdk::RouteResult& result,
                                                    sdk::SearchErrorCode error) {
    progressLoad_->hide(ui::Animated::Yes);
    switch (error) {
        case sdk::SearchErrorCode::NoError:
            contentListArray_.clear();
            responseForSearchRoute(plansFromResult(result));
            break;
        case sdk::SearchErrorCode::NotSupportBus:
            showPlainAlert("提示", std::string("该城市不支持公交搜索！"));
            break;
        case sdk::SearchErrorCode::ResultNotFound:
            showPlainAlert("提示", std::string("没有找到检索结果！"));
            break;
        case sdk::SearchErrorCode::StartEndTooNear:
            showPlainAlert("提示", std::string("起终点太近！"));
            break;
        default:
            break;
    }
}

void NewTransferSearchView::responseForSearchRoute(base::Array plans) {
    contentListArray_ = std::move(plans);
    if (contentListArray_.empty()) {
        showPlainAlert("未找到任何指定地址间的公交线路");
        // The list shows what a tap opens: the saved plans go on showing,
        // an earlier search's plans are gone.
        if (!isDefault_) transferView_->reloadData();
        return;
    }
    isDefault_ = false;
    transferView_->reloadData();
}

// ---- the list ----

long NewTransferSearchView::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(isDefault_ ? collectListArray_.size() : contentListArray_.size());
}

ui::TableViewCellPtr NewTransferSearchView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (isDefault_) {
        auto cell = std::dynamic_pointer_cast<BusTransferColectCell>(table.dequeueReusableCellWithIdentifier(kSavedIdentifier));
        if (!cell) cell = BusTransferColectCell::initWithStyle(ui::TableViewCellStyle::Default, kSavedIdentifier);
        // Until the reload after a delete the list still counts the deleted
        // row: a row scrolled into view past the plans held shows empty.
        const base::Value* entry =
            row < collectListArray_.size() ? &collectListArray_[row].get(TransferCollectDataCache::kEntryKey) : nullptr;
        const base::Dictionary* saved = entry ? entry->asDictionary() : nullptr;
        cell->bulidContentModel(saved ? *saved : base::Dictionary());
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<BusTransferCell>(table.dequeueReusableCellWithIdentifier(kFoundIdentifier));
    if (!cell) cell = BusTransferCell::initWithStyle(ui::TableViewCellStyle::Default, kFoundIdentifier);
    const base::Value& plan = contentListArray_[row];
    cell->bulidContentModel(*plan.asDictionary(), row + 1);
    return cell;
}

ui::CellEditingStyle NewTransferSearchView::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return isDefault_ ? ui::CellEditingStyle::Delete : ui::CellEditingStyle::None;
}

void NewTransferSearchView::commitEditingStyle(ui::TableView&, ui::CellEditingStyle style, const ui::IndexPath& ip) {
    if (!isDefault_ || style != ui::CellEditingStyle::Delete) return;
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= collectListArray_.size()) return;
    const auto row = collectListArray_.begin() + ip.row;
    TransferCollectDataCache().deleteRow(rowText(*row, TransferCollectDataCache::kPidKey));
    collectListArray_.erase(row);
    rt::performAfterDelay(
        sharedFromThis<NewTransferSearchView>(), "reloadData",
        [](NewTransferSearchView& self) { self.transferView_->reloadData(); }, kDeleteReloadDelay);
}

void NewTransferSearchView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const auto row = static_cast<std::size_t>(ip.row);
    auto& record = PublicBusSearchRecord::getInstance();
    base::Dictionary plan;
    if (isDefault_) {
        if (row >= collectListArray_.size()) return;
        const base::Value& entry = collectListArray_[row].get(TransferCollectDataCache::kEntryKey);
        record.startSearchB = namedPlace(rowText(entry, "startAddress"));
        record.endSearchB = namedPlace(rowText(entry, "endAddress"));
        if (const base::Dictionary* saved = entry.get("transferDic").asDictionary()) plan = *saved;
    } else {
        record.startSearchB = record.startSearchA;
        record.endSearchB = record.endSearchA;
        if (const base::Dictionary* found = contentListArray_[row].asDictionary()) plan = *found;
    }
    if (auto host = delegate()) host->pushDetailTransferView(plan);
}
