/*
 * Shows one day's live programmes as a table of horizontal strips, above a bar of three buttons.
 * viewDidLoad reads the clock, builds the table and bar, and sends the first request. A reply is
 * grouped into rows, and a row's cell is built from its group when the table asks for it. The
 * chosen day and the time of day are separate state: a new day sends another request, while a new
 * time slot moves the strips already made. Both menus hang in a transparent overlay that is
 * removed before a choice is applied.
 */
#include "app/video/programmes/QVZBLiveViewController.h"

#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/video/programmes/QVHTTPRequestLive.h"
#include "app/video/programmes/QVLiveColumnCell.h"
#include "app/video/programmes/QVLiveDetailViewController.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// 86400 seconds. clockDateMenuItemClicked multiplies this by a day offset, so it moves the date by
// whole days and keeps the time of day.
constexpr double kSecondsPerDay = 24 * 60 * 60;
const ui::Color kBlue = ui::Color::rgb255(96, 200, 233);
constexpr const char* kMenuImage = "Progrom-timeMenu.png";
constexpr const char* kBarImage = "Bar-three-background.png";

// Monday first, to match the index that weekIndexOf returns. Reordering these would mislabel both
// the date button and the day menu.
const char* const kWeekdayNames[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};

// Uses the same "HH:mm:ss" form as clockTimeMenuItemValues, because both are stored in
// currentTime_ and handed to the cells.
std::string timeOfDay(base::Date date) { return fnd::DateFormatter("HH:mm:ss").stringFromDate(date); }

// Today's name in the date button, Sunday being "星期天" there.
std::string todayName(long weekIndex) { return weekIndex == 6 ? "星期天" : kWeekdayNames[weekIndex]; }

}  // namespace

// The constructor is protected, so std::make_shared cannot reach it. The object must be owned by a
// shared_ptr from the start, since viewDidLoad and the button setup call sharedFromThis.
std::shared_ptr<QVZBLiveViewController> QVZBLiveViewController::create() {
    return std::shared_ptr<QVZBLiveViewController>(new QVZBLiveViewController());
}

const std::vector<std::string>& QVZBLiveViewController::clockTimeMenuItemTexts() {
    // Listed from the latest slot to the earliest. The menu is drawn from the top down, so the
    // evening slot ends up highest.
    static const std::vector<std::string> texts = {"晚上19:00~24:00", "下午14:00~19:00", "上午07:00~9:00",
                                                   "早上00:00~07:00"};
    return texts;
}

const std::vector<std::string>& QVZBLiveViewController::clockTimeMenuItemValues() {
    // Runs parallel to clockTimeMenuItemTexts: a menu button's tag indexes both lists, so they
    // must keep the same length and order.
    static const std::vector<std::string> values = {"19:00:00", "14:00:00", "09:00:00", "07:00:00"};
    return values;
}

long QVZBLiveViewController::weekIndexOf(base::Date date) {
    // The calendar counts Sunday as 1, so Monday's 2 becomes 0, Friday's 6 becomes 4 and Sunday is
    // moved to the end as 6. A missing weekday falls back to 2, which gives Monday.
    const int weekday = fnd::Calendar().components(fnd::CalendarUnit::Weekday, date).weekday.value_or(2);
    return weekday == 1 ? 6 : weekday - 2;
}

std::string QVZBLiveViewController::dayMenuTitle(long dayOfWeek, long weekIndex) {
    // Both arguments count from Monday as 0. With today at 4, day 2 gives "星期三 ( 历史 )", day 4 is
    // marked as live and day 5 as a preview.
    const char* mark = dayOfWeek < weekIndex ? " ( 历史 )" : dayOfWeek == weekIndex ? " ( 直播 )" : " ( 预告 )";
    return std::string(kWeekdayNames[dayOfWeek]) + mark;
}

std::vector<QVZBLiveViewController::Group> QVZBLiveViewController::groupedByChannel(const base::Array& list) {
    std::vector<Group> groups;
    for (const auto& item : list) {
        const base::Dictionary* object = item.asDictionary();
        if (!object) continue;
        auto program = QVLiveModelProgram::initWithDic(*object);
        // A new group starts whenever the channel differs from that of the group before, so
        // channels 1, 1, 2, 1 give three rows, not two. Groups are created just before their first
        // programme is added, which keeps back().front() valid. Entries that are not dictionaries
        // are skipped and do not break a run.
        if (groups.empty() || groups.back().front().channelId != program.channelId) groups.emplace_back();
        groups.back().push_back(std::move(program));
    }
    // A day without programmes gives no rows at all.
    return groups;
}

void QVZBLiveViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    sdk::AppAnalytics::event("直播", "直播", "");
    // The clock is read once, so the date, the time of day and the weekday index describe the same
    // moment. These must be set before the buttons are made and getZBLiveList is called.
    currentDate_ = rt::now();
    currentTime_ = timeOfDay(currentDate_);
    weekIndex_ = weekIndexOf(currentDate_);
    clockDateBtnTitle_ = todayName(weekIndex_) + " ( 直播 )";

    auto self = sharedFromThis<QVZBLiveViewController>();
    const ui::Size size = view()->bounds().size;
    toolbarView_ = ui::ImageView::create(ui::Rect(0, size.height - kBarHeight, size.width, kBarHeight));
    std::static_pointer_cast<ui::ImageView>(toolbarView_)->setImage(ui::Image::imageNamed(kBarImage));
    // The bar is an image view with buttons inside it, so it has to accept touches for their taps
    // to arrive.
    toolbarView_->setUserInteractionEnabled(true);
    toolbarView_->setName("schedule.bar");
    // The table grows with the view; the bar follows the table's frame.
    tableView_ = makeProgrammeTabTable(ui::Rect(0, 0, size.width, size.height - kBarHeight), "schedule.table", self,
                                       self, std::static_pointer_cast<ProgrammeTabTableObserver>(self));
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(tableView_);
    view()->addSubview(toolbarView_);

    const double third = size.width / 3;
    // The bar buttons share the width equally: on a view 320 wide each gets about 106.7, starting
    // at 0, 106.7 and 213.3.
    clockTimeBtn_ = barButton(0, third, kTimeButtonTitle, kBlue, &QVZBLiveViewController::clockTimeBtnClicked);
    clockNowBtn_ = barButton(third, third, kNowButtonTitle, ui::Color::blackColor(),
                             &QVZBLiveViewController::clockNowBtnClicked);
    clockDateBtn_ = barButton(2 * third, third, clockDateBtnTitle_, kBlue, &QVZBLiveViewController::clockDateBtnClicked);
    getZBLiveList();
}

void QVZBLiveViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear. Both pass className(), so the two calls
    // name the same page.
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVZBLiveViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

std::shared_ptr<ui::Button> QVZBLiveViewController::barButton(double x, double width, const std::string& title,
                                                              const ui::Color& colour,
                                                              void (QVZBLiveViewController::*action)(ui::Button&)) {
    // The frame is in the bar's own coordinates, hence y is 0. toolbarView_ must exist before this
    // is called, because the button is added to it here.
    auto button = ui::Button::create(ui::Rect(x, 0, width, kBarHeight));
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(colour, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(12));
    button->addTarget(sharedFromThis<QVZBLiveViewController>(), action, ui::ControlEvent::TouchUpInside);
    toolbarView_->addSubview(button);
    return button;
}

void QVZBLiveViewController::observeValueForKeyPath(std::string_view keyPath) {
    // Other key paths are ignored, and so is a frame change that arrives while viewDidLoad has not
    // yet stored both views.
    if (keyPath != "frame" || !tableView_ || !toolbarView_) return;
    ui::Rect bar = toolbarView_->frame();
    // Just the y position follows the table. If the table shrinks from 442 to 400 high at the top
    // of the view, the bar moves from 442 to 400.
    bar.origin.y = tableView_->frame().maxY();
    toolbarView_->setFrame(bar);
}

// ---- loading ----

void QVZBLiveViewController::getZBLiveList() {
    sdk::ProgressHUD::showHUDAddedTo(view(), ui::Animated::Yes);
    const std::string day = fnd::DateFormatter("yyyy-MM-dd").stringFromDate(currentDate_);
    std::weak_ptr<QVZBLiveViewController> weak = sharedFromThis<QVZBLiveViewController>();
    // Only the day asked for last fills the rows: the reply of a day chosen
    // before it, arriving later, would show that day under the new one.
    const long request = ++listRequest_;
    // The range covers one calendar day, for instance "2024-03-01 00:00:00" to "2024-03-01
    // 23:59:59". The callbacks get a weak pointer, so a pending request does not keep the
    // controller alive.
    QVHTTPRequestLive::getZBLiveChannelListWithStartTime(
        base::format("%@ 00:00:00", day), base::format("%@ 23:59:59", day),
        base::guard(weak, [request](QVZBLiveViewController& self, const QVHTTPRequestOperation::Pointer&,
                                    const QVHTTPRequestOperation::ResponseObject& reply) {
            sdk::ProgressHUD::hideHUDForView(self.view(), ui::Animated::Yes);
            // The progress view is hidden for a late reply too, but the rows change only when the
            // captured number is still the newest. With requests 1 and 2 sent, a reply to 1 is
            // dropped here.
            if (reply && request == self.listRequest_) self.loaded(*reply);
        }),
        base::guard(weak, [](QVZBLiveViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            sdk::ProgressHUD::hideHUDForView(self.view(), ui::Animated::Yes);
            // A failure is reported and leaves the rows on screen as they were.
            QVHTTPResponseProgress::httpRequestError(error);
        }));
}

void QVZBLiveViewController::loaded(const base::Value& reply) {
    if (!QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(reply)) return;
    // Cells are keyed by row number, so cells of the former day would be reused for the new one if
    // they stayed. A reply that fails the check above returns before this and keeps the old rows
    // and cells together.
    cellDic_.clear();
    const base::Array* list = reply.findArray("list");
    channelList_ = list ? groupedByChannel(*list) : std::vector<Group>{};
    tableView_->reloadData();
}

// ---- rows ----

long QVZBLiveViewController::numberOfRowsInSection(ui::TableView&, long) { return long(channelList_.size()); }

ui::TableViewCellPtr QVZBLiveViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A row's cell is made once per reply so its strip keeps its place.
    auto& cell = cellDic_[ip.row];
    if (!cell) {
        cell = QVZBLiveTableViewCell::create();
        // A new cell starts at currentTime_, so a row first shown after a slot was chosen opens at
        // that slot as well.
        cell->setProgramArray(channelList_.at(std::size_t(ip.row)), currentTime_);
    }
    return cell;
}

void QVZBLiveViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || std::size_t(ip.row) >= channelList_.size()) return;
    const auto found = cellDic_.find(ip.row);
    // The strip may have been scrolled, so the cell is asked which programme it shows now. A row
    // without a cell counts as showing its first programme.
    const long shown = found != cellDic_.end() ? found->second->getCurrentProgramIndex() : 0;
    const Group& group = channelList_[std::size_t(ip.row)];
    if (shown < 0 || std::size_t(shown) >= group.size()) return;
    auto detail = QVLiveDetailViewController::create();
    // The detail gets its own copy of the model, since it writes values from its reply into the
    // programme it holds. Sharing the object would change this row's data.
    detail->setProgram(std::make_shared<QVLiveModelProgram>(group[std::size_t(shown)]));
    detail->setDetailType(QVLiveDetailViewController::kFromSchedule);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}

// ---- the menus ----

void QVZBLiveViewController::openOverlay() {
    // An overlay that is already open is kept, so overlayView_ refers to one view at a time and
    // dismissOverlayView removes it.
    if (overlayView_) return;
    overlayView_ = ui::View::create(view()->bounds());
    overlayView_->setName("schedule.overlay");
    overlayView_->setBackgroundColor(ui::Color::clearColor());
    overlayView_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(sharedFromThis<QVZBLiveViewController>(), &QVZBLiveViewController::overlayTapped));
    view()->addSubview(overlayView_);
}

void QVZBLiveViewController::overlayTapped(ui::GestureRecognizer&) { dismissOverlayView(); }

void QVZBLiveViewController::dismissOverlayView() {
    if (!overlayView_) return;
    overlayView_->removeFromSuperview();
    // Clearing the pointer is what lets openOverlay build a new overlay next time.
    overlayView_.reset();
}

std::shared_ptr<ui::Button> QVZBLiveViewController::menuItem(const ui::Rect& frame, const std::string& title,
                                                             long tag, const ui::Color& colour,
                                                             void (QVZBLiveViewController::*action)(ui::Button&)) {
    auto item = ui::Button::create(frame);
    item->setBackgroundImage(ui::Image::imageNamed(kMenuImage), ui::ControlState::Normal);
    item->titleLabel()->setFont(ui::Font::systemFontOfSize(12));
    item->setTitle(title, ui::ControlState::Normal);
    item->setTitleColor(colour, ui::ControlState::Normal);
    item->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    item->setTag(tag);
    item->addTarget(sharedFromThis<QVZBLiveViewController>(), action, ui::ControlEvent::TouchUpInside);
    return item;
}

void QVZBLiveViewController::clockTimeBtnClicked(ui::Button& sender) {
    openOverlay();
    const auto& texts = clockTimeMenuItemTexts();
    const ui::Rect pressed = sender.frame();
    const double h = pressed.size.height;
    // The menu ends at the bar's top edge. Four items of height 38 make it 152 high, so with the
    // bar at y 442 it starts at 290.
    const double top = toolbarView_->frame().origin.y - double(texts.size()) * h;
    auto menu = ui::View::create(ui::Rect(pressed.origin.x, top, pressed.size.width, double(texts.size()) * h));
    menu->setName("schedule.timeMenu");
    for (std::size_t k = 0; k < texts.size(); ++k) {
        menu->addSubview(menuItem(ui::Rect(0, double(k) * h, pressed.size.width, h), texts[k], long(k),
                                  ui::Color::rgb255(77, 188, 230), &QVZBLiveViewController::clockTimeMenuItemClicked));
    }
    overlayView_->addSubview(menu);
}

void QVZBLiveViewController::clockTimeMenuItemClicked(ui::Button& sender) {
    const long k = sender.tag();
    dismissOverlayView();
    if (k < 0 || std::size_t(k) >= clockTimeMenuItemValues().size()) return;
    clockTimeBtn_->setTitle(clockTimeMenuItemTexts()[std::size_t(k)], ui::ControlState::Normal);
    currentTime_ = clockTimeMenuItemValues()[std::size_t(k)];
    // This moves the cells made so far without a request. Rows that have no cell yet read
    // currentTime_ when theirs is made.
    for (const auto& [row, cell] : cellDic_) cell->setCurrentProgramWithTime(currentTime_);
}

void QVZBLiveViewController::clockDateBtnClicked(ui::Button&) {
    openOverlay();
    const ui::Rect button = clockDateBtn_->frame();
    const double h = button.size.height;
    const double top = toolbarView_->frame().origin.y - 7 * h;
    auto menu = ui::View::create(ui::Rect(button.origin.x, top, button.size.width, 7 * h));
    menu->setName("schedule.dayMenu");
    for (long i = 0; i < 7; ++i) {
        const ui::Color colour = i < weekIndex_    ? ui::Color::rgb255(92, 190, 233)
                                 : i == weekIndex_ ? ui::Color::rgb255(51, 51, 51)
                                                   : ui::Color::rgb255(128, 128, 128);
        // Days are stacked upwards: Monday sits at the bottom (6 * h) and Sunday at the top (0).
        // The tag is the distance from today, so with today at 4 Monday carries -4 and Sunday 2.
        menu->addSubview(menuItem(ui::Rect(0, double(6 - i) * h, button.size.width, h), dayMenuTitle(i, weekIndex_),
                                  i - weekIndex_, colour, &QVZBLiveViewController::clockDateMenuItemClicked));
    }
    overlayView_->addSubview(menu);
}

void QVZBLiveViewController::clockDateMenuItemClicked(ui::Button& sender) {
    dismissOverlayView();
    clockDateBtn_->setTitle(sender.titleForState(ui::ControlState::Normal).value_or(""), ui::ControlState::Normal);
    // The tag is a signed number of days: -4 goes back 345600 seconds from now. It counts from the
    // present moment and not from the day shown, so repeated choices do not add up.
    currentDate_ = rt::now() + double(sender.tag()) * kSecondsPerDay;
    getZBLiveList();
}

void QVZBLiveViewController::clockNowBtnClicked(ui::Button&) { resetToNow(); }

void QVZBLiveViewController::resetToNow() {
    // Puts back both titles that the menus replaced. The strips move to the present time once the
    // reply arrives, because loaded drops the old cells and new ones are made with the updated
    // currentTime_.
    clockDateBtn_->setTitle(clockDateBtnTitle_, ui::ControlState::Normal);
    clockTimeBtn_->setTitle(kTimeButtonTitle, ui::ControlState::Normal);
    currentDate_ = rt::now();
    currentTime_ = timeOfDay(currentDate_);
    getZBLiveList();
}
