/*
 * Shows a user's favourites as a timeline, one table section per day with that day's items as
 * rows, and opens the item that is tapped. A load starts on the main thread, fetches on a serial
 * queue and comes back to the main thread, where a good answer replaces the day list and the items
 * keyed by day before the table is made or reloaded. The table callbacks read those two members
 * directly, so they have to change together. A failed answer leaves them alone and shows an error
 * panel over what is already there.
 */
#include "app/news/detail/favourites/CollectingTimesTamp.h"

#include "app/account/record/InforResource.h"
#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/news/News.h"
#include "app/news/detail/NewsDetailViewController.h"
#include "app/news/detail/favourites/CollectCellNews.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The bar, the table and the day headers share this fixed width; the table's height follows the
// view.
constexpr double kBarWidth = 320;
constexpr double kBarHeight = 50;
// A day string is "yyyyMMdd"; its length and places count characters.
constexpr std::size_t kDayTextLength = 8;

// The values match an item's "newstype" field. The wide underlying type lets a number outside 1 to
// 3 be cast without harm; it then matches no case.
enum class FavouriteKind : std::int64_t { News = 1, VideoNews = 2, ImageNews = 3 };

ui::Color timelineColour() { return ui::Color::rgb255(87, 189, 235); }
ui::Color headerTextColour() { return ui::Color::rgb255(62, 62, 62); }

// An item that is not a dictionary, or a field that yields no text, gives an empty string, so
// callers can use the result without checking.
std::string favouriteText(const base::Value& item, const char* key) {
    const base::Dictionary* fields = item.asDictionary();
    return fields ? account_reply::textOf(fields->find(key)).value_or("") : std::string();
}

std::shared_ptr<ui::Label> headerLabel(const ui::Rect& frame, double fontSize, std::string text) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(headerTextColour());
    label->setText(std::move(text));
    return label;
}

}  // namespace

std::shared_ptr<CollectingTimesTamp> CollectingTimesTamp::create() {
    return std::shared_ptr<CollectingTimesTamp>(new CollectingTimesTamp());
}

// Takes the two characters from place 6: "20240315" gives "15". The length check keeps the range
// inside the string, and a shorter text gives an empty label.
std::string CollectingTimesTamp::dayTextOf(const std::string& day) {
    return base::text::utf16Length(day) < kDayTextLength ? std::string()
                                                         : base::text::substring(day, base::Range{6, 2});
}

// Takes the two characters from place 4 and adds the slash and the month sign: "20240315" gives
// "/03月", to be read after the day number.
std::string CollectingTimesTamp::monthTextOf(const std::string& day) {
    return base::text::utf16Length(day) < kDayTextLength ? std::string()
                                                         : "/" + base::text::substring(day, base::Range{4, 2}) + "月";
}

void CollectingTimesTamp::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildTitleBar();
    // The first load that succeeds for this view makes its table: a view
    // loaded again (after a memory warning under an opened item) gets a
    // table of its own rather than reloading the last view's.
    tableView_.reset();

    // The panel and the queue have to exist before the load below, which shows the one and adds
    // its work to the other.
    progress_ = ProgressPanel::initWithDiscloseView(view());
    view()->addSubview(progress_);
    operationQueue_ = rt::OperationQueue::create();
    // One load at a time means the answers reach the main thread in the order the loads were
    // started, so an older answer cannot overwrite a newer one.
    operationQueue_->setMaxConcurrentOperationCount(1);
    beginLoadCollectData();
}

// The bar from the view's top, the title and the back button below the
// status bar's strip.
void CollectingTimesTamp::buildTitleBar() {
    // With a status bar offset of 20 the bar is 70 high and the title fills the 50 below the
    // strip. The button, 44 high and starting 3 further down, is centred in that part.
    const double sizeXY = kit::statusBarOffset();
    auto bar = ui::View::create(ui::Rect(0, 0, kBarWidth, sizeXY + kBarHeight));
    bar->setName("titleBar");
    bar->setBackgroundColor(timelineColour());
    view()->addSubview(bar);
    auto title = kit::makeBarTitle(ui::Rect(0, sizeXY, kBarWidth, kBarHeight));
    title->setText(kTitle);
    view()->addSubview(title);
    auto back = kit::makeBarButton("back", ui::Rect(0, sizeXY + 3, 50, 44), "Public-BackBtn.png", "Public-BackBtnON.png");
    back->setHidden(false);
    back->addTarget(sharedFromThis<CollectingTimesTamp>(), &CollectingTimesTamp::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);
}

void CollectingTimesTamp::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // Coming back from an opened item (or the sign-in) reloads the timeline.
    beginLoadCollectData();
}

void CollectingTimesTamp::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// ---- loading ----

void CollectingTimesTamp::beginLoadCollectData() {
    // The queue is made when the view loads, so a call before that does nothing.
    if (!operationQueue_) return;
    // Whatever id the personal record holds goes out (none when nobody has
    // signed in); the service's answer decides what is shown.
    std::optional<std::string> uid;
    if (auto info = InforResource::getPersonalInfo()) uid = info->userId;
    progress_->setLabelText(kit::kLoadingText);
    // Subviews added later lie on top, so the panel is raised again before it is shown.
    view()->bringSubviewToFront(progress_);
    progress_->show(ui::Animated::Yes);
    // The waiting work holds the screen weakly and carries its own copy of the id, so it neither
    // keeps a closed screen alive nor reads the personal record from the queue's thread.
    std::weak_ptr<CollectingTimesTamp> weak = sharedFromThis<CollectingTimesTamp>();
    operationQueue_->addOperationWithBlock([weak, uid] { synchronousLoadCollectData(weak, uid); });
}

// Runs on the queue's thread, where waiting for the service does not hold up the interface. It is
// static so that it cannot touch the screen's members there; the reply is moved into a block for
// the main thread, and the guard skips that block if the screen has gone.
void CollectingTimesTamp::synchronousLoadCollectData(const std::weak_ptr<CollectingTimesTamp>& screen,
                                                     const std::optional<std::string>& uid) {
    auto reply = GetUserCenterData().getCollectionTimerData(uid);
    rt::DispatchQueue::main()->async(base::guard(
        screen, [reply = std::move(reply)](CollectingTimesTamp& self) { self.collectDataAnswered(reply); }));
}

void CollectingTimesTamp::collectDataAnswered(const std::optional<base::Dictionary>& reply) {
    // The success test has to turn down a missing reply, because the reply is dereferenced right
    // after it.
    if (!account_reply::succeeded(reply)) {
        requestError(account_reply::messageOf(reply).value_or(""));
        return;
    }
    const base::Dictionary* data = reply->findDictionary("data");
    // A successful answer without "data" counts as an empty one: it clears the timeline instead of
    // showing an error.
    didFinishLoadingCollcetDataWithResults(data ? *data : base::Dictionary());
}

// Runs on the main thread and replaces the old content outright, without merging. A "timeline" of
// "20240315" and "2024" leaves one section, whose rows are then looked up in "news" under the key
// "20240315". If either part is missing, its member ends up empty.
void CollectingTimesTamp::didFinishLoadingCollcetDataWithResults(const base::Dictionary& data) {
    result_data_ = data;
    timeLine_.clear();
    if (const base::Array* days = data.findArray("timeline")) {
        for (const auto& day : *days) {
            // A day that cannot hold a month and a day is left out.
            const std::string* text = day.asString();
            if (text && base::text::utf16Length(*text) >= kDayTextLength) timeLine_.push_back(*text);
        }
    }
    const base::Dictionary* news = data.findDictionary("news");
    news_data_ = news ? *news : base::Dictionary();
    progress_->hide(ui::Animated::Yes);
    initView();
}

// Takes the busy panel away first, then puts the message over the view. The table and its data
// stay as the last good answer left them.
void CollectingTimesTamp::requestError(const std::string& message) {
    progress_->hide(ui::Animated::Yes);
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(sharedFromThis<CollectingTimesTamp>()));
}

// Fades out the error panel and nothing more; the screen stays open.
void CollectingTimesTamp::backToMainUI() { errorPanel_.fadeOut(); }

void CollectingTimesTamp::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

void CollectingTimesTamp::initView() {
    // Later answers reuse the table, which asks its data source again for the sections and rows.
    if (tableView_) {
        tableView_->reloadData();
        return;
    }
    auto self = sharedFromThis<CollectingTimesTamp>();
    const double top = kit::statusBarOffset() + kBarHeight;
    tableView_ = ui::TableView::create(ui::Rect(0, top, kBarWidth, view()->bounds().size.height - top));
    tableView_->setName("myTableView");
    tableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    // The screen owns the table, so the table is handed weak references back; strong ones would
    // form a cycle and neither would be freed.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    // The busy panel stays over the table.
    view()->bringSubviewToFront(progress_);
}

// ---- the table ----

const base::Array* CollectingTimesTamp::itemsOfDay(long section) const {
    // The section must be below the size of the day list, which holds as long as the table is
    // reloaded after each change. The result is null when "news" has no array for that day.
    return news_data_.findArray(timeLine_[static_cast<std::size_t>(section)]);
}

// The pointer leads into the stored answer and is valid until the next answer replaces it, so it
// should not be kept. The row is not checked here; it has to come from the count given to the
// table.
const base::Value* CollectingTimesTamp::itemAt(const ui::IndexPath& indexPath) const {
    const base::Array* items = itemsOfDay(indexPath.section);
    if (!items) return nullptr;
    return &(*items)[static_cast<std::size_t>(indexPath.row)];
}

long CollectingTimesTamp::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(timeLine_.size()); }

long CollectingTimesTamp::numberOfRowsInSection(ui::TableView&, long section) {
    const base::Array* items = itemsOfDay(section);
    // A day without items keeps its section, with no rows in it.
    return items ? static_cast<long>(items->size()) : 0;
}

std::optional<double> CollectingTimesTamp::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return CollectCellNews::kHeight;
}

std::shared_ptr<ui::View> CollectingTimesTamp::viewForHeaderInSection(ui::TableView&, long section) {
    const std::string& day = timeLine_[static_cast<std::size_t>(section)];
    auto header = ui::View::create(ui::Rect(0, 0, kBarWidth, 20));
    header->setName("dayHeader");
    // The line has the same place and width as the one in the rows, so the timeline runs on
    // through the header. The dot, 16 wide from 23, has its middle at 31, which is also the middle
    // of the line from 30 to 32.
    auto line = ui::View::create(ui::Rect(30, 0, 2, 40));
    line->setBackgroundColor(timelineColour());
    header->addSubview(line);
    auto dot = ui::ImageView::create(ui::Rect(23, 5, 16, 16));
    dot->setImage(ui::Image::imageNamed(kDotImage));
    header->addSubview(dot);
    auto dayLabel = headerLabel(ui::Rect(40, 6.5, 25, 14), 17, dayTextOf(day));
    dayLabel->setName("day");
    header->addSubview(dayLabel);
    auto monthLabel = headerLabel(ui::Rect(60, 10, 40, 10), 12, monthTextOf(day));
    monthLabel->setName("month");
    header->addSubview(monthLabel);
    return header;
}

ui::TableViewCellPtr CollectingTimesTamp::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The cast gives null both when no cell is waiting and when the cell is of another type; in
    // either case a new one is made.
    auto cell = std::dynamic_pointer_cast<CollectCellNews>(table.dequeueReusableCellWithIdentifier("cell"));
    if (!cell) cell = CollectCellNews::initWithStyle(ui::TableViewCellStyle::Default, "cell");
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    // The first row of a day has the light band, the next the darker one.
    cell->cell_bg()->setBackgroundColor(indexPath.row % 2 != 0 ? ui::Color::grey255(203) : ui::Color::grey255(253));
    const base::Value* item = itemAt(indexPath);
    // The picture and the title are set even when they are empty, because a reused cell still
    // holds those of the row it showed before.
    const std::string picture = item ? favouriteText(*item, "img") : std::string();
    sdk::setImageWithURL(cell->imageView_suolu(), picture, nullptr);
    cell->title_label()->setText(item ? favouriteText(*item, "title") : std::string());
    return cell;
}

void CollectingTimesTamp::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const base::Value* item = itemAt(indexPath);
    const base::Dictionary* fields = item ? item->asDictionary() : nullptr;
    const base::Value* kind = fields ? fields->find("newstype") : nullptr;
    // Without a "newstype" there is no telling which screen fits, so the tap does nothing.
    if (!kind) return;
    const std::string title = favouriteText(*item, "title");
    const std::string newsId = favouriteText(*item, "newsid");
    const std::string picture = favouriteText(*item, "img");
    switch (static_cast<FavouriteKind>(kind->intValue())) {
        case FavouriteKind::News: {
            auto news = News::create();
            news->title = title;
            news->newsId = newsId;
            auto detail = NewsDetailViewController::create();
            detail->startLoadViewWithNews(std::move(news));
            presentViewController(detail, ui::Animated::Yes);
            return;
        }
        case FavouriteKind::VideoNews: {
            // The item's fields go out under other keys: "newsid" becomes "newsId", "digest"
            // becomes "summary" and "img" becomes "VedioDetailImage". The whole set is nested
            // under "videoNews".
            const base::Dictionary videoNews{{"title", title},
                                             {"newsId", newsId},
                                             {"summary", favouriteText(*item, "digest")},
                                             {"VedioDetailImage", picture}};
            presentViewController(ScreenTable::makeScreen("VideoNewsDetailViewController",
                                                          base::Dictionary{{"videoNews", videoNews}}),
                                  ui::Animated::Yes);
            return;
        }
        case FavouriteKind::ImageNews:
            // The gallery's maker makes the item's model, asks for its
            // pictures by the id and reloads the gallery once the model is
            // ready; the previous gallery and model go, and with them their
            // observation.
            currentGarrey_ = ScreenTable::makeScreen(
                "ImageGelleryController",
                base::Dictionary{{"newsID", newsId}, {"title", title}, {"imageURL", picture}});
            // The model is taken from the gallery just made, so this has to follow the line above.
            // Both are kept in members, where they stay until the next gallery replaces them or
            // this screen goes.
            currentGalleryModel_ = ScreenTable::modelHandedAlong(*currentGarrey_);
            setTitle("返回");
            presentViewController(currentGarrey_, ui::Animated::Yes);
            return;
    }
}
