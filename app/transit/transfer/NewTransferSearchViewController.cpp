/*
 * Runs a place search whose rows come from one list, POIList_: it starts as the stored history and
 * is replaced when a search finds places. Return in the keyword field sends the query through
 * poiSearch_; the answer comes back to onGetPoiResult, is turned into places and reloads the
 * table. A row tap or cancel writes one side of the shared PublicBusSearchRecord and then pops the
 * screen, with fromBool_ choosing the side as well as the texts. The search delegate is attached
 * only while the screen is appearing or shown, and the keyboard observer is added by the first
 * edit and dropped on leaving.
 */
#include "app/transit/transfer/NewTransferSearchViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/BusHistoryStores.h"
#include "app/transit/bus/BusNavigation.h"
#include "app/transit/map/POI.h"
#include "app/transit/map/PlaceSearchParts.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "platform/base/Format.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/Keyboard.h"

namespace {

const ui::Color kBarBlue = ui::Color::rgb255(88, 120, 201);

// The name is the key by which cellForRowAtIndexPath finds the label again in a reused cell, so it
// must match the string looked up there.
std::shared_ptr<ui::Label> placeLabel(const char* name, const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setTextColor(ui::Color::whiteColor());
    return label;
}

// The layout fills the 70 points of kRowHeight: name at 0 to 25, address at 25 to 65 for its two
// lines, separator at 69 to 70. A change to the row height has to move these frames too.
std::shared_ptr<ui::TableViewCell> makePlaceCell() {
    const double width = kit::screenWidth();
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default,
                                          NewTransferSearchViewController::kCellIdentifier);
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->addSubview(placeLabel("nameLabel", ui::Rect(10, 0, 280, 25)));
    auto address = placeLabel("addressLabel", ui::Rect(10, 25, width - 20, 40));
    address->setNumberOfLines(2);
    address->setFont(ui::Font::systemFontOfSize(15));
    cell->contentView()->addSubview(address);
    auto line = ui::ImageView::create(ui::Rect(10, 69, width - 20, 1));
    line->setImage(ui::Image::imageNamed("Bus_searchCellLine.png"));
    cell->contentView()->addSubview(line);
    return cell;
}

}  // namespace

std::shared_ptr<NewTransferSearchViewController> NewTransferSearchViewController::init() {
    // Plain new is used because the constructor is protected, which std::make_shared could not
    // reach. The object must be owned by a shared_ptr, since the build steps call sharedFromThis.
    return std::shared_ptr<NewTransferSearchViewController>(new NewTransferSearchViewController());
}

std::shared_ptr<NewTransferSearchViewController> NewTransferSearchViewController::create() { return init(); }

NewTransferSearchViewController::~NewTransferSearchViewController() = default;

void NewTransferSearchViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    initNav();
    view()->setBackgroundColor(ui::Color::clearColor());
    addressCach_ = std::make_unique<TransferAddressDataCache>();
    // A store that cannot be read shows no history.
    if (auto history = addressCach_->DeptmentList()) POIList_ = std::move(*history);
    // The header is built before the table because viewForHeaderInSection hands out headerView_,
    // and the table may ask for it as soon as it lays out. POIList_ is filled earlier still, so
    // the first layout already has the history rows.
    bulidHearderView();
    buildTable();
    // Must exist by the end of loading: viewWillAppear sets its delegate without a null check.
    poiSearch_ = sdk::PoiSearch::create();
    // A view loaded again (after a memory warning) opens the keyboard again.
    keyboardOpened_ = false;
}

void NewTransferSearchViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    // The keyboard comes up once for each load of the view, as soon as the
    // field is on screen; a return from a later screen leaves it as the user
    // left it.
    if (keyboardOpened_) return;
    keyboardOpened_ = true;
    // The field lives in the list's header, which the list places as it
    // lays out.
    searchTableView_->layoutIfNeeded();
    contentField_->becomeFirstResponder();
}

void NewTransferSearchViewController::initNav() {
    // The title is read from fromBool_ once, at load, as is the placeholder. Changing the flag
    // later would leave these texts as they are, yet switch the side that a tap or cancel writes.
    titleLabel_->setText(fromBool_ ? "始发地查询" : "目的地查询");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setBackgroundColor(kBarBlue);
    leftButton_->setHidden(false);
    leftButton_->setTag(1);
    // Any foreground image is taken off for both states, so that only the two background pictures
    // draw.
    leftButton_->setImage(nullptr, ui::ControlState::Normal);
    leftButton_->setImage(nullptr, ui::ControlState::Highlighted);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Bus_LeftCancelBtn.png"), ui::ControlState::Normal);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Bus_LeftCancelBtnOn.png"), ui::ControlState::Highlighted);
}

void NewTransferSearchViewController::bulidHearderView() {
    const double width = kit::screenWidth();
    auto self = sharedFromThis<NewTransferSearchViewController>();
    headerView_ = ui::View::create(ui::Rect(0, 0, width, kHeaderHeight));
    headerView_->setName("headerView");
    headerView_->setBackgroundColor(ui::Color::blackColor());
    auto card = ui::ImageView::create(ui::Rect(15, 15, width - 30, 45));
    card->setName("searchCard");
    card->setImage(ui::Image::imageNamed("Bus_CellBackG.png"));
    // Image views ignore touches by default, and the keyword field and clear button are children
    // of this one; without this neither could be tapped.
    card->setUserInteractionEnabled(true);
    auto glass = ui::ImageView::create(ui::Rect(10, 15, 16, 15));
    glass->setImage(ui::Image::imageNamed("Bus_searchLog.png"));
    card->addSubview(glass);

    contentField_ = ui::TextField::create(ui::Rect(36, 0, 208, 45));
    contentField_->setName("contentField");
    contentField_->setTextColor(ui::Color::blackColor());
    contentField_->setBackgroundColor(ui::Color::clearColor());
    contentField_->setFont(ui::Font::boldSystemFontOfSize(16));
    contentField_->setTextAlignment(ui::TextAlignment::Left);
    contentField_->setReturnKeyType(ui::ReturnKeyType::Search);
    contentField_->setPlaceholder(fromBool_ ? "输入始发地" : "输入目的地");
    contentField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    card->addSubview(contentField_);

    // The x is in the card's coordinates, so the button ends flush with the card's right edge. At
    // a width of 320 the card is 290 wide, the button spans 260 to 290 and the field ends at 244.
    auto clear = ui::Button::create(ui::Rect(width - 60, 7, 30, 30));
    clear->setName("clearButton");
    clear->setTag(kClearTag);
    clear->setImage(ui::Image::imageNamed("Bus_searchDelete.png"), ui::ControlState::Normal);
    clear->addTarget(self, &NewTransferSearchViewController::clearKeyword, ui::ControlEvent::TouchUpInside);
    card->addSubview(clear);
    headerView_->addSubview(card);
}

void NewTransferSearchViewController::buildTable() {
    // The list starts below the bar and takes the rest of the view. textFieldShouldBeginEditing
    // computes its height from the same sum, so the two must change together.
    const double top = ios7Hight_ + kit::kBarHeight;
    auto self = sharedFromThis<NewTransferSearchViewController>();
    searchTableView_ = ui::TableView::create(
        ui::Rect(0, top, kit::screenWidth(), view()->bounds().size.height - top), ui::TableViewStyle::Plain);
    searchTableView_->setName("searchTableView");
    searchTableView_->setSeparatorColor(ui::Color::clearColor());
    searchTableView_->setShowsVerticalScrollIndicator(false);
    searchTableView_->setShowsHorizontalScrollIndicator(false);
    searchTableView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.8));
    searchTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    searchTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(searchTableView_);
}

void NewTransferSearchViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    poiSearch_->setDelegate(std::weak_ptr<sdk::PoiSearchDelegate>(sharedFromThis<NewTransferSearchViewController>()));
}

void NewTransferSearchViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    // Detached while the screen is away, so a late answer neither changes the rows nor raises an
    // alert over another screen; viewWillAppear attaches it again.
    poiSearch_->setDelegate({});
    fnd::NotificationCenter::defaultCenter().removeObserver(
        std::weak_ptr<void>(sharedFromThis<NewTransferSearchViewController>()));
    // Reset along with the removal, so that the next edit after a return registers the observer
    // again.
    observingKeyboard_ = false;
}

void NewTransferSearchViewController::clearKeyword() { contentField_->setText(""); }

// ---- the keyword ----

bool NewTransferSearchViewController::textFieldShouldBeginEditing(ui::TextField&) {
    auto self = sharedFromThis<NewTransferSearchViewController>();
    // Editing can begin many times in one visit; the flag keeps it to one registration, so that
    // each notice is handled once.
    if (!observingKeyboard_) {
        observingKeyboard_ = true;
        fnd::NotificationCenter::defaultCenter().addObserver(self, &NewTransferSearchViewController::keyboardDidShow,
                                                             ui::kKeyboardDidShowNotification);
    }
    // The keyboard's size is the one it had when it last showed: zero the
    // first time, so the list keeps its full height then.
    place_search::animateListHeight(searchTableView_, view()->bounds().size.height - (ios7Hight_ + kit::kBarHeight) -
                                                          keyboardSizeShow_.height);
    return true;
}

void NewTransferSearchViewController::keyboardDidShow(const fnd::Notification& notification) {
    // Only stored here; the list takes it into account when editing next begins. With a view 568
    // high, a top of 64 and a stored height of 216, that edit gives the list 568 - 64 - 216 = 288.
    keyboardSizeShow_ = place_search::keyboardBeginSize(notification);
}

bool NewTransferSearchViewController::textFieldShouldReturn(ui::TextField& field) {
    requestSearchByAddress(field.text());
    field.resignFirstResponder();
    return true;
}

void NewTransferSearchViewController::requestSearchByAddress(const std::string& keyword) {
    poiSearch_->poiSearchInCity(place_search::inServiceCity(keyword));
}

void NewTransferSearchViewController::onGetPoiResult(sdk::PoiSearch&, const sdk::PoiResult& result,
                                                     sdk::SearchErrorCode error) {
    // A failed search ends silently and the rows stay. The alert is reached only by an answer that
    // has no error but holds no places.
    if (error != sdk::SearchErrorCode::NoError) return;
    responseForSearchPOI(PlaceHistoryStore::placesOf(result));
}

void NewTransferSearchViewController::responseForSearchPOI(std::vector<std::shared_ptr<POI>> places) {
    if (places.empty()) {
        ui::AlertView::create(std::string(fromBool_ ? "未找到任何指定起始地址" : "未找到任何指定目的地址"), std::nullopt, {},
                              "确定", {})
            ->show();
        return;
    }
    // Replaced before the reload, which reads its row count and cells from this list. The history
    // rows do not come back until the view loads again.
    POIList_ = std::move(places);
    searchTableView_->reloadData();
}

// ---- the rows ----

long NewTransferSearchViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(POIList_.size());
}

ui::TableViewCellPtr NewTransferSearchViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = makePlaceCell();
    const auto& place = POIList_[static_cast<std::size_t>(ip.row)];
    // Both labels are written on every pass, with a fallback when the place lacks a value, so a
    // reused cell never keeps the text of its former row.
    if (auto* name = place_search::cellLabel(*cell, "nameLabel")) name->setText(place->name.value_or(""));
    if (auto* address = place_search::cellLabel(*cell, "addressLabel")) {
        address->setText(base::format("地址：%@", place->address ? *place->address : std::string(POI::kUnknownDistrict)));
    }
    return cell;
}

void NewTransferSearchViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const auto place = POIList_[static_cast<std::size_t>(ip.row)];
    // The choice leaves this screen through the shared record, so it is written before the pop,
    // ready for the screen beneath. With fromBool_ true only startSearchA changes and endSearchA
    // keeps its place.
    auto& record = PublicBusSearchRecord::getInstance();
    (fromBool_ ? record.startSearchA : record.endSearchA) = place;
    rememberPlace(place);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void NewTransferSearchViewController::rememberPlace(const std::shared_ptr<POI>& place) {
    // Uses a store object of its own, not addressCach_, which lets the method be static. POIList_
    // is not touched, so the rows on screen stay the same.
    TransferAddressDataCache().rememberPlace(place);
}

// ---- leaving ----

void NewTransferSearchViewController::leftButtonPressed(ui::Button&) {
    // Cancel also drops a place chosen for this side on an earlier visit, while the other side is
    // kept.
    auto& record = PublicBusSearchRecord::getInstance();
    (fromBool_ ? record.startSearchA : record.endSearchA).reset();
    if (auto navigation = navigationController()) {
        bus_navigation::addRipple(*navigation);
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    }
}
