/*
 * Shows the account overview: a payments screen and an arrears screen lie over each other in one
 * content area, and a tab brings its screen to the front. Shortly after loading, the binding
 * screen is presented; the number chosen there comes back as a "reload" notification, and
 * reloadTabView passes it to both screens and starts both searches. selectBtnTag_ links the parts,
 * serving as the tab's tag, its index among the strip's subviews and the choice of content. The
 * back button stays disabled until a timer enables it.
 */
#include "app/utilities/electricity/account/GridSearchViewController.h"

#include <algorithm>
#include <iterator>

#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/electricity/account/ElectrictyLogViewController.h"
#include "app/utilities/electricity/grid/DetailHeader.h"
#include "app/utilities/electricity/grid/ElectricityVisitStatistics.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/screens/ElectricityRecordScreens.h"
#include "app/utilities/electricity/usage/UsageReportViewController.h"
#include "app/utilities/electricity/usage/UsageReports.h"
#include "platform/runloop/Perform.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The top and the height of the content area are worked out from this as well, so a change moves
// everything below the strip.
constexpr double kChannelHeight = 48;
// Indexed by the tab's tag, so the order must follow kPaymentsTab and kArrearsTab.
constexpr const char* kTabTitles[] = {"缴费记录", "欠费明细"};
// The query list's rows: the arrears, the monthly and the quarterly report.
constexpr const char* kQueryTitles[] = {"欠费明细", "月报表", "季报表"};

}  // namespace

// On a screen exactly 568 points high the caller's layout name is replaced by kTallNibName; at any
// other height it is used as given.
std::shared_ptr<GridSearchViewController> GridSearchViewController::initWithNibName(std::string nibName) {
    if (kit::screenHeight() == 568) nibName = kTallNibName;
    return std::shared_ptr<GridSearchViewController>(new GridSearchViewController(std::move(nibName)));
}

// A repeating timer runs until it is invalidated, so one still waiting to enable the back button
// is stopped here. time_ is empty once displayBackButton has run.
GridSearchViewController::~GridSearchViewController() {
    if (time_) time_->invalidate();
}

// The order of the steps matters: buildLayout creates the strip and the content area that the tabs
// and the embedded screens are added to, and selectBtnTag_ must be set before addChannleList reads
// it to mark the selected tab.
void GridSearchViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = sharedFromThis<GridSearchViewController>();
    // A view loaded again (after a memory warning) starts on the payments
    // tab, which the query screens made below show first, and makes its
    // query list afresh in the new content area.
    selectBtnTag_ = kPaymentsTab;
    queryListView_.reset();
    buildLayout();
    addChangeAccountButton();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    addChannleList();

    // Each embedded view is added over the one before, so the payments screen comes last to lie in
    // front, matching the tab selected at the start.
    detailNextView_ = embed<QianfeiMingxiViewController>();
    detailViewController_ = embed<JiaofeiJiluViewController>();

    rt::performAfterDelay(self, "showLoginView", [](GridSearchViewController& screen) { screen.showLoginView(); },
                          kBindingDelay);
    // Observed once however often the view loads, so each "reload" runs
    // each query once.
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.removeObserver(self, GridChannel::kReloadNotification);
    centre.addObserver(self, &GridSearchViewController::reloadTabView, GridChannel::kReloadNotification);

    // The first firing of time_ enables the button through displayBackButton, which also stops the
    // timer, so the repeating timer does its work once.
    backButton_->setEnabled(false);
    // The screen holds the timer and the timer holds the closure, so a strong pointer here would
    // keep the screen alive. If the screen has gone by the time of a firing, the closure stops the
    // timer itself.
    std::weak_ptr<GridSearchViewController> weak = self;
    time_ = rt::Timer::scheduledTimer(kBackButtonDelay, rt::Repeats::Yes, [weak](rt::Timer& timer) {
        if (auto screen = weak.lock()) {
            screen->displayBackButton();
        } else {
            timer.invalidate();
        }
    });
    reloadStatistics();
}

// Called at the end of viewDidLoad, so a view that is loaded again sends the statistics again.
void GridSearchViewController::reloadStatistics() {
    ElectricityVisitStatistics::send(ElectricityVisitStatistics::kAccountOverviewScreen);
}

void GridSearchViewController::buildLayout() {
    const double width = view()->bounds().size.width;
    const double height = view()->bounds().size.height;
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));

    // The layout: a 44-point bar at the top with the back button, the tab
    // strip below it and the content area below that.
    headBg_ = ui::ImageView::create({0, 0, width, kit::kBarHeight});
    headBg_->setName("headBg");
    headBg_->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(headBg_);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame({0, 0, 50, kit::kBarHeight});
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(sharedFromThis<GridSearchViewController>(), &GridSearchViewController::backClick,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    channelView_ = ui::View::create({0, kit::kBarHeight, width, kChannelHeight});
    channelView_->setName("channelView");
    channelView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(channelView_);

    const double offset = kit::statusBarOffset();
    const double contentTop = kit::kBarHeight + kChannelHeight;
    // The height leaves room for the status bar as well as for the bar and the strip. For a view
    // 568 high and an offset of 20, the area starts at 44 + 48 = 92 and is 568 - 20 - 92 = 456
    // high.
    contentView_ = ui::View::create({0, contentTop, width, height - offset - contentTop});
    contentView_->setName("contentView");
    view()->addSubview(contentView_);

    electricity::layOutUnderStatusBar(*view(), headBg_.get());
}

void GridSearchViewController::addChangeAccountButton() {
    // As wide as its title in one 15-point line, plus 25, at least 55;
    // its right end 5 points from the screen's.
    const double titleWidth = ui::TextMetrics::sizeWithFont(kChangeAccountTitle, ui::Font::systemFontOfSize(15)).width;
    // A title 60 points wide gives 85 and a left edge at 315 - 85 = 230; one 20 points wide gives
    // 45, which is raised to 55, with the left edge at 260.
    const double width = std::max(titleWidth + 25, 55.0);
    commentsBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    commentsBtn_->setName("commentsBtn");
    commentsBtn_->setFrame({315 - width, 0, width, kit::kBarHeight});
    commentsBtn_->setTitle(kChangeAccountTitle, ui::ControlState::Normal);
    commentsBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    commentsBtn_->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    commentsBtn_->setTitleColor(kit::skyBlue(), ui::ControlState::Normal);
    commentsBtn_->setTag(3);
    commentsBtn_->addTarget(sharedFromThis<GridSearchViewController>(), &GridSearchViewController::showLoginView,
                            ui::ControlEvent::TouchUpInside);
    view()->addSubview(commentsBtn_);
}

// switchChannel uses a tab's tag as its index among the strip's subviews, so the strip must hold
// the tabs in tag order with nothing added before them.
void GridSearchViewController::addChannleList() {
    channelView_->setUserInteractionEnabled(true);
    // For a strip 320 wide, half is (320 - 16) / 2 = 152 and each tab is 152 - 50 = 102 wide. Tag
    // 0 then starts at 20 and tag 1 at 152 + 20 = 172.
    const double half = (channelView_->bounds().size.width - 16) / 2;
    for (long tag : {kPaymentsTab, kArrearsTab}) {
        auto tab = ui::Button::buttonWithType(ui::ButtonType::Custom);
        tab->setFrame({half * static_cast<double>(tag) + 20, 10, half - 50, 28});
        tab->setAdjustsImageWhenHighlighted(false);
        tab->setBackgroundImage(ui::Image::imageNamed("Traffic_upMove_Image.png"), ui::ControlState::Selected);
        tab->setTitle(kTabTitles[tag], ui::ControlState::Normal);
        tab->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(18));
        tab->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
        tab->setTitleColor(ui::Color::rgb255(102, 102, 102), ui::ControlState::Normal);
        tab->setTitleColor(ui::Color::rgb255(77, 188, 230), ui::ControlState::Selected);
        tab->setTag(tag);
        tab->setSelected(tag == selectBtnTag_);
        tab->addTarget(sharedFromThis<GridSearchViewController>(), &GridSearchViewController::switchChannel,
                       ui::ControlEvent::TouchUpInside);
        channelView_->addSubview(tab);
    }
}

// Creates a query screen and fits its view to the content area, which must exist by then. The
// delegate is set before the view is asked for, so it is in place if that loads the view. The
// caller has to keep the returned pointer, because only the view is handed to the content area.
// With its body in this .cpp, the template can be instantiated implicitly only here.
template <class Screen>
std::shared_ptr<Screen> GridSearchViewController::embed() {
    auto screen = Screen::create();
    screen->setDelegate(std::weak_ptr<ui::ViewController>(sharedFromThis<GridSearchViewController>()));
    screen->view()->setFrame(contentView_->bounds());
    contentView_->addSubview(screen->view());
    return screen;
}

// A tap on the current tab does nothing. Otherwise the previous tab is deselected first, because
// it is found through the old selectBtnTag_, which the next step overwrites.
void GridSearchViewController::switchChannel(ui::Button& tab) {
    if (tab.tag() == selectBtnTag_) return;
    const auto& tabs = channelView_->subviews();
    // The tag serves as an index here; if it lies outside the strip, or the subview is not a
    // button, there is nothing to deselect.
    if (selectBtnTag_ >= 0 && static_cast<std::size_t>(selectBtnTag_) < tabs.size()) {
        if (auto previous = std::dynamic_pointer_cast<ui::Button>(tabs[static_cast<std::size_t>(selectBtnTag_)])) {
            previous->setSelected(false);
        }
    }
    selectBtnTag_ = tab.tag();
    tab.setSelected(true);
    // The chosen view is raised and the other stays in place beneath it, so switching starts no
    // search and both screens keep their state.
    if (selectBtnTag_ == kPaymentsTab) contentView_->bringSubviewToFront(detailViewController_->view());
    if (selectBtnTag_ == kArrearsTab) contentView_->bringSubviewToFront(detailNextView_->view());
    if (selectBtnTag_ == kQueryListTag) showQueryList();
}

// The list is made on first use and kept. A newly added subview is already in front, so only the
// reuse path has to raise it.
void GridSearchViewController::showQueryList() {
    if (queryListView_) {
        contentView_->bringSubviewToFront(queryListView_);
        return;
    }
    auto self = sharedFromThis<GridSearchViewController>();
    queryListView_ = ui::TableView::create(contentView_->bounds());
    queryListView_->setName("queryList");
    // The screen owns the table, so the table gets weak pointers back for both roles.
    queryListView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    queryListView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    contentView_->addSubview(queryListView_);
}

// The count follows kQueryTitles, so a new title adds a row by itself; without a matching case in
// didSelectRowAtIndexPath, a tap on that row does nothing.
long GridSearchViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(std::size(kQueryTitles));
}

ui::TableViewCellPtr GridSearchViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = electricityChargeRow(table);
    ElectrictyBaseViewController::giveSelectedBackground(*cell);
    // Rows 0 to 2 have a title and any other row gets an empty text. Setting the text in both
    // cases keeps a reused cell from showing an earlier title.
    const bool known = ip.row >= 0 && static_cast<std::size_t>(ip.row) < std::size(kQueryTitles);
    cell->textLabel()->setText(known ? kQueryTitles[ip.row] : "");
    return cell;
}

void GridSearchViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Each opens without the account number: the reports ask by period.
    std::shared_ptr<ui::ViewController> query;
    // The cases follow the order of kQueryTitles. Row 0 makes an arrears screen of its own, since
    // the view of detailNextView_ already sits in the content area.
    switch (ip.row) {
    case 0: query = QianfeiMingxiViewController::create(); break;
    case 1: query = YueBaobiaoViewController::create(); break;
    case 2: query = JiBaobiaoViewController::create(); break;
    default: return;
    }
    // A push needs a navigation controller; without one the query is presented, so the tap still
    // opens it.
    if (auto navigation = navigationController()) {
        navigation->pushViewController(query, ui::Animated::Yes);
    } else {
        presentViewController(query, ui::Animated::Yes);
    }
}

// Serves both the delayed opening after loading and the change-account button. The diffID makes
// the binding screen post the "reload" that this screen observes; with another value it would
// close without passing the number back.
void GridSearchViewController::showLoginView() {
    auto binding = ElectrictyLogViewController::initWithNibName(ElectrictyLogViewController::kClassName);
    binding->setDiffID(ElectrictyLogViewController::kFromAccountOverview);
    presentViewController(binding, ui::Animated::Yes);
}

// Both screens are searched at once, so the hidden tab also has the new number when the user
// switches to it. searchBtnSelect takes no argument, so the number must be set before it is
// called. The observer is added after both screens are embedded, so their pointers are set by the
// time this runs.
void GridSearchViewController::reloadTabView(const fnd::Notification& notification) {
    userNumber_ = notification.userInfo.get(GridChannel::kKey).description();
    detailViewController_->setUserNumber(userNumber_);
    detailViewController_->searchBtnSelect();
    detailNextView_->setUserNumber(userNumber_);
    detailNextView_->setDelegate(std::weak_ptr<ui::ViewController>(sharedFromThis<GridSearchViewController>()));
    detailNextView_->searchBtnSelect();
}

// Runs from the timer's closure. Stopping the timer prevents further firings, and clearing time_
// leaves the destructor nothing to stop.
void GridSearchViewController::displayBackButton() {
    backButton_->setEnabled(true);
    if (time_) time_->invalidate();
    time_.reset();
}

// GridChannel is told before the dismissal starts.
void GridSearchViewController::backClick(ui::Button&) {
    GridChannel::leaveAndReportBack();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// The view can appear again after a screen presented over it closes, so one visit may log several
// page views, each begun here and ended in viewDidDisappear under the same name.
void GridSearchViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void GridSearchViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}
