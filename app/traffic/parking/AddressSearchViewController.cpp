/*
 * Lets the user pick a destination, either from the stored history or from a place search, and
 * passes it on through the shared PublicBusSearchRecord. Both sources fill the same POIList_, and
 * the table methods read only that list, so a change to it needs a reloadData. Text from the field
 * goes to requestSearchByAddress; the answer comes back later through onGetPoiResult and
 * responseForSearchPOI. The search object reports here only between viewWillAppear and
 * viewWillDisappear. Leaving by a chosen place sets endSearchA, leaving by the back button clears
 * it, and in both cases this is done before the pop.
 */
#include "app/traffic/parking/AddressSearchViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/traffic/parking/ParkingAddressSearch.h"
#include "app/transit/map/POI.h"
#include "app/transit/map/PlaceSearchParts.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

// Two identifiers keep the reuse pools apart: a place cell carries named labels that the clearing
// row lacks, so neither kind may be handed out for the other.
constexpr const char* kPlaceCellIdentifier = "ParkingPlaceCell";
constexpr const char* kClearCellIdentifier = "ParkingClearCell";
constexpr double kRippleSeconds = 0.7;

std::shared_ptr<ui::Label> parkingPlaceLabel(const char* name, const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    return label;
}

// Builds the fixed parts of a place row; cellForRowAtIndexPath fills in the texts, finding the
// labels by the names given here. The parts add up to kRowHeight: the name takes 0 to 25, the
// two-line address 25 to 65, and the line sits at 69 with height 1, ending at 70. A change of row
// height has to move the line too.
std::shared_ptr<ui::TableViewCell> makeParkingPlaceCell() {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kPlaceCellIdentifier);
    cell->setBackgroundColor(ui::Color::clearColor());
    auto icon = ui::ImageView::create(ui::Rect(10, 28, 9, 13));
    icon->setImage(ui::Image::imageNamed("norvekt_cell_log.png"));
    cell->contentView()->addSubview(icon);
    auto name = parkingPlaceLabel("nameLabel", ui::Rect(30, 0, 280, 25));
    name->setTextColor(ui::Color::blackColor());
    cell->contentView()->addSubview(name);
    auto address = parkingPlaceLabel("addressLabel", ui::Rect(30, 25, 300, 40));
    address->setTextColor(ui::Color::grayColor());
    address->setFont(ui::Font::systemFontOfSize(15));
    address->setNumberOfLines(2);
    cell->contentView()->addSubview(address);
    auto line = ui::ImageView::create(ui::Rect(0, 69, 330, 1));
    line->setImage(ui::Image::imageNamed("Public-segmentationLine.png"));
    cell->contentView()->addSubview(line);
    return cell;
}

}  // namespace

std::shared_ptr<AddressSearchViewController> AddressSearchViewController::create() {
    return std::shared_ptr<AddressSearchViewController>(new AddressSearchViewController());
}

// Defined here and not in the header, where ParkingAddressSearch is only declared: the unique_ptr
// needs the complete type to delete it.
AddressSearchViewController::~AddressSearchViewController() = default;

// The order matters: the header view and POIList_ are ready before the table that shows them is
// built, and poisearch_ exists before viewWillAppear sets its delegate. All of these are made anew
// whenever the view loads again.
void AddressSearchViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    initNav();
    view()->setBackgroundColor(ui::Color::grey255(239));
    bulidHearderView();
    addressCach_ = std::make_unique<ParkingAddressSearch>();
    // The list starts as the history; one that cannot be read (or none
    // stored) shows as no rows, also when the view loads again after a
    // search.
    POIList_ = addressCach_->DeptmentList().value_or(std::vector<std::shared_ptr<POI>>());
    buildTable();
    poisearch_ = sdk::PoiSearch::create();
    // A view loaded again (after a memory warning) opens the keyboard again.
    keyboardOpened_ = false;
}

void AddressSearchViewController::initNav() {
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::blackColor());
    navBackView_->setBackgroundColor(ui::Color::grey255(248));
    leftButton_->setHidden(false);
    leftButton_->setTag(1);
    leftButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    leftButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
}

void AddressSearchViewController::bulidHearderView() {
    auto self = sharedFromThis<AddressSearchViewController>();
    headerView_ = ui::View::create(ui::Rect(0, 0, 320, kHeaderHeight));
    headerView_->setName("headerView");
    headerView_->setBackgroundColor(ui::Color::whiteColor());
    auto bar = ui::ImageView::create(ui::Rect(15, 5, 290, 25));
    bar->setName("searchBar");
    bar->setImage(ui::Image::imageNamed("Norvekt_searchBarBackground.png"));
    // The text field and the clear button sit inside this image view, so it has to accept touches
    // for them to be reached.
    bar->setUserInteractionEnabled(true);
    auto icon = ui::ImageView::create(ui::Rect(0, 0, 25, 25));
    icon->setImage(ui::Image::imageNamed("Norvekt_search_log.png"));
    bar->addSubview(icon);

    contentField_ = ui::TextField::create(ui::Rect(36, 0, 208, 25));
    contentField_->setName("contentField");
    contentField_->setBackgroundColor(ui::Color::clearColor());
    contentField_->setTextAlignment(ui::TextAlignment::Left);
    contentField_->setTextColor(ui::Color::blackColor());
    contentField_->setFont(ui::Font::systemFontOfSize(16));
    contentField_->setReturnKeyType(ui::ReturnKeyType::Done);
    contentField_->setPlaceholder("输入目的地,查询周边停车场");
    contentField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    bar->addSubview(contentField_);

    // Placed in the bar's own coordinates: the field ends at 36 + 208 = 244 and the button spans
    // 260 to 275, within the bar's width of 290.
    auto clear = ui::Button::create(ui::Rect(260, 7, 15, 15));
    clear->setName("cancelButton");
    clear->setTag(kClearTag);
    clear->setImage(ui::Image::imageNamed("Norvekt_cancelBtn.png"), ui::ControlState::Normal);
    clear->addTarget(self, &AddressSearchViewController::cancelBtnEvent, ui::ControlEvent::TouchUpInside);
    bar->addSubview(clear);
    headerView_->addSubview(bar);
}

// The list's height with no keyboard on screen. If the two heights taken off came to 64, a view
// 568 high would leave 504. Worked out on each call, so it follows the view's current bounds.
double AddressSearchViewController::fullTableHeight() {
    return view()->bounds().size.height - (ios7Hight_ + kit::kBarHeight);
}

void AddressSearchViewController::buildTable() {
    auto self = sharedFromThis<AddressSearchViewController>();
    searchTableView_ =
        ui::TableView::create(ui::Rect(0, ios7Hight_ + kit::kBarHeight, 320, fullTableHeight()), ui::TableViewStyle::Plain);
    searchTableView_->setName("searchTableView");
    searchTableView_->setBackgroundColor(ui::Color::clearColor());
    searchTableView_->setSeparatorColor(ui::Color::clearColor());
    searchTableView_->setShowsVerticalScrollIndicator(false);
    searchTableView_->setShowsHorizontalScrollIndicator(false);
    // Both are passed as weak pointers: the controller owns the table, and strong pointers back to
    // it would keep the two alive together.
    searchTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    searchTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(searchTableView_);
}

void AddressSearchViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // Set on each appearance because viewWillDisappear takes it away again.
    poisearch_->setDelegate(std::weak_ptr<sdk::PoiSearchDelegate>(sharedFromThis<AddressSearchViewController>()));
}

void AddressSearchViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    // The field takes the keyboard once for each load of the view, as soon
    // as it is on screen (it lives in the list's header, placed when the
    // list lays out).
    if (keyboardOpened_) return;
    keyboardOpened_ = true;
    searchTableView_->layoutIfNeeded();
    contentField_->becomeFirstResponder();
}

void AddressSearchViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
    // With no delegate, a search still running when the screen goes away cannot change the rows or
    // raise an alert behind the next screen.
    poisearch_->setDelegate({});
}

void AddressSearchViewController::cancelBtnEvent(ui::Button& sender) {
    if (sender.tag() == kClearTag) contentField_->setText("");
}

// ---- the keyboard ----

void AddressSearchViewController::registerForKeyboardNotifications() {
    // Called at each start of editing, so the flag keeps the observers from being added twice,
    // which would run each handler twice. It is not reset when the view loads again, as the
    // registration belongs to this object and not to its view.
    if (observingKeyboard_) return;
    observingKeyboard_ = true;
    auto self = sharedFromThis<AddressSearchViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(self, &AddressSearchViewController::keyboardWasShown, ui::kKeyboardDidShowNotification);
    center.addObserver(self, &AddressSearchViewController::keyboardWasHidden, ui::kKeyboardDidHideNotification);
}

void AddressSearchViewController::keyboardWasShown(const fnd::Notification& notification) {
    // Kept for the next start of editing, which comes before the keyboard's did-show notification
    // and so can only use the size from an earlier showing.
    keyboardSizeShow_ = place_search::keyboardBeginSize(notification);
}

void AddressSearchViewController::keyboardWasHidden(const fnd::Notification& notification) {
    keyboardSizeH_ = place_search::keyboardBeginSize(notification);
}

// ---- searching ----

bool AddressSearchViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field != contentField_.get()) return true;
    registerForKeyboardNotifications();
    // The keyboard's height is the one it had when it last showed: zero the
    // first time, so the list keeps its full height then.
    place_search::animateListHeight(searchTableView_, fullTableHeight() - keyboardSizeShow_.height);
    // Text left in the field over an empty list, for instance after the history was emptied, is
    // searched again at once. With rows on screen, the search waits for the return key.
    if (!field.text().empty() && POIList_.empty()) requestSearchByAddress(field.text());
    return true;
}

bool AddressSearchViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field != contentField_.get()) return true;
    field.resignFirstResponder();
    // Undoes the shrinking done when editing began, now that the field has given up the keyboard.
    place_search::animateListHeight(searchTableView_, fullTableHeight());
    requestSearchByAddress(field.text());
    return true;
}

// Only starts the search and returns; the rows stay as they are until onGetPoiResult is called.
void AddressSearchViewController::requestSearchByAddress(const std::string& text) {
    poisearch_->poiSearchInCity(place_search::inServiceCity(text));
}

void AddressSearchViewController::onGetPoiResult(sdk::PoiSearch&, const sdk::PoiResult& result,
                                                 sdk::SearchErrorCode error) {
    // A failed search ends here without a word: the old rows stay and no alert appears. The alert
    // for nothing found comes only from an answer without an error whose list of places is empty.
    if (error != sdk::SearchErrorCode::NoError) return;
    responseForSearchPOI(PlaceHistoryStore::placesOf(result));
}

void AddressSearchViewController::responseForSearchPOI(std::vector<std::shared_ptr<POI>> places) {
    if (places.empty()) {
        showAlertMessage(kNothingFound);
        return;
    }
    // Only the list on screen changes; the stored history gains a place when one is chosen, not
    // when it is found.
    POIList_ = std::move(places);
    searchTableView_->reloadData();
}

void AddressSearchViewController::showAlertMessage(const std::string& title) {
    ui::AlertView::create(title, std::nullopt, {}, "确定", {})->show();
}

// ---- the rows ----

long AddressSearchViewController::numberOfRowsInSection(ui::TableView&, long) {
    // The places, then the row that empties the history.
    return POIList_.empty() ? 0 : static_cast<long>(POIList_.size()) + 1;
}

ui::TableViewCellPtr AddressSearchViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (static_cast<std::size_t>(ip.row) >= POIList_.size()) {
        auto cell = table.dequeueReusableCellWithIdentifier(kClearCellIdentifier);
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kClearCellIdentifier);
            // The text is set only on creation, since every cell in this pool shows the same one.
            cell->textLabel()->setText(kClearHistoryText);
            cell->textLabel()->setTextColor(ui::Color::grayColor());
        }
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kPlaceCellIdentifier);
    if (!cell) cell = makeParkingPlaceCell();
    const auto& place = POIList_[static_cast<std::size_t>(ip.row)];
    // A reused cell still holds the texts of its former row, so both labels are set each time,
    // with a fallback when the place has no name or address.
    if (auto* name = place_search::cellLabel(*cell, "nameLabel")) name->setText(place->name.value_or(""));
    if (auto* address = place_search::cellLabel(*cell, "addressLabel")) {
        address->setText(base::format("地址：%@", place->address.value_or(POI::kUnknownDistrict)));
    }
    return cell;
}

void AddressSearchViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // The row after the places is the one that empties the history.
    const auto row = static_cast<std::size_t>(ip.row);
    // With three places, row 3 equals the size and clears; rows 0 to 2 index the list. The
    // clearing row must be caught first, as its number lies one past the last place.
    if (row == POIList_.size()) {
        clearHistory();
    } else {
        choosePlace(POIList_[row]);
    }
}

void AddressSearchViewController::clearHistory() {
    // The rows go and the table stays, so a place chosen later on this
    // visit is still remembered.
    addressCach_->deleteTableContent();
    // The clearing row also follows search results, so a tap there removes those from the screen
    // along with the stored history. The emptied list then reports zero rows, and the clearing row
    // goes too.
    POIList_.clear();
    searchTableView_->reloadData();
}

void AddressSearchViewController::choosePlace(const std::shared_ptr<POI>& place) {
    // The record is set before the pop, so that the screen coming back finds the new destination
    // there. It holds the same POI object as the list, which keeps the place alive after this
    // screen is gone.
    PublicBusSearchRecord::getInstance().endSearchA = place;
    addressCach_->rememberPlace(place);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// ---- leaving ----

void AddressSearchViewController::leftButtonPressed(ui::Button&) {
    // No destination: the finder falls back to the device's position.
    PublicBusSearchRecord::getInstance().endSearchA.reset();
    if (auto navigation = navigationController()) {
        // The transition is put on the navigation controller's view, not on this screen's own,
        // which leaves with the pop; it is added first so that it covers the change of screens.
        navigation->view()->layer().addAnimation(
            ui::LayerAnimation::transition("rippleEffect", ui::transition::kFromBottom, kRippleSeconds), "animation");
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    }
}
