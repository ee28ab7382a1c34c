/*
 * Lists a user's bills by month under a band of rings, one per source, and lets a row be slid open
 * and deleted or a coach bill be opened. Blocking client calls run off the main thread with copied
 * values and a weak pointer to the screen, and their replies are applied on the main thread. A
 * successful load is split by keepOrders into the month keys, orders, sums and counts that the
 * table callbacks and the ring band read. Until then hasOrder_ only tells whether there is a list
 * to load; afterwards it is the number of orders held. The open row is tracked by
 * showDeleteIndexPath_, haveShowDelete_ and panGes_, which have to change together.
 */
#include "app/tickets/bills/MyOrderInfomation.h"

#include <algorithm>
#include <cmath>

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/RoCircularProgressView.h"
#include "app/network/CheckNetwork.h"
#include "app/tickets/bills/BillValues.h"
#include "app/tickets/bills/BillViews.h"
#include "app/tickets/bills/CheckingOrder.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kBillsListTop = 50;
constexpr double kBillsSectionHeadHeight = 40;
// Rings 80 wide start at 0, 120 and 240, so the third ends at 320, the width of the band.
constexpr double kRingSpacing = 120;
// Film, coach and recharge: the counts of "stat_order_num" the band shows.
constexpr std::size_t kSourceCount = 3;
constexpr const char* kBillCellIdentifier = "cell";

// The state text of a bill row and its colour, by source and state.
struct BillState {
    const char* text;
    bool pending;
};

// The waiting state is 1 for a film but 0 for a coach ticket, so the source has to be tested
// first. In both, 2 is paid and every other value reads as issued: a film with 0 and a coach
// ticket with 1 both give "已出票". For any other source the status is not looked at.
BillState billStateOf(const std::string& source, std::int64_t status) {
    if (source == "1") {
        if (status == 1) return {"待支付", true};
        return {status == 2 ? "已支付" : "已出票", false};
    }
    if (source == "2") {
        if (status == 0) return {"待支付", true};
        return {status == 2 ? "已支付" : "已出票", false};
    }
    return {"充值成功", false};
}

// Kept apart from rowSourceNameOf because the coach source is worded differently: "汽车票" under a
// ring, "客运" for a row. In both, an unknown source falls through to the recharge name.
const char* ringNameOf(const std::string& source) {
    if (source == "1") return "电影";
    if (source == "2") return "汽车票";
    return "充值";
}

const char* rowSourceNameOf(const std::string& source) {
    if (source == "1") return "电影";
    if (source == "2") return "客运";
    return "充值";
}

}  // namespace

std::shared_ptr<MyOrderInfomation> MyOrderInfomation::init() {
    return std::shared_ptr<MyOrderInfomation>(new MyOrderInfomation());
}

// ---- building ----

void MyOrderInfomation::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // Every load starts with no row open: a view loaded again must not keep
    // the open row, or the drag that closed it, of the list it replaces.
    showDeleteIndexPath_ = ui::IndexPath::forRow(0, 0);
    haveShowDelete_ = false;
    panGes_.reset();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    initNavigationView();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Without a network the screen stops at the picture: no list, progress panel or queue is made
    // on this path, so code reachable from elsewhere has to test those members before using them.
    if (!CheckNetwork::isExistenceNetwork()) {
        noNetwork_ = account_frame::showNoNetworkImage(*view(), MyOrderCell::kWidth);
        return;
    }
    initView();
}

void MyOrderInfomation::initNavigationView() {
    account_frame::ExtendedBarLook look = account_frame::houseExtendedBarLook();
    look.barColour = bills::moduleBlue();
    auto back = account_frame::buildExtendedTitleBar(*view(), kTitle, look);
    back->addTarget(sharedFromThis<MyOrderInfomation>(), &MyOrderInfomation::popSuperView,
                    ui::ControlEvent::TouchUpInside);
}

void MyOrderInfomation::initView() {
    // Zero here means there is nothing to ask for, so the receipt is shown and no request is sent.
    if (hasOrder_ == 0) {
        addBG();
    } else {
        auto self = sharedFromThis<MyOrderInfomation>();
        const ui::Rect bounds = view()->bounds();
        // The list starts at 50, so with an inset of 50 it ends at the view's bottom edge, and
        // with 70 it ends 20 above it. In a view 568 high that is a height of 518 or 498.
        const double inset = kit::statusBarOverlaps() ? 70 : 50;
        mainTableView_ = ui::TableView::create(ui::Rect(0, kBillsListTop, MyOrderCell::kWidth, bounds.size.height - inset));
        mainTableView_->setName("mainTableView");
        mainTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
        mainTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
        mainTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
        view()->addSubview(mainTableView_);

        // Added after the list so that the panel shows above it. The panel and the queue must both
        // exist before the load starts, since the load uses them at once.
        progress_ = ProgressPanel::initWithDiscloseView(view());
        view()->addSubview(progress_);
        operationQueue_ = rt::OperationQueue::create();
        // One load at a time, so replies are fetched in the order they were asked for.
        operationQueue_->setMaxConcurrentOperationCount(1);
        beginLoadingFlickrData();
    }
    // Comes last so that the guide covers the list or the receipt, whichever was added.
    showGuideIfFirstVisit();
}

void MyOrderInfomation::addBG() { emptyReceipt_ = bills::addEmptyReceipt(*view()); }

void MyOrderInfomation::showGuideIfFirstVisit() {
    // Only the presence of the key counts; the value stored under it is never read here.
    if (fnd::UserDefaults::standardUserDefaults()->objectForKey(kGuideKey)) return;
    const ui::Rect bounds = view()->bounds();
    yindaoImage_ = ui::ImageView::create(ui::Rect(0, bounds.origin.y, bounds.size.width, bounds.size.height));
    yindaoImage_->setName("yindaoImage");
    yindaoImage_->setImage(ui::Image::imageNamed("UserCenter_order_guideImage.png"));
    // Touches have to be enabled for the tap that dismisses the guide to reach the picture.
    yindaoImage_->setUserInteractionEnabled(true);
    yindaoImage_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(sharedFromThis<MyOrderInfomation>(), &MyOrderInfomation::removeTheGuideImageView));
    view()->addSubview(yindaoImage_);
}

void MyOrderInfomation::removeTheGuideImageView(ui::GestureRecognizer&) {
    // Does nothing when the guide has gone already. The key is not written here but when the
    // screen disappears.
    if (yindaoImage_) yindaoImage_->removeFromSuperview();
    yindaoImage_.reset();
}

void MyOrderInfomation::viewDidDisappear(bool animated) {
    kit::BaseScreen::viewDidDisappear(animated);
    // Written only while there are orders: leaving the screen with none keeps the key as it was,
    // so a guide not yet marked as seen is shown again on a later visit.
    if (hasOrder_ != 0) fnd::UserDefaults::standardUserDefaults()->setObject(base::Value("0"), kGuideKey);
}

void MyOrderInfomation::popSuperView() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// ---- loading ----

// The client blocks: the load runs on the screen's queue and hands the
// reply to the main thread.
void MyOrderInfomation::beginLoadingFlickrData() {
    progress_->setLabelText(kit::kLoadingText);
    progress_->show(ui::Animated::Yes);
    if (auto stale = view()->viewWithTag(kLoadingTag)) stale->removeFromSuperview();
    // The user id is read here, on the calling thread, and copied into the block. The weak pointer
    // keeps a slow request from holding a closed screen alive.
    operationQueue_->addOperationWithBlock(
        [weak = weakSelf(), uid = InforResource::signedInUserId()] { synchronousLoadFlickrData(weak, uid); });
}

void MyOrderInfomation::synchronousLoadFlickrData(const std::weak_ptr<MyOrderInfomation>& screen,
                                                  const std::string& uid) {
    // This function is static and gets all it needs as arguments, so the worker thread cannot
    // touch the screen's members. They are changed only inside the block sent to the main queue.
    auto reply = GetUserCenterData().getOrderRecode(uid);
    rt::DispatchQueue::main()->async(base::guard(screen, [reply = std::move(reply)](MyOrderInfomation& self) {
        self.didFinishLoadingFlickrDataWithResults(reply);
    }));
}

void MyOrderInfomation::didFinishLoadingFlickrDataWithResults(const GetUserCenterData::Reply& reply) {
    // No reply at all is a failure as much as a refusal is.
    if (!reply) {
        requestError(kNoReplyMessage);
        return;
    }
    const base::Dictionary* data = reply->findDictionary("data");
    // Taken before the refusal test, so it reflects the latest reply even when that was refused; a
    // reply without "data" leaves it empty.
    dic_for_order_ = data ? *data : base::Dictionary();
    if (bills::refused(*reply)) {
        requestError(bills::textOf(*reply, "errorMsg"));
        return;
    }
    // The orders are kept only from a reply whose "errorMsg" is the empty
    // text (a missing one is none).
    if (account_reply::succeeded(reply) && data) keepOrders(*data);
    if (auto stale = view()->viewWithTag(kLoadingTag)) stale->removeFromSuperview();
    progress_->hide(ui::Animated::Yes);
    addTableHead();
    mainTableView_->reloadData();
}

void MyOrderInfomation::keepOrders(const base::Dictionary& data) {
    // The month texts set the order of the sections and are the keys into both the orders and the
    // sums, so all three are replaced together.
    months_.clear();
    if (const base::Array* months = data.findArray("month")) {
        for (const auto& month : *months) months_.push_back(month.stringValue());
    }
    // A reply without them has no orders and no sums: nothing of an earlier
    // load stays under its month keys.
    const base::Dictionary* list = data.findDictionary("list");
    dic_for_list_ = list ? *list : base::Dictionary();
    const base::Dictionary* sums = data.findDictionary("stat_money");
    dic_head_view_ = sums ? *sums : base::Dictionary();
    // The three sources from the third to the first (fewer when the reply
    // names fewer); counts past the third are not shown.
    typeNums_.clear();
    if (const base::Array* counts = data.findArray("stat_order_num")) {
        // The test comes before the decrement, so the unsigned index never wraps and an empty
        // array is skipped. With five counts the limit is 3 and k runs 2, 1, 0.
        for (std::size_t k = std::min<std::size_t>(counts->size(), kSourceCount); k-- > 0;) {
            // An entry that is not a dictionary is passed over, so there can be fewer rings than
            // counts.
            if (const base::Dictionary* count = (*counts)[k].asDictionary()) typeNums_.push_back(*count);
        }
    }
    // From now on the screen counts the orders it holds, so the empty
    // receipt comes with the last order deleted and not before.
    hasOrder_ = 0;
    // Counts by the listed months only, matching what the table shows: orders under a key missing
    // from months_ have no section, and a month without an array adds nothing.
    for (const auto& month : months_) {
        if (const base::Array* orders = ordersOf(month)) hasOrder_ += static_cast<std::int64_t>(orders->size());
    }
}

const base::Array* MyOrderInfomation::ordersOf(const std::string& month) const {
    // Points into dic_for_list_, so the result is good only until that dictionary is next changed
    // by a load or a delete. It is null for a month without an order array.
    return dic_for_list_.findArray(month);
}

// ---- the ring band ----

void MyOrderInfomation::addTableHead() {
    // Works out the total and, for each ring, the sum of the counts before it. Counts of 3, 5 and
    // 2 give starts of "0", "3" and "8" and a total of 10. Both must be complete before addCircle
    // runs, since it divides by the total.
    allNum_ = 0;
    startPoints_.clear();
    for (std::size_t k = 0; k < typeNums_.size(); ++k) {
        const auto count = static_cast<std::int32_t>(bills::integerOf(typeNums_[k], "ct"));
        allNum_ += count;
        if (k == 0) {
            startPoints_.push_back("0");
        } else {
            const auto before = bills::integerOf(typeNums_[k - 1], "ct");
            startPoints_.push_back(base::format("%lld", static_cast<long long>(std::stoll(startPoints_.back()) + before)));
        }
    }
    // Each load makes a fresh band and puts it in place of the previous table header, so rings
    // never pile up in an old one.
    headScrollView_ = ui::ScrollView::create(ui::Rect(0, 0, 320, 140));
    headScrollView_->setName("headScrollView");
    headScrollView_->setContentSize(ui::Size(320, 100));
    headScrollView_->setBackgroundColor(bills::moduleBlue());
    headScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<MyOrderInfomation>()));
    headScrollView_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(sharedFromThis<MyOrderInfomation>(), &MyOrderInfomation::tapAction));
    mainTableView_->setTableHeaderView(headScrollView_);
    addCircle();
}

void MyOrderInfomation::addCircle() {
    // Drops the references to the previous band's views; the new ones go into the new
    // headScrollView_, which therefore has to be made first.
    rings_.clear();
    ringNames_.clear();
    for (std::size_t i = 0; i < typeNums_.size(); ++i) {
        const double left = kRingSpacing * static_cast<double>(i);
        auto ring = RoCircularProgressView::create(ui::Rect(left, 20, 80, 80));
        ring->setName(base::format("ring%zu", i));
        ring->setShowText(1);
        const long long start = std::stoll(startPoints_[i]);
        // Turns the running count into a share of 360. With a total of 10, a start of 3 gives 108
        // and a start of 8 gives 288. Multiplying first keeps the whole-number division from
        // cutting every share to 0, and the test for a zero total keeps it from dividing by zero.
        ring->setStart_pro(i == 0 || allNum_ == 0 ? 0 : static_cast<double>(start * 360 / allNum_));
        num_ = static_cast<std::int32_t>(bills::integerOf(typeNums_[i], "ct"));
        ring->setNum(num_);
        ring->setAllNum(allNum_);
        // Called once the start, the count and the total have all been set on the ring.
        ring->showCricle_progress();
        ring->setBackgroundColor(bills::moduleBlue());
        headScrollView_->addSubview(ring);
        rings_.push_back(ring);

        auto name = bills::makeLabel(ui::Rect(left, 105, 80, 20), ringNameOf(bills::textOf(typeNums_[i], "source")),
                                     ui::Font::systemFontOfSize(14), ui::Color::whiteColor(), ui::TextAlignment::Center);
        name->setName(base::format("ringName%zu", i));
        name->setBackgroundColor(ui::Color::clearColor());
        headScrollView_->addSubview(name);
        ringNames_.push_back(name);
    }
}

void MyOrderInfomation::tapAction(ui::GestureRecognizer&) {
    auto statement = CheckingOrder::init();
    statement->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    presentViewController(statement, ui::Animated::Yes);
}

// ---- the list ----

long MyOrderInfomation::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(months_.size()); }

long MyOrderInfomation::numberOfRowsInSection(ui::TableView&, long section) {
    // The section indexes months_ directly, which holds because the number of sections is its
    // size. A month without orders keeps its heading and has no rows.
    const base::Array* orders = ordersOf(months_[static_cast<std::size_t>(section)]);
    return orders ? static_cast<long>(orders->size()) : 0;
}

std::optional<double> MyOrderInfomation::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return MyOrderCell::kHeight;
}

std::optional<double> MyOrderInfomation::heightForHeaderInSection(ui::TableView&, long) {
    return kBillsSectionHeadHeight;
}

std::shared_ptr<ui::View> MyOrderInfomation::viewForHeaderInSection(ui::TableView&, long section) {
    auto head = ui::View::create(ui::Rect(0, 0, 320, kBillsSectionHeadHeight));
    head->setBackgroundColor(bills::sectionHeadBlue());
    // The same month key that finds the section's rows finds its sums.
    const base::Dictionary* sums = dic_head_view_.findDictionary(months_[static_cast<std::size_t>(section)]);
    const ui::Color blue = bills::moduleBlue();
    const ui::Font font = ui::Font::systemFontOfSize(15);
    struct Part {
        const char* name;
        ui::Rect frame;
        std::string text;
    };
    for (const Part& part : {Part{"monthTitle", ui::Rect(15, 10, 50, 20), bills::textOf(sums, "title")},
                             Part{"income", ui::Rect(110, 10, 100, 20), "收入:" + bills::textOf(sums, "income")},
                             Part{"expense", ui::Rect(230, 10, 100, 20), "支出:" + bills::textOf(sums, "expense")}}) {
        auto label = bills::makeLabel(part.frame, part.text, font, blue);
        label->setName(part.name);
        label->setBackgroundColor(ui::Color::clearColor());
        head->addSubview(label);
    }
    return head;
}

const base::Dictionary* MyOrderInfomation::orderAt(const ui::IndexPath& indexPath) const {
    // Gives a pointer into the held orders, with the same short life as that of ordersOf. The
    // section must be within months_; callers test the result for null before reading it.
    return bills::dictionaryAt(ordersOf(months_[static_cast<std::size_t>(indexPath.section)]),
                               static_cast<std::size_t>(indexPath.row));
}

ui::TableViewCellPtr MyOrderInfomation::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MyOrderCell>(tableView.dequeueReusableCellWithIdentifier(kBillCellIdentifier));
    if (!cell) {
        cell = MyOrderCell::initWithStyle(ui::TableViewCellStyle::Default, kBillCellIdentifier);
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
    }
    // Everything from here on is set for new and reused cells alike, since a reused one still
    // carries the contents and the index path of another row.
    cell->setDelegate(std::weak_ptr<MyOrderCellDelegate>(sharedFromThis<MyOrderInfomation>()));
    cell->setIndexPath(indexPath);
    // Even rows, counted from 0 within their month, are white and odd ones light grey.
    cell->singlineImage()->setBackgroundColor(indexPath.row % 2 != 0 ? ui::Color::grey255(247)
                                                                     : ui::Color::whiteColor());
    const base::Dictionary* order = orderAt(indexPath);
    // A named empty dictionary lets `fields` refer to a real object when there is no order, and
    // spares copying the order when there is one.
    const base::Dictionary empty;
    const base::Dictionary& fields = order ? *order : empty;
    const std::string source = bills::textOf(fields, "source");
    // The picture names count from 0 and the sources from 1: source "2" uses
    // MyOrderCell_image_1.png.
    cell->image_type()->setImage(
        ui::Image::imageNamed(base::format("MyOrderCell_image_%d.png", static_cast<int>(bills::integerOf(fields, "source") - 1))));
    cell->image_type_name()->setText(rowSourceNameOf(source));
    cell->name()->setText(bills::textOf(fields, "order_title"));
    cell->time()->setText(bills::textOf(fields, "time"));
    cell->money()->setText(bills::textOf(fields, "order_amount"));
    const BillState state = billStateOf(source, bills::integerOf(fields, "status"));
    cell->order_type()->setText(state.text);
    cell->order_type()->setTextColor(state.pending ? bills::pendingRed() : bills::stateGrey());
    return cell;
}

void MyOrderInfomation::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Stops a pull past the top. Setting the offset may call this again, but y is then 0, so it
    // goes no further.
    if (scrollView.contentOffset().y < 0) scrollView.setContentOffset(ui::Point(0, 0));
}

// ---- the rows ----

void MyOrderInfomation::slideRowBack(const ui::IndexPath& indexPath, double height) {
    if (!mainTableView_) return;
    // A row scrolled out of sight has no cell, and then there is no card to slide back.
    auto cell = std::dynamic_pointer_cast<MyOrderCell>(mainTableView_->cellForRowAtIndexPath(indexPath));
    if (cell) MyOrderCell::slide(*cell->cellView(), MyOrderCell::closedFrame(height));
}

void MyOrderInfomation::handleSwipe(ui::View& card, const ui::IndexPath& indexPath) {
    haveShowDelete_ = true;
    // Keeps at most one row open. The earlier row has to be slid back before its path is
    // overwritten, as nothing else remembers it. At first the path is row 0 of section 0, so a
    // first swipe elsewhere just slides that row to its closed place.
    if (showDeleteIndexPath_ != indexPath) {
        slideRowBack(showDeleteIndexPath_, MyOrderCell::kHeight);
        showDeleteIndexPath_ = indexPath;
    }
    MyOrderCell::slide(card, MyOrderCell::openFrame(card));
    // With scrolling off, a drag on the list no longer moves it; the pan recogniser below takes
    // the drag as the sign to close the row.
    mainTableView_->setScrollEnabled(false);
    // Opening a second row while one is open finds the recogniser in place, so the list never
    // carries two of them.
    if (!panGes_) {
        auto self = sharedFromThis<MyOrderInfomation>();
        panGes_ = ui::PanGestureRecognizer::create(self, &MyOrderInfomation::tapMethod);
        mainTableView_->addGestureRecognizer(panGes_);
    }
}

void MyOrderInfomation::closeOpenRow() {
    // Undoes what handleSwipe set up: flag, card, recogniser and scrolling. The index path stays,
    // so a later swipe on another row may slide this one back once more.
    haveShowDelete_ = false;
    slideRowBack(showDeleteIndexPath_, MyOrderCell::kSlidBackHeight);
    if (panGes_) mainTableView_->removeGestureRecognizer(panGes_);
    // Has to be emptied as well as removed, because handleSwipe adds a recogniser only when this
    // is null.
    panGes_.reset();
    mainTableView_->setScrollEnabled(true);
}

void MyOrderInfomation::tapMethod(ui::GestureRecognizer&) {
    // A drag can report many times; the flag is cleared by the first report, so the later ones do
    // nothing.
    if (haveShowDelete_) closeOpenRow();
}

void MyOrderInfomation::tapCollect(const ui::IndexPath& indexPath) {
    // While a row is open, a tap on any card only closes it and never opens a bill.
    if (haveShowDelete_) {
        closeOpenRow();
        return;
    }
    const base::Dictionary* order = orderAt(indexPath);
    // Only coach bills have a detail to open; taps on film and recharge rows end here.
    if (!order || bills::textOf(*order, "source") != "2") return;
    // The coach service is asked by "source_order_sn", whereas deleting goes by the bill's own
    // "order_id".
    getBuyTickets(bills::textOf(*order, "source_order_sn"));
}

// ---- deleting ----

void MyOrderInfomation::deleteCellData(const ui::IndexPath& indexPath) {
    const base::Dictionary* order = orderAt(indexPath);
    if (!order) return;
    auto cell = std::dynamic_pointer_cast<MyOrderCell>(mainTableView_->cellForRowAtIndexPath(indexPath));
    // Copied before the slide, since a load finishing meanwhile could replace the orders that
    // `order` points into.
    const std::string orderId = bills::textOf(*order, "order_id");
    // The row slides back first; the request starts when it has.
    auto send = base::guard(weakSelf(), [indexPath, orderId](MyOrderInfomation& self) {
        self.sendDelete(indexPath, orderId);
    });
    if (cell) {
        MyOrderCell::slide(*cell->cellView(), MyOrderCell::closedFrame(MyOrderCell::kSlidBackHeight), send);
    } else {
        // With no visible cell there is no slide to wait for, so the request goes out at once.
        send();
    }
}

// The client blocks: the delete runs on a thread of its own and its result
// is applied on the main thread.
void MyOrderInfomation::sendDelete(const ui::IndexPath& indexPath, const std::string& orderId) {
    // The month's key goes along with the request rather than the section number, which could mean
    // another month if the list were reloaded before the reply came.
    const std::string month = months_[static_cast<std::size_t>(indexPath.section)];
    indexPath_ = indexPath;
    rt::Thread::detach([weak = weakSelf(), uid = InforResource::signedInUserId(), month, orderId] {
        auto reply = GetUserCenterData().deleteOrderRecode(uid, orderId);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [month, orderId, reply = std::move(reply)](MyOrderInfomation& self) {
                self.didFinishDeleteOrder(month, orderId, reply);
            }));
    });
}

void MyOrderInfomation::didFinishDeleteOrder(const std::string& month, const std::string& orderId,
                                             const GetUserCenterData::Reply& reply) {
    // Anything but a missing reply or a refusal counts as deleted. On failure the list and the
    // count stay untouched.
    if (!reply || bills::refused(*reply)) {
        requestError(kDeleteFailed);
        return;
    }
    // The order with the deleted id goes, wherever its row stands now.
    const base::Array* orders = ordersOf(month);
    // A reload in the meantime may have dropped the month, and then there is nothing left to
    // remove.
    if (!orders) return;
    base::Array kept;
    bool removed = false;
    for (const auto& order : *orders) {
        // Removes the first match only, so exactly one order leaves the list and taking 1 off the
        // count stays right.
        if (!removed && bills::textOf(order.asDictionary(), "order_id") == orderId) {
            removed = true;
            continue;
        }
        kept.push_back(order);
    }
    // Without a match neither the rows nor the count change, which keeps hasOrder_ from falling
    // below what is shown.
    if (!removed) return;
    // Replaces the very array that `orders` points to, so that pointer must not be used from here
    // on.
    dic_for_list_.set(month, base::Value(std::move(kept)));
    hasOrder_ -= 1;
    mainTableView_->reloadData();
    // With one order held, its deletion brings the count to 0 and puts the empty receipt on the
    // screen.
    if (hasOrder_ == 0) addBG();
}

// ---- a coach bill ----

void MyOrderInfomation::getBuyTickets(const std::string& coachOrderId) {
    rt::Thread::detach([weak = weakSelf(), coachOrderId] {
        auto reply = GetUserCenterData().getBuyTickets(coachOrderId);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](MyOrderInfomation& self) { self.finishRequestBuyTickets(reply); }));
    });
}

// A coach order the service knows opens in the coach order detail,
// presented in a navigation stack of its own as the coach payment opens it.
void MyOrderInfomation::finishRequestBuyTickets(const GetUserCenterData::Reply& reply) {
    const base::Dictionary* data = reply ? reply->findDictionary("data") : nullptr;
    // All four conditions must hold: a reply, status "1", an empty "msg" and a "data" dictionary.
    // Otherwise the general message is shown, not the service's own text.
    if (!reply || bills::textOf(*reply, "status") != "1" || !bills::textOf(*reply, "msg").empty() || !data) {
        requestError(kNoReplyMessage);
        return;
    }
    auto manager = bus_tickets_CoreMgr::instance();
    // The order reaches the detail through the shared manager, as the dictionary passed to
    // makeScreen holds only display settings. It is therefore set before the screen is made.
    manager->setMySelectedOrderDetail(bus_tickets_order_center_orderdetail::initWithDictionary(*data));
    manager->setDealingMyOrderDetail(true);
    auto detail = ScreenTable::makeScreen(
        "bus_tickets_ConfirmOrder_ViewController",
        base::Dictionary{{"barTag", std::int64_t{1}}, {"shareBool", true}, {"hidesBottomBarWhenPushed", false}});
    // Its stack shows its bar: the detail's way back is the bar's back item.
    presentViewController(ui::NavigationController::create(detail), ui::Animated::Yes);
}

// ---- the error panel ----

void MyOrderInfomation::requestError(const std::string& message) {
    // Failed loads, deletes and coach requests all end here, so the wait panel is taken down
    // whichever of them was running; it is null if the list was never built.
    if (progress_) progress_->hide(ui::Animated::Yes);
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kTitle, message,
                     std::weak_ptr<showErrorDelegate>(sharedFromThis<MyOrderInfomation>()));
}

// Only fades the error panel; the screen itself stays where it is.
void MyOrderInfomation::backToMainUI() { errorPanel_.fadeOut(); }
