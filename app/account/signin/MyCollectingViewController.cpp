/*
 * Shows a list fetched once on a background queue and manages which of its rows is slid open.
 * viewDidLoad() builds the table and queues the request; the reply comes back on the main thread,
 * fills dataNews_ and reloads the table. Rows report swipes, taps and delete presses here.
 * handleSwipe() and closeOpenRow() are a pair that change the open flag, the open row's path, the
 * list's scrolling and the extra pan recognizer together, so a change to one needs its counterpart
 * in the other.
 */
#include "app/account/signin/MyCollectingViewController.h"

#include <cmath>

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/CheckNetwork.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Top of the list, also taken off its height so that it ends at the view's lower edge: with bounds
// 568 high the list is 518 high.
constexpr double kListTop = 50;

// Gives "" for an item that is no dictionary and for a field without usable text, so callers need
// no checks of their own.
std::string itemText(const base::Value& item, const char* key) {
    const base::Dictionary* fields = item.asDictionary();
    if (fields == nullptr) return "";
    return account_reply::textOf(fields->find(key)).value_or("");
}

}  // namespace

std::shared_ptr<MyCollectingViewController> MyCollectingViewController::init() {
    return std::shared_ptr<MyCollectingViewController>(new MyCollectingViewController());
}

void MyCollectingViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    auto self = sharedFromThis<MyCollectingViewController>();
    const double width = kit::screenWidth();
    const ui::Rect bounds = view()->bounds();
    view()->setBackgroundColor(ui::Color::whiteColor());

    mainTableView_ = ui::TableView::create(ui::Rect(0, kListTop, width, bounds.maxY() - kListTop));
    mainTableView_->setName("mainTableView");
    mainTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    mainTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    mainTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(mainTableView_);

    // Added after the table, so the bar lies above it where the two meet.
    auto back = account_frame::buildExtendedTitleBar(*view(), kTitle);
    back->addTarget(self, &MyCollectingViewController::back, ui::ControlEvent::TouchUpInside);

    // Leaves before progress_ and operationQueue_ exist, so both stay null on this path.
    // listAnswered() may use progress_ unchecked because only the request queued below leads to
    // it.
    if (!CheckNetwork::isExistenceNetwork()) {
        account_frame::showNoNetworkImage(*view());
        return;
    }
    progress_ = ProgressPanel::initWithDiscloseView(view());
    progress_->setLabelText(kit::kLoadingText);
    view()->addSubview(progress_);
    progress_->show(ui::Animated::Yes);
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);
    // The user is read here, on the main thread, and only the id is copied into the block. Without
    // a user the id sent is empty.
    auto user = InforResource::getPersonalInfo();
    // The request holds up the queue's thread, not the main one. The block keeps only a weak
    // pointer, so a slow request doesn't keep a closed screen alive, and the views are touched
    // only after the hop to the main queue.
    operationQueue_->addOperationWithBlock(
        [weak = std::weak_ptr<MyCollectingViewController>(self), uid = user ? user->userId : std::string()] {
            auto reply = GetUserCenterData().getCollectionNumbers(uid);
            rt::DispatchQueue::main()->async(base::guard(
                weak, [reply = std::move(reply)](MyCollectingViewController& screen) { screen.listAnswered(reply); }));
        });
}

void MyCollectingViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // The page name must match the one given to endLogPageView() in viewWillDisappear(), as the
    // two calls mark one visit.
    sdk::AppAnalytics::beginLogPageView(className());
}

void MyCollectingViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Only a reply whose "errorMsg" is present and empty counts as success. No reply, a missing
// message or a message with text hides the progress panel and leaves the list as it was, as does a
// reply without an array at data.normal.
void MyCollectingViewController::listAnswered(const GetUserCenterData::Reply& reply) {
    progress_->hide(ui::Animated::Yes);
    const std::optional<std::string> message = reply ? account_reply::textOf(reply->find("errorMsg")) : std::nullopt;
    if (!message || !message->empty()) return;
    const base::Dictionary* data = reply->findDictionary("data");
    const base::Value* normal = data ? data->find("normal") : nullptr;
    const base::Array* items = normal ? normal->asArray() : nullptr;
    if (items == nullptr) return;
    // Copied, because the array belongs to the reply, which goes once this call is over. Rows
    // index into dataNews_, so the reload has to follow at once.
    dataNews_ = *items;
    mainTableView_->reloadData();
}

void MyCollectingViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// ---- the list ----

long MyCollectingViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataNews_.size());
}

std::optional<double> MyCollectingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return CollectionCell::kHeight;
}

ui::TableViewCellPtr MyCollectingViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // A new cell is built on each call, not taken from a reuse pool, so no slid position or late
    // picture from another row can show up in it.
    auto cell = CollectionCell::initWithStyle(ui::TableViewCellStyle::Default,
                                              base::format("Cell%ld%ld", indexPath.section, indexPath.row));
    cell->setDelegate(std::weak_ptr<CollectionDelegate>(sharedFromThis<MyCollectingViewController>()));
    cell->setIndexPath(indexPath);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    const base::Value& item = dataNews_.at(static_cast<std::size_t>(indexPath.row));
    // Rows alternate: 0 is white, 1 grey, 2 white. The fill also hides the delete button beneath a
    // closed row.
    cell->bgImage()->setBackgroundColor(indexPath.row % 2 != 0 ? ui::Color::grey255(247) : ui::Color::whiteColor());
    auto placeholder = ui::Image::imageNamed("defaultList");
    const std::string picture = itemText(item, "img");
    if (picture.empty()) {
        cell->collect_image()->setImage(placeholder);
    } else {
        sdk::setImageWithURL(cell->collect_image(), picture, placeholder);
    }
    cell->collect_title()->setText(itemText(item, "title"));
    cell->collect_content()->setText(itemText(item, "digest"));
    return cell;
}

// ---- the rows ----

void MyCollectingViewController::slideRow(const ui::IndexPath& indexPath, double x) {
    // Works only if the table hands back a cell of this type for the path; otherwise there is
    // nothing on screen to slide and the call ends.
    auto cell = std::dynamic_pointer_cast<CollectionCell>(mainTableView_->cellForRowAtIndexPath(indexPath));
    if (cell) CollectionCell::slide(*cell->cellView(), x);
}

// Opens one row at a time. With row 2 open, a swipe on row 5 slides row 2 back to 0, records row 5
// and moves it to -65. A second swipe on row 5 skips the closing step, since the paths are equal.
void MyCollectingViewController::handleSwipe(ui::View& sliding, const ui::IndexPath& indexPath) {
    haveShowDelete_ = true;
    if (showDeleteIndexPath_ && *showDeleteIndexPath_ != indexPath) slideRow(*showDeleteIndexPath_, 0);
    showDeleteIndexPath_ = indexPath;
    CollectionCell::slide(sliding, CollectionCell::kOpenOffset);
    mainTableView_->setScrollEnabled(false);
    // Made once for as long as a row is open. Another one per swipe would pile up on the table,
    // and closeOpenRow() could remove only the last.
    if (!panGes_) {
        panGes_ = ui::PanGestureRecognizer::create(sharedFromThis<MyCollectingViewController>(),
                                                   &MyCollectingViewController::dragged);
        panGes_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(sharedFromThis<MyCollectingViewController>()));
        mainTableView_->addGestureRecognizer(panGes_);
    }
}

// Undoes handleSwipe(). The path is used before it is cleared, and the recognizer is taken off the
// table before its pointer is dropped, as both are needed for those steps. With no row open it
// changes nothing visible.
void MyCollectingViewController::closeOpenRow() {
    haveShowDelete_ = false;
    if (showDeleteIndexPath_) slideRow(*showDeleteIndexPath_, 0);
    showDeleteIndexPath_.reset();
    if (panGes_) mainTableView_->removeGestureRecognizer(panGes_);
    panGes_.reset();
    mainTableView_->setScrollEnabled(true);
}

// A pan reports repeatedly while the finger moves; the first report clears the flag and later ones
// fall through.
void MyCollectingViewController::dragged() {
    if (haveShowDelete_) closeOpenRow();
}

// Judges only the closing pan and lets other recognizers begin. A move of (10, -30) starts it
// since 30 >= 10, (30, 10) does not, and equal distances do.
bool MyCollectingViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != panGes_.get()) return true;
    const ui::Point moved = panGes_->translationInView(mainTableView_.get());
    return std::abs(moved.y) >= std::abs(moved.x);
}

// While a row is open the tap is spent on closing it, whichever row was tapped, and no detail
// screen opens.
void MyCollectingViewController::tapCollect(const ui::IndexPath& indexPath) {
    if (haveShowDelete_) {
        closeOpenRow();
        return;
    }
    const base::Value& item = dataNews_[static_cast<std::size_t>(indexPath.row)];
    // The item's keys are renamed for the detail screen: "newsid" becomes "newsId" and "showlink"
    // becomes "link". Missing fields arrive as empty texts.
    base::Dictionary news{{"title", itemText(item, "title")},
                          {"newsId", itemText(item, "newsid")},
                          {"link", itemText(item, "showlink")}};
    presentViewController(ScreenTable::makeScreen("NewsDetailViewController",
                                                  base::Dictionary{{"news", news}, {"isComUserCenter", true}}),
                          ui::Animated::Yes);
}

// The path isn't needed: closeOpenRow() works from the one recorded when the row was opened.
void MyCollectingViewController::deleteCellData(const ui::IndexPath&) { closeOpenRow(); }
