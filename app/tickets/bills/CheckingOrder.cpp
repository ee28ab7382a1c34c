/*
 * Shows one month of spending at a time as a pie chart with a sectioned order list below it. A
 * load on the operation queue passes its reply to the main thread, which keeps the array of
 * months, reads the shown one and builds the strip, chart and list. The month buttons change the
 * page, then repeat the reading and building from the stored array without a new request. The
 * page, the month's total and its kinds are the shared state: chart, section heads and rows read
 * from them, so they must be set before the views are built. Scrolling passes between the outer
 * scroll view and the list, with one of them enabled at a time.
 */
#include "app/tickets/bills/CheckingOrder.h"

#include "app/account/record/InforResource.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/tickets/bills/BillValues.h"
#include "app/tickets/bills/BillViews.h"
#include "app/tickets/bills/DrawView.h"
#include "app/tickets/bills/MyOrderCell.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kStatementStripHeight = 40;
constexpr double kStatementChartHeight = 260;
constexpr double kStatementSectionHeadHeight = 40;
constexpr double kStatementSlideSeconds = 0.2;
constexpr const char* kStatementCellIdentifier = "cell";

// The month strip and the scroll view are stacked from this height: a bar of 70 puts the strip at
// 70 to 110 and the scroll view from 110 down.
double statementBarHeight() { return kit::statusBarOverlaps() ? 70 : 50; }

// The state text of a statement row, by source and state; empty for the
// states the statement does not name.
const char* statementStateOf(const std::string& source, std::int64_t status) {
    // The two sources number their states differently: 2 is paid in both, but a pending payment is
    // 1 for source "1" and 0 for source "2". The source must therefore be tested before the state.
    if (source == "1") {
        switch (status) {
            case 3: return "已出票";
            case 2: return "已支付";
            case 1: return "待支付";
            default: return "";
        }
    }
    if (source == "2") {
        switch (status) {
            case 4: return "已取票";
            case 2: return "已支付";
            case 0: return "待支付";
            default: return "";
        }
    }
    return "";
}

// The 32-bit float value of `key` (a number or numeric text), as the
// spending is read and shown.
float floatOf(const base::Dictionary* item, const char* key) {
    return static_cast<float>(bills::doubleOf(item, key));
}

// "2014年06月" of a month key that starts with four digits of the year and
// two of the month; a shorter key as it is. The key comes from the server,
// so lengths and places count characters.
std::string monthTitleOf(const std::string& month) {
    // Six characters are enough: "201406" gives its first four and the two after them. Further
    // characters are dropped, so "20140615" gets the same title as "201406".
    if (base::text::utf16Length(month) < 6) return month;
    return base::text::substringToIndex(month, 4) + "年" + base::text::substring(month, base::Range{4, 2}) + "月";
}

}  // namespace

std::shared_ptr<CheckingOrder> CheckingOrder::init() { return std::shared_ptr<CheckingOrder>(new CheckingOrder()); }

// ---- building ----

void CheckingOrder::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kinds_.clear();
    // The separator under the month strip is laid into each loaded view
    // once; a view loaded again (after a memory warning) gets its own.
    stripLine_.reset();
    kit::adoptStatusBarOffset(*this);
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Added first so that the bar, strip and scroll view lie on top of it.
    auto background = ui::ImageView::create(ui::Rect(0, 0, 320, 600));
    background->setName("background");
    background->setImage(ui::Image::imageNamed("User_myOrder_cricle_background.png"));
    view()->addSubview(background);
    initNavigationView();

    // The panel and the queue must both exist before the load begins, which uses them at once.
    progress_ = ProgressPanel::initWithDiscloseView(view());
    view()->addSubview(progress_);
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);
    beginLoadingCheckOrder();
}

void CheckingOrder::initNavigationView() {
    // The title and the close button move down by the status bar offset, while the blue bar starts
    // at 0 and so also fills the space above them.
    const double top = kit::statusBarOffset();
    auto bar = ui::View::create(ui::Rect(0, 0, 320, statementBarHeight()));
    bar->setName("titleBar");
    bar->setBackgroundColor(bills::moduleBlue());
    view()->addSubview(bar);

    auto title = bills::makeLabel(ui::Rect(0, top, 320, 50), kTitle, ui::Font::boldSystemFontOfSize(20),
                                    ui::Color::whiteColor(), ui::TextAlignment::Center);
    title->setName("title");
    view()->addSubview(title);

    auto close = ui::Button::create(ui::Rect(0, top, 50, 50));
    close->setName("close");
    close->setImage(ui::Image::imageNamed("User_CloseButton_Image.png"), ui::ControlState::Normal);
    close->setImage(ui::Image::imageNamed("User_CloseButton_ImageON.png"), ui::ControlState::Highlighted);
    close->addTarget(sharedFromThis<CheckingOrder>(), &CheckingOrder::popSuperView, ui::ControlEvent::TouchUpInside);
    view()->addSubview(close);
}

void CheckingOrder::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

// ---- loading ----

// The client blocks: the load runs on the screen's queue and hands the
// reply to the main thread.
void CheckingOrder::beginLoadingCheckOrder() {
    progress_->setLabelText(kit::kLoadingText);
    progress_->show(ui::Animated::Yes);
    if (auto stale = view()->viewWithTag(kLoadingTag)) stale->removeFromSuperview();
    // The user id is read now and kept in the block, so the queued work does not look it up later.
    // The weak reference lets the screen go away while the request is still waiting or running.
    operationQueue_->addOperationWithBlock(
        [weak = weakSelf(), uid = InforResource::signedInUserId()] { synchronousLoadCheckData(weak, uid); });
}

void CheckingOrder::synchronousLoadCheckData(const std::weak_ptr<CheckingOrder>& screen, const std::string& uid) {
    auto reply = GetUserCenterData().checkOrderRecode(uid);
    // The reply leads to views being built, which has to happen on the main thread. It is moved
    // into the block because this function has no further use for it.
    rt::DispatchQueue::main()->async(base::guard(screen, [reply = std::move(reply)](CheckingOrder& self) {
        self.didFinishLoadingCheckDataWithResults(reply);
    }));
}

void CheckingOrder::didFinishLoadingCheckDataWithResults(const GetUserCenterData::Reply& reply) {
    if (!reply) {
        requestError(kFailedMessage);
        return;
    }
    const base::Array* data = reply->findArray("data");
    // The data is tested before the message, so a reply with an empty array shows kNoDataMessage
    // even when it also carries an error text.
    if (data == nullptr || data->empty()) {
        requestError(kNoDataMessage);
        return;
    }
    // Only the empty message text counts as success: a missing one fails too.
    const std::string* message = reply->findString("errorMsg");
    if (message == nullptr || !message->empty()) {
        requestError(kFailedMessage);
        return;
    }
    // The array has to outlive the reply, since shownMonth() and kindOf() give out pointers into
    // it. It holds at least one element here, which makes page 0 a valid index.
    months_ = *data;
    showPage_ = 0;
    // Must run before the strip and chart are built: buildChart() uses the total and the kinds,
    // and the table takes its sections from the kinds.
    readMonth({"movie", "coach"});
    if (auto stale = view()->viewWithTag(kLoadingTag)) stale->removeFromSuperview();
    progress_->hide(ui::Animated::Yes);
    initSecondNavigaion();
    initView();
}

const base::Dictionary* CheckingOrder::shownMonth() const {
    // The index is not checked on the way, so showPage_ must stay below the number of months. The
    // result is null when that element is no dictionary, and callers have to allow for it.
    return bills::dictionaryAt(&months_, static_cast<std::size_t>(showPage_));
}

void CheckingOrder::readMonth(std::initializer_list<const char*> kindOrder) {
    const base::Dictionary* month = shownMonth();
    totalExpense_ = floatOf(month, "total_expense");
    kinds_.clear();
    for (const char* kind : kindOrder) {
        const base::Dictionary* fields = month ? month->findDictionary(kind) : nullptr;
        // The mere presence of "list" admits a kind, so an empty list still gives a section head,
        // with no rows under it. The order of pushing becomes the order of the sections.
        if (fields && fields->find("list")) kinds_.push_back(kind);
    }
}

// ---- the month strip ----

void CheckingOrder::initSecondNavigaion() {
    const double top = statementBarHeight();
    const base::Dictionary* month = shownMonth();
    // A missing or null "month" reads as no text: an empty strip.
    const base::Value* key = month ? month->find("month") : nullptr;
    dataLabel_ = bills::makeLabel(ui::Rect(0, top, 320, kStatementStripHeight),
                                    monthTitleOf(key && !key->isNull() ? key->description() : std::string()),
                                    ui::Font::systemFontOfSize(18), bills::moduleBlue(), ui::TextAlignment::Center);
    dataLabel_->setName("data_Label");
    view()->addSubview(dataLabel_);

    auto self = sharedFromThis<CheckingOrder>();
    // Clearing both first leaves null for a direction that does not exist. With three months, page
    // 0 has only the back button, page 1 has both and page 2 has only the next button.
    backButton_.reset();
    nextButton_.reset();
    if (static_cast<std::size_t>(showPage_) + 1 < months_.size()) {
        backButton_ = ui::Button::create(ui::Rect(0, top, 50, kStatementStripHeight));
        backButton_->setName("data_backButton");
        backButton_->setImage(ui::Image::imageNamed("User_myOrder_prev_normal.png"), ui::ControlState::Normal);
        backButton_->setImage(ui::Image::imageNamed("User_myOrder_prev_pressed.png"), ui::ControlState::Highlighted);
        backButton_->addTarget(self, &CheckingOrder::changeData_back, ui::ControlEvent::TouchUpInside);
        view()->addSubview(backButton_);
    }
    if (showPage_ != 0) {
        nextButton_ = ui::Button::create(ui::Rect(270, top, 50, kStatementStripHeight));
        nextButton_->setName("data_formatButton");
        nextButton_->setImage(ui::Image::imageNamed("User_myOrder_next_normal.png"), ui::ControlState::Normal);
        nextButton_->setImage(ui::Image::imageNamed("User_myOrder_next_pressed.png"), ui::ControlState::Highlighted);
        nextButton_->addTarget(self, &CheckingOrder::changeData_formt, ui::ControlEvent::TouchUpInside);
        view()->addSubview(nextButton_);
    }
    if (!stripLine_) {
        stripLine_ = ui::View::create(ui::Rect(0, top + kStatementStripHeight - 1, 320, 1));
        stripLine_->setName("stripLine");
        stripLine_->setBackgroundColor(ui::Color::rgb255(238, 237, 228));
        view()->addSubview(stripLine_);
    }
}

void CheckingOrder::changeData_back(ui::Button&) {
    // Repeats the condition under which the button was made, so that a call at the last element
    // cannot push the page out of range.
    if (static_cast<std::size_t>(showPage_) + 1 >= months_.size()) return;
    stepToMonth(showPage_ + 1);
}

void CheckingOrder::changeData_formt(ui::Button&) {
    if (showPage_ == 0) return;
    stepToMonth(showPage_ - 1);
}

// A month reached by the buttons lists its coach orders first; the chart's
// slices stay film first.
void CheckingOrder::stepToMonth(std::int32_t page) {
    // The old month's views must come off here, because the functions that build the new ones
    // remove nothing and would stack them on top. Removing the scroll view takes the chart and the
    // list with it; the strip's separator stays.
    for (auto* button : {&backButton_, &nextButton_}) {
        if (*button) (*button)->removeFromSuperview();
    }
    if (myScrollView_) myScrollView_->removeFromSuperview();
    if (dataLabel_) dataLabel_->removeFromSuperview();
    showPage_ = page;
    // This applies to page 0 as well: after stepping away and back it lists coach first, unlike
    // straight after the load.
    readMonth({"coach", "movie"});
    initSecondNavigaion();
    initView();
}

// ---- the chart and the list ----

void CheckingOrder::initView() {
    auto self = sharedFromThis<CheckingOrder>();
    const double height = view()->bounds().size.height;
    const double top = statementBarHeight() + kStatementStripHeight;
    myScrollView_ = ui::ScrollView::create(ui::Rect(0, top, 320, height - top));
    myScrollView_->setName("myScrollView");
    myScrollView_->setBackgroundColor(ui::Color::clearColor());
    // The extra height makes the scroll range equal kListOffset. For a view 480 high with an
    // overlapping status bar, the content is 550 and the frame 370, which leaves 180; without the
    // overlap it is 570 less 390, again 180. Changing the bar or strip height means changing these
    // numbers too.
    myScrollView_->setContentSize(ui::Size(320, height + (kit::statusBarOverlaps() ? 70 : 90)));
    // The screen owns these views, so the delegates are weak to avoid an ownership cycle.
    myScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    view()->addSubview(myScrollView_);

    myView_ = ui::ImageView::create(ui::Rect(0, 0, 320, kStatementChartHeight));
    myView_->setName("myView");
    // The tap that brings the chart back is attached to this view, so it has to accept touches.
    myView_->setUserInteractionEnabled(true);
    myScrollView_->addSubview(myView_);
    // The earlier recognizer belongs to the replaced chart view. Forgetting it lets the new view
    // get its own when the list first takes over.
    chartTap_.reset();
    buildChart();

    // At offset 180 the list starts 80 points below the top of the scroll view, since 260 - 180 =
    // 80. A view 480 high with an overlapping status bar then has 370 - 80 = 290 points left,
    // which is 480 - 190.
    myTableView_ = ui::TableView::create(
        ui::Rect(0, kStatementChartHeight, 320, height - (kit::statusBarOverlaps() ? 190 : 170)));
    myTableView_->setName("myTableView");
    myTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // The list starts locked so that a drag moves the outer view first;
    // scrollViewDidEndDecelerating() unlocks it.
    myTableView_->setScrollEnabled(false);
    myScrollView_->addSubview(myTableView_);
}

void CheckingOrder::buildChart() {
    drawView_ = DrawView::initWithFrame(ui::Rect(0, 0, 320, kStatementChartHeight));
    drawView_->setName("drawView");
    drawView_->setBackgroundColor(ui::Color::clearColor());
    if (kinds_.size() == 1) {
        // Despite the setter's name, these texts are end angles in degrees, so a single kind is
        // one slice that ends at 360.
        drawView_->setArr_percentage({"360"});
        drawView_->setArr_colcor({"0"});
        drawView_->setNum(1);
        // The colour entry is "0" for either kind, so this value is what gives a lone coach slice
        // its colour.
        drawView_->setWitch_color(kinds_.front() == "coach" ? 1 : 0);
    } else {
        // A month without spending has no shares: its film slice is empty.
        const base::Dictionary* film = shownMonth() ? shownMonth()->findDictionary("movie") : nullptr;
        // Film spending of 30 out of 120 gives 30 * 360 / 120 = 90, so film covers 0 to 90 degrees
        // and coach the rest up to 360. The test for zero keeps the division from being made with
        // an empty total.
        const float filmEnd = totalExpense_ == 0 ? 0 : floatOf(film, "expense") * 360 / totalExpense_;
        drawView_->setArr_percentage({base::format("%.0f", static_cast<double>(filmEnd)), "360"});
        drawView_->setArr_colcor({"0", "1"});
        drawView_->setNum(2);
    }
    myView_->addSubview(drawView_);

    // The order of adding matters: the ring covers the middle of the pie, and the caption and
    // total must lie above the ring to be readable.
    auto ring = ui::ImageView::create(ui::Rect(105, 55, 110, 110));
    ring->setName("centreRing");
    ring->setImage(ui::Image::imageNamed("UserCenter_checkOrder_circle.png"));
    myView_->addSubview(ring);
    const ui::Color text = ui::Color::blackColor();
    auto caption = bills::makeLabel(ui::Rect(120, 80, 80, 20), "总支出", ui::Font::systemFontOfSize(17), text,
                                    ui::TextAlignment::Center);
    caption->setBackgroundColor(ui::Color::clearColor());
    myView_->addSubview(caption);
    totalLabel_ = bills::makeLabel(ui::Rect(120, 100, 80, 40), base::format("%.1f", static_cast<double>(totalExpense_)),
                                     ui::Font::systemFontOfSize(24), text, ui::TextAlignment::Center);
    totalLabel_->setName("totalExpense");
    totalLabel_->setBackgroundColor(ui::Color::clearColor());
    myView_->addSubview(totalLabel_);
}

double CheckingOrder::shareOf(const std::string& kind) const {
    if (totalExpense_ == 0) return 0;
    const base::Dictionary* month = shownMonth();
    // A kind that is missing from the month reads as an expense of 0 and so as a share of 0. An
    // expense of 30 in a total of 120 gives 25.
    const float share = floatOf(month ? month->findDictionary(kind) : nullptr, "expense") / totalExpense_ * 100;
    return static_cast<double>(share);
}

// ---- the list ----

const base::Dictionary* CheckingOrder::kindOf(long section) const {
    const base::Dictionary* month = shownMonth();
    // The section is used as an index unchecked, so it must be one the table was told of, from 0
    // to section_num() - 1. The returned pointer refers into months_ and must not be kept once
    // that array is replaced.
    return month ? month->findDictionary(kinds_[static_cast<std::size_t>(section)]) : nullptr;
}

const base::Array* CheckingOrder::ordersOfSection(long section) const {
    const base::Dictionary* kind = kindOf(section);
    return kind ? kind->findArray("list") : nullptr;
}

long CheckingOrder::numberOfSectionsInTableView(ui::TableView&) { return section_num(); }

long CheckingOrder::numberOfRowsInSection(ui::TableView&, long section) {
    const base::Array* orders = ordersOfSection(section);
    // readMonth() only asks that "list" is present, so a value there that is no array ends up as a
    // section without rows.
    return orders ? static_cast<long>(orders->size()) : 0;
}

std::optional<double> CheckingOrder::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return MyOrderCell::kHeight;
}

std::optional<double> CheckingOrder::heightForHeaderInSection(ui::TableView&, long) {
    return kStatementSectionHeadHeight;
}

std::shared_ptr<ui::View> CheckingOrder::viewForHeaderInSection(ui::TableView&, long section) {
    auto head = ui::View::create(ui::Rect(0, 0, 320, kStatementSectionHeadHeight));
    head->setBackgroundColor(bills::sectionHeadBlue());
    const base::Dictionary* kind = kindOf(section);
    if (!kind) return head;
    const std::string& name = kinds_[static_cast<std::size_t>(section)];
    const ui::Font font = ui::Font::systemFontOfSize(14);
    auto share = bills::makeLabel(ui::Rect(15, 5, 100, 30),
                                    base::format(name == "movie" ? "电影  %.0f%%" : "汽车票  %.0f%%", shareOf(name)),
                                    font, bills::moduleBlue(), ui::TextAlignment::Left);
    share->setName("share");
    head->addSubview(share);
    for (double x : {100.0, 195.0}) {
        auto line = ui::ImageView::create(ui::Rect(x, 8, 1, 25));
        line->setImage(ui::Image::imageNamed("MyOrder_headView_siglineBg.png"));
        head->addSubview(line);
    }
    auto count = bills::makeLabel(ui::Rect(110, 5, 80, 30),
                                    base::format("%d笔消费", static_cast<int>(bills::integerOf(*kind, "ct"))), font,
                                    ui::Color::blackColor(), ui::TextAlignment::Center);
    count->setName("count");
    head->addSubview(count);
    auto expense = bills::makeLabel(ui::Rect(220, 5, 80, 30),
                                      base::format("支出:%.1f", static_cast<double>(floatOf(kind, "expense"))), font,
                                      ui::Color::blackColor(), ui::TextAlignment::Center);
    expense->setName("expense");
    head->addSubview(expense);
    return head;
}

ui::TableViewCellPtr CheckingOrder::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<MyOrderCell>(tableView.dequeueReusableCellWithIdentifier(kStatementCellIdentifier));
    // A reused cell keeps the texts and pictures of its former row, so everything that varies by
    // row is set below for new and reused cells alike. Only the fixed selection style is left to
    // creation.
    if (!cell) {
        cell = MyOrderCell::initWithStyle(ui::TableViewCellStyle::Default, kStatementCellIdentifier);
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
    }
    cell->singlineImage()->setBackgroundColor(indexPath.row % 2 != 0 ? ui::Color::grey255(247)
                                                                     : ui::Color::whiteColor());
    const base::Dictionary* order =
        bills::dictionaryAt(ordersOfSection(indexPath.section), static_cast<std::size_t>(indexPath.row));
    const std::string source = bills::textOf(order, "source");
    // A source other than "1", including an empty one, gets the second picture.
    cell->image_type()->setImage(
        ui::Image::imageNamed(source == "1" ? "MyOrderCell_image_0.png" : "MyOrderCell_image_1.png"));
    cell->name()->setText(bills::textOf(order, "order_title"));
    cell->time()->setText(bills::textOf(order, "time"));
    // Without an order the source is empty as well, so the -1 matches no state and the text stays
    // empty.
    cell->order_type()->setText(statementStateOf(source, order ? bills::integerOf(*order, "status") : -1));
    cell->money()->setText(bills::textOf(order, "order_amount"));
    return cell;
}

// ---- the two-stage scroll ----

void CheckingOrder::scrollViewDidEndDecelerating(ui::ScrollView&) {
    // The screen is the delegate of both the outer view and the list, so the offset is read from
    // the outer view and not from the sender. Coming to rest at 120 snaps on to 180, while at 80
    // the chart stays and nothing changes.
    if (!myScrollView_ || myScrollView_->contentOffset().y <= 99) return;
    myScrollView_->setScrollEnabled(false);
    myScrollView_->setContentOffset(ui::Point(0, kListOffset));
    myTableView_->setScrollEnabled(true);
    // This can run again when the list itself comes to rest, so the test keeps a second recognizer
    // off the same chart view.
    if (!chartTap_) {
        chartTap_ = ui::TapGestureRecognizer::create(sharedFromThis<CheckingOrder>(), &CheckingOrder::tapAction);
        myView_->addGestureRecognizer(chartTap_);
    }
}

void CheckingOrder::scrollViewDidScroll(ui::ScrollView&) {
    // An offset below 0 means the list was pulled past its top. The outer view reports here too
    // and gets its delegate before the first list is made, hence the null test.
    if (myTableView_ && myTableView_->contentOffset().y < 0) backToChart();
}

void CheckingOrder::tapAction(ui::GestureRecognizer&) { backToChart(); }

void CheckingOrder::backToChart() {
    // The block holds the scroll view itself, so the slide does not depend on the member, which a
    // month change replaces.
    auto scrollView = myScrollView_;
    ui::View::animateWithDuration(kStatementSlideSeconds,
                                  [scrollView] { scrollView->setContentOffset(ui::Point(0, 0)); });
    // Undoes the hand-over to the list. The recognizer stays on the chart, so a later tap with the
    // chart already in place merely sets the same state again.
    myScrollView_->setScrollEnabled(true);
    myTableView_->setScrollEnabled(false);
}

// ---- the error panel ----

void CheckingOrder::requestError(const std::string& message) {
    progress_->hide(ui::Animated::Yes);
    // The panel gets the screen as a weak delegate, which is how backToMainUI() can be called
    // without the panel keeping the screen alive.
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(sharedFromThis<CheckingOrder>()));
}

// Only the panel goes; the statement stays open until popSuperView() dismisses it.
void CheckingOrder::backToMainUI() { errorPanel_.fadeOut(); }
