/*
 * Runs a full-screen search for bus lines or stations, with isRouteSeach_ choosing the request,
 * the history store, the row keys and the detail screen. The table always draws dataArray_, which
 * holds saved history while firstBool_ is true and server results once a reply has been accepted.
 * Line searches start from typing after a pause, station searches from the return key, and both go
 * through startSearch and finishSearch, where a running number drops replies that a later search
 * has overtaken. A tapped row is saved to the history and then opens its detail. isRouteSeach_ and
 * searchContent_ have to be set before the view loads, since viewDidLoad reads both.
 */
#include "app/transit/bus/search/NewSearchViewController.h"

#include <stdexcept>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/transit/BusHistoryStores.h"
#include "app/transit/bus/BusNavigation.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/bus/detail/NewStationDeatilViewConteoller.h"
#include "app/transit/bus/service/NewBusQuestData.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "platform/base/Text.h"
#include "platform/runloop/Perform.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/Keyboard.h"

namespace {

constexpr const char* kSearchCellIdentifier = "NewSearchCell";

// A missing or null field becomes an empty string, and any other value, numbers included, becomes
// its description. Ids can therefore be compared as text whichever type they arrived in.
std::string rowText(const base::Value& row, const char* key) {
    const base::Value& value = row.get(key);
    return value.isNull() ? std::string() : value.description();
}

// A search row: its arrow lights while the row is selected or pressed.
class NewSearchCell : public ui::TableViewCell {
public:
    static std::shared_ptr<NewSearchCell> create() { return adopt(new NewSearchCell()); }
    void setArrow(std::shared_ptr<ui::ImageView> arrow) { arrow_ = std::move(arrow); }
    // setHighlighted comes here too.
    void setSelected(bool selected, ui::Animated animated = ui::Animated::No) override {
        ui::TableViewCell::setSelected(selected, animated);
        // Both states are read after the base call has stored the new one, so a row that is
        // released but still selected keeps its arrow lit.
        if (arrow_) arrow_->setHighlighted(isSelected() || isHighlighted());
    }

private:
    NewSearchCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kSearchCellIdentifier) {}
    std::shared_ptr<ui::ImageView> arrow_;
};

// Builds the fixed parts of a row once; the texts are filled in by cellForRowAtIndexPath for each
// use. The names given to the two labels are the keys searchCellLabel finds them by, so a rename
// has to be made in both places.
std::shared_ptr<ui::TableViewCell> makeSearchCell() {
    auto cell = NewSearchCell::create();
    cell->setBackgroundColor(ui::Color::clearColor());
    auto title = bus_look::makeLabel("titleLabel", ui::Rect(15, 8, 260, 20), 16, ui::Color::whiteColor());
    title->setFont(ui::Font::boldSystemFontOfSize(16));
    cell->contentView()->addSubview(title);
    cell->contentView()->addSubview(
        bus_look::makeLabel("subtitleLabel", ui::Rect(15, 30, 260, 18), 14, bus_look::kGrey));
    auto arrow = ui::ImageView::create(ui::Rect(290, 20, 9, 15));
    arrow->setName("arrow");
    arrow->setImage(ui::Image::imageNamed("Bus_searchIs.png"));
    arrow->setHighlightedImage(ui::Image::imageNamed("Bus_searchIsOn.png"));
    cell->contentView()->addSubview(arrow);
    cell->setArrow(arrow);
    // The separator takes the last point of the row's height, because the table's own separators
    // are turned off in buildTable.
    auto line = ui::ImageView::create(ui::Rect(0, NewSearchViewController::kRowHeight - 1, kit::screenWidth(), 1));
    line->setImage(ui::Image::imageNamed("Bus_searchCellLine.png"));
    cell->contentView()->addSubview(line);
    return cell;
}

// Finds a label by name among the direct children of the content view. The cast is unchecked, so
// the name must belong to a label and not to the arrow image. A missing name throws, as it means
// the cell was not built by makeSearchCell.
ui::Label& searchCellLabel(ui::TableViewCell& cell, const std::string& name) {
    for (const auto& child : cell.contentView()->subviews()) {
        if (child->name() == name) return static_cast<ui::Label&>(*child);
    }
    throw std::logic_error("search cell without " + name);
}

}  // namespace

// Instances have to be owned by a shared_ptr, because the methods below call sharedFromThis to
// register delegates, observers and delayed calls.
std::shared_ptr<NewSearchViewController> NewSearchViewController::create() {
    return std::shared_ptr<NewSearchViewController>(new NewSearchViewController());
}

NewSearchViewController::~NewSearchViewController() = default;

// Opens a new store object on each call and hands it to the caller. Lines and stations have
// separate stores behind one base type, so the callers need no branch except for the key of the
// entry's record.
std::unique_ptr<BusCollectDataCache> NewSearchViewController::historyStore() const {
    if (isRouteSeach_) return std::make_unique<RouteCollectDataCache>();
    return std::make_unique<StationCollectDataCache>();
}

// An opening text skips the history, which leaves dataArray_ empty on a first load and so lets
// textFieldDidBeginEditing search for that text. The field can be filled only after
// buildSearchStrip, which creates it.
void NewSearchViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setText(isRouteSeach_ ? "线路查询" : "站点查询");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    leftButton_->setHidden(false);
    leftButton_->setImage(ui::Image::imageNamed("Bus_LeftCancelBtn.png"), ui::ControlState::Normal);
    leftButton_->setImage(ui::Image::imageNamed("Bus_LeftCancelBtnOn.png"), ui::ControlState::Highlighted);
    navBackView_->setBackgroundColor(bus_look::kSkyBlue);
    if (searchContent_.empty()) loadHistory();
    buildTable();
    buildSearchStrip();
    currentRequest_ = 0;
    contentF_->setText(searchContent_);
    // A view loaded again (after a memory warning) opens the keyboard again.
    keyboardOpened_ = false;
}

// This also runs on the way back from a detail screen; keyboardOpened_ is then already true and
// the keyboard stays closed.
void NewSearchViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    // The keyboard opens once for each load of the view, when it first
    // shows (an opening text then searches as the field begins editing).
    if (keyboardOpened_) return;
    keyboardOpened_ = true;
    contentF_->becomeFirstResponder();
}

// firstBool_ is set before the store is read, so the history header shows even when there are no
// entries.
void NewSearchViewController::loadHistory() {
    firstBool_ = true;
    const char* objectKey = isRouteSeach_ ? "routeDic" : "stationDic";
    // The rows are the history alone, also when the view loads again after a
    // memory warning with rows still on show.
    dataArray_.clear();
    // A store that cannot be opened shows no history.
    const auto entries = historyStore()->queryuserHistoryMessage();
    if (!entries) return;
    for (const base::Value& entry : *entries) {
        // Each entry wraps the saved record under objectKey. Unwrapping it here lets the cells,
        // rememberPicked and openDetail read names and ids straight from a row, whether it came
        // from history or from a search.
        const base::Value& record = entry.get(objectKey);
        if (!record.isNull()) dataArray_.push_back(record);
    }
}

void NewSearchViewController::buildSearchStrip() {
    const double width = kit::screenWidth();
    auto self = sharedFromThis<NewSearchViewController>();
    headerView_ = ui::View::create(ui::Rect(0, ios7Hight_ + kit::kBarHeight, width, kStripHeight));
    headerView_->setName("headerView");
    headerView_->setBackgroundColor(ui::Color::blackColor());
    auto box = ui::ImageView::create(ui::Rect(10, 10, width - 20, 40));
    box->setName("searchBox");
    box->setImage(ui::Image::imageNamed("Bus_CellBackG.png"));
    headerView_->addSubview(box);
    auto glass = ui::ImageView::create(ui::Rect(20, 22, 16, 15));
    glass->setImage(ui::Image::imageNamed("Bus_searchLog.png"));
    headerView_->addSubview(glass);

    // The field ends 5 points before the clear button: at a width of 320 it runs from 45 to 270
    // and the button from 275 to 305.
    contentF_ = ui::TextField::create(ui::Rect(45, 10, width - 95, 40));
    contentF_->setName("contentF");
    contentF_->setFont(ui::Font::boldSystemFontOfSize(16));
    contentF_->setTextColor(ui::Color::blackColor());
    contentF_->setReturnKeyType(ui::ReturnKeyType::Done);
    contentF_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    headerView_->addSubview(contentF_);

    auto clear = ui::Button::create(ui::Rect(width - 45, 15, 30, 30));
    clear->setName("clearButton");
    clear->setTag(kClearTag);
    clear->setImage(ui::Image::imageNamed("Bus_searchDelete.png"), ui::ControlState::Normal);
    clear->addTarget(self, &NewSearchViewController::cancelBtnEvent, ui::ControlEvent::TouchUpInside);
    headerView_->addSubview(clear);
    view()->addSubview(headerView_);
}

void NewSearchViewController::buildTable() {
    const double top = ios7Hight_ + kit::kBarHeight + kStripHeight;
    // Kept as the height without a keyboard, from which each shrink is computed. If it were 444
    // and the keyboard 216 high, the list would shrink to 228 and return to 444 when editing ends.
    fullTableHeight_ = view()->bounds().size.height - top;
    auto self = sharedFromThis<NewSearchViewController>();
    searchTableView_ = ui::TableView::create(ui::Rect(0, top, kit::screenWidth(), fullTableHeight_),
                                             ui::TableViewStyle::Plain);
    searchTableView_->setName("searchTableView");
    searchTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    searchTableView_->setShowsVerticalScrollIndicator(false);
    searchTableView_->setShowsHorizontalScrollIndicator(false);
    searchTableView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.8));
    searchTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    searchTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(searchTableView_);
}

void NewSearchViewController::cancelBtnEvent(ui::Button&) { contentF_->setText(""); }

// ---- searching ----

void NewSearchViewController::startSearch(const std::string& text) {
    // The number is taken before the request starts and travels with its completion, so
    // finishSearch can tell whether this search is still the latest.
    const std::uint64_t search = ++searchesSent_;
    // Copied so that the request closure works from its own values and does not touch the
    // controller.
    const bool route = isRouteSeach_;
    startBusRequest<NewSearchViewController>(
        sharedFromThis<NewSearchViewController>(),
        [route, text](NewBusQuestData& client) {
            return route ? client.getBusRouteList(text) : client.getBusStationList(text);
        },
        [search](NewSearchViewController& self, const std::optional<base::Value>& reply) {
            self.finishSearch(search, reply);
        });
}

// With searches 1 and 2 sent, reply 1 finds searchesSent_ at 2 and is dropped, whichever reply
// comes first. A reply that is not accepted leaves the rows and the header as they were. An
// accepted reply without a list empties the table.
void NewSearchViewController::finishSearch(std::uint64_t search, const std::optional<base::Value>& reply) {
    // A later search is under way: its text is the one on show.
    if (search != searchesSent_) return;
    if (!busReplyAccepted(reply)) return;
    const base::Array* list = reply->get("data").findArray("list");
    dataArray_ = list ? *list : base::Array();
    // The rows are results from here on, so the reload below also takes the history header away.
    firstBool_ = false;
    searchTableView_->reloadData();
}

void NewSearchViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Removed before it is added again, so that editing the field repeatedly does not register the
    // observer more than once.
    fnd::NotificationCenter::defaultCenter().removeObserver(
        std::weak_ptr<void>(sharedFromThis<NewSearchViewController>()), ui::kKeyboardDidShowNotification);
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<NewSearchViewController>(),
                                                         &NewSearchViewController::keyboardDidShow,
                                                         ui::kKeyboardDidShowNotification);
    // The keyboard's height is read when the delay ends, not now, which gives keyboardDidShow time
    // to store it.
    rt::performAfterDelay(
        sharedFromThis<NewSearchViewController>(), "shrinkTable",
        [](NewSearchViewController& self) {
            self.setTableHeight(self.fullTableHeight_ - self.keyboardSizeShow_.height);
        },
        kTableResizeDelay);
    // Rows already on show, such as history, are kept; only a filled field over an empty list
    // starts a search here.
    if (!field.text().empty() && dataArray_.empty()) startSearch(field.text());
}

// Only the line search follows typing. The field still holds the old text during this call, so the
// new text is put together by hand: with "12", a range covering the "2" and the replacement "3",
// after becomes "1" + "3" = "13".
bool NewSearchViewController::shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                                            const std::string& replacement) {
    if (!isRouteSeach_) return true;
    const std::string current = field.text();
    const std::string after = base::text::substringToIndex(current, range.location) + replacement +
                              base::text::substringFromIndex(current, range.end());
    // Counts the checks still waiting. Each one scheduled here takes one off again in typingCheck.
    ++currentRequest_;
    rt::performAfterDelay(
        sharedFromThis<NewSearchViewController>(), "typingCheck",
        [after](NewSearchViewController& self) { self.typingCheck(after); }, kTypingDelay);
    return true;
}

// Lets only the last of a quick run of changes search. Three fast changes bring currentRequest_ to
// 3; the first two checks lower it to 2 and 1 and return, and the third reaches 0 and searches
// with the newest text. The old rows are cleared before the reply arrives, and an empty text
// clears them without a search.
void NewSearchViewController::typingCheck(const std::string& text) {
    --currentRequest_;
    if (currentRequest_ > 0) return;  // a later change has its own check
    // Also brings a count below zero back, which happens when a check outlives the reset in
    // viewDidLoad.
    currentRequest_ = 0;
    dataArray_.clear();
    searchTableView_->reloadData();
    if (!text.empty()) startSearch(text);
}

bool NewSearchViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // A shrink still waiting would leave the list short with no keyboard.
    rt::cancelPreviousPerformRequests(sharedFromThis<NewSearchViewController>(), "shrinkTable");
    // Held weakly so that the animation does not keep the controller alive.
    std::weak_ptr<NewSearchViewController> weakSelf = sharedFromThis<NewSearchViewController>();
    ui::View::animateWithDuration(kTableResizeDelay, [weakSelf] {
        if (auto self = weakSelf.lock()) self->setTableHeight(self->fullTableHeight_);
    });
    // The line search has already followed the typing, so the return key only closes its keyboard.
    if (!isRouteSeach_) startSearch(field.text());
    return true;
}

// A notification without a frame gives a zero size, and the shrink then leaves the list at its
// full height.
void NewSearchViewController::keyboardDidShow(const fnd::Notification& notification) {
    keyboardSizeShow_ =
        ui::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey).value_or(ui::Rect::zero()).size;
}

// Changes the height alone, so the list's top edge stays just below the search strip.
void NewSearchViewController::setTableHeight(double height) {
    auto frame = searchTableView_->frame();
    frame.size.height = height;
    searchTableView_->setFrame(frame);
}

// ---- leaving ----

void NewSearchViewController::leftButtonPressed(ui::Button&) {
    auto& record = PublicBusSearchRecord::getInstance();
    (isRouteSeach_ ? record.routeLastSearch : record.stationLastSearch) = contentF_->text();
    fnd::NotificationCenter::defaultCenter().removeObserver(
        std::weak_ptr<void>(sharedFromThis<NewSearchViewController>()));
    if (auto navigation = navigationController()) {
        bus_navigation::addRipple(*navigation);
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    }
}

// ---- rows ----

long NewSearchViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArray_.size());
}

ui::TableViewCellPtr NewSearchViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kSearchCellIdentifier);
    if (!cell) cell = makeSearchCell();
    const base::Value& row = dataArray_[static_cast<std::size_t>(ip.row)];
    // Both labels are set on every call, because a reused cell still carries the texts of its
    // former row.
    searchCellLabel(*cell, "titleLabel").setText(bus_look::shownText(row.get(nameKey())));
    searchCellLabel(*cell, "subtitleLabel").setText(bus_look::shownText(row.get(isRouteSeach_ ? "LDirection" : "address")));
    return cell;
}

std::optional<double> NewSearchViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> NewSearchViewController::heightForHeaderInSection(ui::TableView&, long) {
    // Has to follow the same flag as viewForHeaderInSection, so that the height and the view
    // appear and go together.
    return firstBool_ ? kHistoryHeaderHeight : 0;
}

std::shared_ptr<ui::View> NewSearchViewController::viewForHeaderInSection(ui::TableView&, long) {
    if (!firstBool_) return nullptr;
    const double width = kit::screenWidth();
    auto header = ui::View::create(ui::Rect(0, 0, width, kHistoryHeaderHeight));
    auto title = ui::Label::create(ui::Rect(15, 0, width - 30, kHistoryHeaderHeight - 1));
    title->setName("historyTitle");
    title->setTextColor(ui::Color::whiteColor());
    title->setText(kHistoryTitle);
    header->addSubview(title);
    auto line = ui::View::create(ui::Rect(0, kHistoryHeaderHeight - 1, width, 1));
    line->setBackgroundColor(ui::Color::whiteColor());
    header->addSubview(line);
    return header;
}

void NewSearchViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The row stays selected, its arrow lit, under the detail it opens.
    const base::Value row = dataArray_.at(static_cast<std::size_t>(ip.row));
    rememberPicked(row);
    contentF_->setText(bus_look::shownText(row.get(nameKey())));
    openDetail(row);
}

// Adds the row only while there is room: once the history holds kHistoryLimit entries, new picks
// are not stored and the old ones stay. A store that cannot be read is left alone, and a row whose
// id is already saved is not added twice or moved.
void NewSearchViewController::rememberPicked(const base::Value& row) {
    auto store = historyStore();
    const auto entries = store->queryuserHistoryMessage();
    if (!entries || entries->size() >= kHistoryLimit) return;
    const char* objectKey = isRouteSeach_ ? "routeDic" : "stationDic";
    const std::string id = rowText(row, idKey());
    for (const base::Value& entry : *entries) {
        if (rowText(entry.get(objectKey), idKey()) == id) return;
    }
    store->cacheDeptmentList(row);
}

// Without a navigation controller nothing opens. A line is opened by screen name with its LID
// alone, while a station screen gets its SID and, when the row is a dictionary, the whole record
// as well.
void NewSearchViewController::openDetail(const base::Value& row) {
    auto navigation = navigationController();
    if (!navigation) return;
    if (isRouteSeach_) {
        navigation->pushViewController(
            ScreenTable::makeScreen("NewRouteDetailViewController", {{"routeGuid", rowText(row, "LID")}}),
            ui::Animated::Yes);
        return;
    }
    auto detail = NewStationDeatilViewConteoller::create();
    detail->setNoteGuid(rowText(row, "SID"));
    if (const base::Dictionary* record = row.asDictionary()) detail->setStationDic(*record);
    navigation->pushViewController(detail, ui::Animated::Yes);
}
