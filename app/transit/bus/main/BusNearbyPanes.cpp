/*
 * Lists nearby and favourite bus lines or stops; a common base class does the work, and two small
 * subclasses supply titles, reply keys, cell contents and delegate calls. Replies are kept in
 * nearArray_ and saveArray_, while myArray_ holds a copy of the one the selected tab shows and is
 * what the table reads. List requests go through startBusRequest and end in a finish method that
 * stores the rows, redraws only if its tab is still selected, and ends the pull-down header's
 * loading. Removing a favourite is a separate path that touches the list only after the server
 * agrees.
 */
#include "app/transit/bus/main/BusNearbyPanes.h"

#include "app/account/record/InforResource.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/bus/detail/BusRouteCell.h"
#include "app/transit/bus/service/NewBusQuestData.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Perform.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/image/Image.h"

namespace {

// Two tabs of 146 fill the 292-point bar. The underline is 95 wide, so starting at 25 it sits
// nearly centred under the first tab, and 146 + 25 = 171 puts it equally under the second.
constexpr double kTabWidth = 146;
constexpr double kNearUnderlineX = 25;
constexpr double kSaveUnderlineX = 171;

// Null becomes empty text, so ids and distances can be passed on and compared as plain strings.
std::string paneText(const base::Value& row, const char* key) {
    const base::Value& value = row.get(key);
    return value.isNull() ? std::string() : value.description();
}

// A list reply as its completions take it: its dictionary, or none.
std::optional<base::Dictionary> replyDictionary(const std::optional<base::Value>& reply) {
    // A missing reply and one that is not a dictionary both come out as none, which leaves the
    // finish methods a single case to test. The dictionary is copied, so the result does not point
    // into the reply.
    const base::Dictionary* dictionary = reply ? reply->asDictionary() : nullptr;
    return dictionary ? std::optional<base::Dictionary>(*dictionary) : std::nullopt;
}

// For rows without an estimate: favourites on both panes, and nearby stops.
void hideEstimate(BusRouteCell& cell) {
    cell.LableL()->setHidden(true);
    cell.numberStationL()->setHidden(true);
}

}  // namespace

BusNearbyPane::BusNearbyPane(const ui::Rect& frame, Texts texts) : ui::View(frame), texts_(texts) {}

void BusNearbyPane::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(bus_look::kScreenGrey);
    buildSearchBox();
    buildTabs();
    buildList();
    // Added after the search box, tabs and list so that it lies above them.
    publicProgress_ = sdk::ProgressHUD::create(bounds());
    addSubview(publicProgress_);
    // Without location permission no nearby request is sent and no progress is shown. Otherwise
    // finishNearby hides the progress again, whether or not the request succeeded.
    if (busLocationAllowed()) {
        publicProgress_->show(ui::Animated::Yes);
        askForNearby();
    }
}

void BusNearbyPane::buildSearchBox() {
    auto self = sharedFromThis<BusNearbyPane>();
    auto box = ui::ImageView::create(ui::Rect(15, 15, 226, 46));
    box->setName("searchBox");
    // Image views ignore touches by default, and so do the views inside them; without this the
    // search field would be dead. The tab bar below needs the same.
    box->setUserInteractionEnabled(true);
    box->setImage(ui::Image::imageNamed("Bus_searchOne.png"));
    auto icon = ui::ImageView::create(ui::Rect(10, 15, 16, 15));
    icon->setImage(ui::Image::imageNamed("Bus_searchLog.png"));
    box->addSubview(icon);
    searchField_ = ui::TextField::create(ui::Rect(30, 0, 180, 46));
    searchField_->setName("searchField");
    searchField_->setPlaceholder("输入线路名称");
    searchField_->setFont(ui::Font::systemFontOfSize(16));
    searchField_->setTextColor(ui::Color::blackColor());
    searchField_->setBackgroundColor(ui::Color::clearColor());
    searchField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    box->addSubview(searchField_);
    addSubview(box);

    searchButton_ = ui::Button::create(ui::Rect(246, 15, 62, 46));
    searchButton_->setName("searchButton");
    searchButton_->setBackgroundImage(ui::Image::imageNamed("Bus_searchBtn.png"), ui::ControlState::Normal);
    searchButton_->setBackgroundImage(ui::Image::imageNamed("Bus_searchBtnOn.png"), ui::ControlState::Highlighted);
    searchButton_->addTarget(self, &BusNearbyPane::ClickSearch, ui::ControlEvent::TouchUpInside);
    addSubview(searchButton_);
}

void BusNearbyPane::buildTabs() {
    auto self = sharedFromThis<BusNearbyPane>();
    topBack_ = ui::ImageView::create(ui::Rect(15, 90, 292, 46));
    topBack_->setName("topBack");
    topBack_->setUserInteractionEnabled(true);
    topBack_->setImage(ui::Image::imageNamed("Bus_RouteTopView.png"));
    // Takes its locals by reference, so it must not outlive this method. Titles come from texts_,
    // which is how one layout serves both panes.
    auto makeTab = [&](double x, long tag, const char* title) {
        auto tab = ui::Button::create(ui::Rect(x, 0, kTabWidth, 42));
        tab->setTag(tag);
        tab->setTitle(title, ui::ControlState::Normal);
        tab->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
        tab->setTitleColor(bus_look::kOrange, ui::ControlState::Selected);
        tab->addTarget(self, &BusNearbyPane::selectContent, ui::ControlEvent::TouchUpInside);
        topBack_->addSubview(tab);
        return tab;
    };
    nearButton_ = makeTab(0, kNearTag, texts_.nearTitle);
    nearButton_->setName("nearButton");
    // The starting tab has to agree with the underline's first position and with the nearby
    // request made in didCreate.
    nearButton_->setSelected(true);
    saveButton_ = makeTab(kTabWidth, kSaveTag, texts_.saveTitle);
    saveButton_->setName("saveButton");
    selectLine_ = ui::ImageView::create(ui::Rect(kNearUnderlineX, 42, 95, 4));
    selectLine_->setName("selectLine");
    selectLine_->setImage(ui::Image::imageNamed("Bus_selectLine.png"));
    topBack_->addSubview(selectLine_);
    addSubview(topBack_);
}

void BusNearbyPane::buildList() {
    auto self = sharedFromThis<BusNearbyPane>();
    listTable_ = ui::TableView::create(ui::Rect(15, kListTop, BusRouteCell::kWidth, bounds().size.height - kListTop),
                                       ui::TableViewStyle::Plain);
    listTable_->setName("listTable");
    listTable_->setBackgroundColor(ui::Color::clearColor());
    listTable_->setSeparatorColor(ui::Color::clearColor());
    listTable_->setShowsVerticalScrollIndicator(false);
    listTable_->setShowsHorizontalScrollIndicator(false);
    listTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    listTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    const auto size = listTable_->bounds().size;
    // Sits directly above the content, so it shows only when the list is pulled down: for a list
    // 300 high its frame starts at -300 and ends at 0.
    refreshHeaderView_ = GlimRefreshTableHeaderView::create(ui::Rect(0, -size.height, size.width, size.height),
                                                            glim_position::kHeader);
    refreshHeaderView_->setDelegate(std::weak_ptr<GlimRefreshTableHeaderDelegate>(self));
    listTable_->addSubview(refreshHeaderView_);
    refreshHeaderView_->refreshLastUpdatedDate();
    addSubview(listTable_);
}

// ---- requests ----

void BusNearbyPane::requestNearby(BusPosition position) {
    // The position is moved into the request, so it stays as it was when asked. The completion
    // receives the pane as an argument instead of capturing it, so the lambda holds no reference
    // of its own.
    startBusRequest<BusNearbyPane>(
        sharedFromThis<BusNearbyPane>(),
        [position = std::move(position)](NewBusQuestData& client) {
            return client.getBUsNearStationOrRoute(position.lat, position.lng);
        },
        [](BusNearbyPane& self, const std::optional<base::Value>& reply) { self.nearbyArrived(replyDictionary(reply)); });
}

// Takes the user id by value because the request lambda keeps it; both callers check that it isn't
// empty.
void BusNearbyPane::requestSaveDoneData(std::string userId) {
    startBusRequest<BusNearbyPane>(
        sharedFromThis<BusNearbyPane>(),
        [userId = std::move(userId)](NewBusQuestData& client) { return client.getBusSaveStationORRouteList(userId); },
        [](BusNearbyPane& self, const std::optional<base::Value>& reply) {
            self.finishSaveDoneData(replyDictionary(reply));
        });
}

// Expects the rows under "data" and then the pane's own key: the line pane reads data.line, the
// station pane data.station. If either level is missing the result is an empty list, so a
// successful reply without rows clears the tab.
base::Array BusNearbyPane::rowsOfReply(const base::Dictionary& reply) const {
    const base::Value* data = reply.find("data");
    const base::Array* rows = data ? data->findArray(texts_.replyKey) : nullptr;
    return rows ? *rows : base::Array();
}

// The array and the table must change together, since the table takes its section count and its
// cells from myArray_.
void BusNearbyPane::showRows(const base::Array& rows) {
    myArray_ = rows;
    listTable_->reloadData();
}

void BusNearbyPane::finishNearby(const std::optional<base::Dictionary>& reply) {
    publicProgress_->hide(ui::Animated::Yes);
    // A failed reply leaves the old rows in place; only the progress and the header's loading end.
    if (reply && busReplySucceeded(*reply)) {
        nearArray_ = rowsOfReply(*reply);
        // The user may have switched tabs while the request ran. The rows are kept either way and
        // selectContent shows them later.
        if (!favouritesSelected()) showRows(nearArray_);
    }
    doneLoadingTableViewData();
}

void BusNearbyPane::finishSaveDoneData(const std::optional<base::Dictionary>& reply) {
    // Comes before the early return, so the header stops loading after a failure too.
    doneLoadingTableViewData();
    if (!reply || !busReplySucceeded(*reply)) return;
    saveArray_ = rowsOfReply(*reply);
    if (favouritesSelected()) showRows(saveArray_);
}

// Every pull has to end here, even one that sends no request, or the flag and the header would
// stay in their loading state.
void BusNearbyPane::doneLoadingTableViewData() {
    reloading_ = false;
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*listTable_);
}

// ---- tabs and search ----

void BusNearbyPane::selectContent(ui::Button& tab) {
    // Any tag other than kSaveTag counts as the nearby tab.
    const bool favourites = tab.tag() == kSaveTag;
    nearButton_->setSelected(!favourites);
    saveButton_->setSelected(favourites);
    auto frame = selectLine_->frame();
    frame.origin.x = favourites ? kSaveUnderlineX : kNearUnderlineX;
    selectLine_->setFrame(frame);
    if (!favourites) {
        showRows(nearArray_);
        return;
    }
    // The favourites tab never shows the nearby rows, even before its
    // first reply: a swipe there would toggle a nearby line.
    showRows(saveArray_);
    // Favourites already held are shown without asking again; a pull-down fetches them anew. An
    // empty user id sends nothing and leaves the list empty.
    if (!saveArray_.empty()) return;
    const std::string uid = InforResource::signedInUserId();
    if (!uid.empty()) requestSaveDoneData(uid);
}

// The button searches for the text standing in the field, while a tap on the field itself asks
// with an empty query.
void BusNearbyPane::ClickSearch() { askToSearch(searchField_->text()); }

bool BusNearbyPane::textFieldShouldBeginEditing(ui::TextField&) {
    askToSearch("");
    // Refusing the edit keeps the keyboard away: the field acts as a button, and typing happens on
    // the search screen the delegate opens.
    return false;
}

// ---- the list ----

long BusNearbyPane::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(myArray_.size()); }

ui::TableViewCellPtr BusNearbyPane::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = BusRouteCell::dequeue(table);
    // Each record is a section of its own, so ip.section is the index into myArray_, here and in
    // the tap and delete handlers.
    const base::Value& row = myArray_[static_cast<std::size_t>(ip.section)];
    if (favouritesSelected()) {
        fillFavouriteRow(*cell, row);
        hideEstimate(*cell);
    } else {
        fillNearbyRow(*cell, row);
    }
    return cell;
}

void BusNearbyPane::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (deselectsTappedRow()) table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // Copied rather than referenced, so the row stays valid if myArray_ is replaced while the
    // delegate acts on it.
    const base::Value row = myArray_[static_cast<std::size_t>(ip.section)];
    // The id's key depends on the tab: a favourite is opened by its "Gid", a nearby line by "LID"
    // and a nearby stop by "SID".
    openRow(paneText(row, favouritesSelected() ? "Gid" : texts_.nearIdKey), row);
}

bool BusNearbyPane::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return favouritesSelected(); }

// Sends the removal but leaves the row where it is; finishRemoval takes it out once the server has
// confirmed.
void BusNearbyPane::commitEditingStyle(ui::TableView&, ui::CellEditingStyle style, const ui::IndexPath& ip) {
    if (style != ui::CellEditingStyle::Delete || !favouritesSelected()) return;
    // The id is carried through the request instead of the index, because the rows may have
    // changed by the time the reply arrives.
    const std::string id = paneText(myArray_[static_cast<std::size_t>(ip.section)], "Gid");
    // Compares the characters, not the pointers. The reply key doubles as the sign of which pane
    // this is.
    const bool lines = std::string_view(texts_.replyKey) == "line";
    // The toggle runs as a task of the default global queue; its reply comes
    // back on the main queue (dropped when the pane has gone). The user is
    // read here: the account record is kept on the main thread.
    std::weak_ptr<BusNearbyPane> pane = sharedFromThis<BusNearbyPane>();
    rt::DispatchQueue::global()->async([pane, lines, uid = InforResource::signedInUserId(), id] {
        NewBusQuestData client;
        auto reply = lines ? client.getBusSaveORCancelRoute(uid, id) : client.getBusSaveORCancelStation(uid, id);
        rt::DispatchQueue::main()->async(base::guard(pane, [id, reply = std::move(reply)](BusNearbyPane& self) {
            self.finishRemoval(id, reply);
        }));
    });
}

void BusNearbyPane::finishRemoval(const std::string& id, const std::optional<base::Value>& reply) {
    // On failure the favourite simply stays in the list.
    if (!busReplySucceeded(reply)) return;
    rt::performAfterDelay(
        sharedFromThis<BusNearbyPane>(), "removeFavourite", [id](BusNearbyPane& self) { self.removeFavourite(id); },
        kRemoveDelay);
}

void BusNearbyPane::removeFavourite(const std::string& id) {
    // Erases by id, so an id already gone does no harm and repeated ones all go: removing 4 from
    // 4, 9, 4 leaves 9.
    std::erase_if(saveArray_, [&id](const base::Value& row) { return paneText(row, "Gid") == id; });
    // saveArray_ is corrected on either tab, but the table is redrawn only when it shows the
    // favourites.
    if (favouritesSelected()) showRows(saveArray_);
}

// ---- the pull-down header ----

void BusNearbyPane::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // As the table's delegate this pane gets its scroll events, and hands them on so that the
    // header can follow the pull.
    refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
}

void BusNearbyPane::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

// For pulls that can't lead to a request: location not allowed on the nearby tab, or no user id on
// the favourites tab.
void BusNearbyPane::endLoadingSoon() {
    // The header enters its loading state after this trigger returns.
    rt::DispatchQueue::main()->async(
        base::guard(std::weak_ptr<BusNearbyPane>(sharedFromThis<BusNearbyPane>()),
                    [](BusNearbyPane& self) { self.doneLoadingTableViewData(); }));
}

void BusNearbyPane::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) {
    if (!favouritesSelected()) {
        if (!busLocationAllowed()) {
            endLoadingSoon();
            return;
        }
        // Set before asking, so the reply's doneLoadingTableViewData is what clears it again.
        reloading_ = true;
        if (showsHudOnPull()) publicProgress_->show(ui::Animated::Yes);
        askForNearby();
        return;
    }
    const std::string uid = InforResource::signedInUserId();
    if (uid.empty()) {
        endLoadingSoon();
        return;
    }
    reloading_ = true;
    requestSaveDoneData(uid);
}

base::Date BusNearbyPane::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) {
    return rt::now();
}

// ---- the line pane ----

NewRouteSearchView::NewRouteSearchView(const ui::Rect& frame)
    : BusNearbyPane(frame, Texts{"附近线路", "收藏线路", "line", "LID"}) {}

std::shared_ptr<NewRouteSearchView> NewRouteSearchView::initWithFrame(const ui::Rect& frame) {
    // The constructor's texts make this the line pane: "line" picks the rows from a reply and
    // "LID" the id of a nearby row.
    return adopt(new NewRouteSearchView(frame));
}

std::shared_ptr<NewRouteSearchView> NewRouteSearchView::create(const ui::Rect& frame) { return initWithFrame(frame); }

// Uses the stored position or the default one, so the request never waits for a new fix.
void NewRouteSearchView::requestFastDoneData() { requestNearby(BusPosition::storedOrDefault()); }

void NewRouteSearchView::finishFastDoneData(const std::optional<base::Dictionary>& reply) { finishNearby(reply); }

void NewRouteSearchView::askToSearch(const std::string& query) {
    // The delegate is held weakly; if the owner has gone, the search is dropped.
    if (auto owner = delegate_.lock()) owner->RouteSearchView(query);
}

// The line detail needs only the id, so the row is left unused, unlike in the station pane.
void NewRouteSearchView::openRow(const std::string& id, const base::Value&) {
    if (auto owner = delegate_.lock()) owner->pushDetailRouteView(id);
}

void NewRouteSearchView::fillNearbyRow(BusRouteCell& cell, const base::Value& row) {
    BusRouteCell::showSizedLabel(*cell.routeL(), bus_look::shownText(row.get("LName")), 10, 10, 20);
    BusRouteCell::showSizedLabel(*cell.directionL(), bus_look::shownText(row.get("vicinity_station_info")), 10, 40, 20);
    cell.showDistance(paneText(row, "Distince"));
}

// Shows the line's direction where a nearby row shows its vicinity text. The caller hides the
// estimate afterwards.
void NewRouteSearchView::fillFavouriteRow(BusRouteCell& cell, const base::Value& row) {
    BusRouteCell::showSizedLabel(*cell.routeL(), bus_look::shownText(row.get("LName")), 10, 10, 20);
    BusRouteCell::showSizedLabel(*cell.directionL(), bus_look::shownText(row.get("LDirection")), 10, 40, 20);
}

// ---- the station pane ----

NewStationSearchView::NewStationSearchView(const ui::Rect& frame)
    : BusNearbyPane(frame, Texts{"附近站点", "收藏站点", "station", "SID"}) {}

std::shared_ptr<NewStationSearchView> NewStationSearchView::initWithFrame(const ui::Rect& frame) {
    return adopt(new NewStationSearchView(frame));
}

std::shared_ptr<NewStationSearchView> NewStationSearchView::create(const ui::Rect& frame) { return initWithFrame(frame); }

void NewStationSearchView::requestStationDoneData() { requestNearby(BusPosition::storedOrDefault()); }

void NewStationSearchView::finishStationDoneData(const std::optional<base::Dictionary>& reply) { finishNearby(reply); }

void NewStationSearchView::askToSearch(const std::string& query) {
    if (auto owner = delegate_.lock()) owner->StationSearchView(query);
}

void NewStationSearchView::openRow(const std::string& id, const base::Value& row) {
    const base::Dictionary* record = row.asDictionary();
    // A row that is not a dictionary is passed on as an empty one, so the id still opens the stop.
    if (auto owner = delegate_.lock()) owner->pushDetailStationView(id, record ? *record : base::Dictionary());
}

void NewStationSearchView::fillNearbyRow(BusRouteCell& cell, const base::Value& row) {
    BusRouteCell::showSizedLabel(*cell.routeL(), bus_look::shownText(row.get("SName")), 10, 10, 30);
    // Starts 20 points after the name's right edge, so the name must be sized first: a name ending
    // at 90 puts this label at 110.
    BusRouteCell::showSizedLabel(*cell.toAddressL(), bus_look::shownText(row.get("sname_info")), cell.routeL()->frame().maxX() + 20,
                                 10, 30);
    BusRouteCell::showSizedLabel(*cell.directionL(), bus_look::shownText(row.get("lines_info")), 10, 40, 20);
    hideEstimate(cell);
}

void NewStationSearchView::fillFavouriteRow(BusRouteCell& cell, const base::Value& row) {
    BusRouteCell::showSizedLabel(*cell.routeL(), bus_look::shownText(row.get("SName")), 10, 10, 30);
    BusRouteCell::showSizedLabel(*cell.directionL(), bus_look::shownText(row.get("address")), 10, 40, 20);
}
