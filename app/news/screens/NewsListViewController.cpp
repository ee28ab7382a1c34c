/*
 * Shows a mixed list of news, adverts and subjects in one table and turns taps into new screens or
 * a request for more rows. The records live in newsList_, while listCount_ is the row count given
 * to the table, so a count above the list's size yields the trailing "More" row. For a record row,
 * cellForRowAtIndexPath picks a reuse identifier, setupCell builds the matching view once, and
 * assignNews fills it on each pass and stores the row number in its button's tag. showNewsWithBtn
 * later reads that tag to find the record again.
 */
#include "app/news/screens/NewsListViewController.h"

#include <algorithm>

#include "app/kit/nav/ScreenTable.h"
#include "app/news/Advertising.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/rows/NewsRowViews.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Perform.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kArrowImage = "smartright.png";

// The arrow at the right end of a row.
void addArrow(ui::View& contentView) {
    // With a row height of 70 the top is 70 / 2 - 6 = 29, so the 11 point picture spans 29 to 40,
    // about the middle of the row.
    auto arrow = ui::ImageView::create(ui::Rect(310, NewsListViewController::kRowHeight / 2 - 6, 7, 11));
    arrow->setName("arrow");
    arrow->setImage(ui::Image::imageNamed(kArrowImage));
    contentView.addSubview(arrow);
}

}  // namespace

std::shared_ptr<NewsListViewController> NewsListViewController::initWithNewsList(Rows newsList, bool /*isMore*/) {
    // The constructor is protected, which std::make_shared could not reach, hence the plain new.
    // The shared_ptr must own the screen before self() is used, so the table is wired in
    // viewDidLoad and not in the constructor.
    return std::shared_ptr<NewsListViewController>(new NewsListViewController(std::move(newsList)));
}

std::shared_ptr<NewsListViewController> NewsListViewController::initWithNibName(const std::string& /*nibName*/) {
    return initWithNewsList();
}

std::shared_ptr<NewsListViewController> NewsListViewController::self() {
    return sharedFromThis<NewsListViewController>();
}

void NewsListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Until this runs newsTableView_ is null, which is why reloadNewsList and appendTableWith test
    // it before touching the table.
    newsTableView_ = ui::TableView::create(ui::Rect(0, 70, 320, 341));
    newsTableView_->setName("newsTableView");
    newsTableView_->setRowHeight(kRowHeight);
    newsTableView_->setBackgroundColor(ui::Color::yellowColor());
    newsTableView_->setDataSource(self());
    newsTableView_->setDelegate(self());
    view()->addSubview(newsTableView_);
}

void NewsListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear; both pass className(), so the two calls
    // name the same page.
    sdk::AppAnalytics::beginLogPageView(className());
    newsTableView_->reloadData();
}

void NewsListViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// ---- the list ----

void NewsListViewController::reloadNewsList(Rows list, bool more) {
    newsList_ = std::move(list);
    // The count must be right before reloadData, because numberOfRowsInSection returns it
    // unchanged. Ten records with `more` set give 11: rows 0 to 9 are records and row 10 is the
    // "More" row.
    listCount_ = static_cast<std::int64_t>(newsList_.size()) + (more ? 1 : 0);
    if (newsTableView_) newsTableView_->reloadData();
}

void NewsListViewController::appendTableWith(const Rows& rows) {
    // Taken before the loop grows the list, as it is the row number of the first added record.
    const long first = static_cast<long>(newsList_.size());
    // Holds the latest batch only, so showNewsWithBtn can page through that batch. Adverts and
    // subjects are left out of it but still enter newsList_.
    newsDetailList_.clear();
    for (const auto& row : rows) {
        newsList_.push_back(row);
        if (auto news = std::dynamic_pointer_cast<News>(row)) newsDetailList_.push_back(std::move(news));
    }
    // Raised before the insertion, so the data source already answers with the new total when the
    // table hears of the rows. A "More" row stays last: with 10 records and a count of 11, adding
    // 5 gives a count of 16, inserts rows 10 to 14 and leaves row 15 for "More".
    listCount_ += static_cast<std::int64_t>(rows.size());
    if (!newsTableView_) return;
    // The new rows follow the ones before, without animation.
    std::vector<ui::IndexPath> added;
    for (long row = first; row < first + static_cast<long>(rows.size()); ++row) {
        added.push_back(ui::IndexPath::forRow(row, 0));
    }
    newsTableView_->insertRowsAtIndexPaths(added, ui::RowAnimation::None);
}

std::shared_ptr<base::Object> NewsListViewController::getNewsByIndex(std::size_t index) const {
    // A negative row cast to size_t becomes a huge index and gives null too. Callers need no check
    // of their own, since each cast of a null record fails and they fall through.
    return index < newsList_.size() ? newsList_[index] : nullptr;
}

void NewsListViewController::loadMore() {
    // Sends this screen along as the object, so an observer can tell which list is asking. No rows
    // change here; they arrive through reloadNewsList or appendTableWith.
    fnd::NotificationCenter::defaultCenter().postNotificationName(kGetMoreNewsListNotification,
                                                                  base::Value(std::shared_ptr<base::Object>(self())));
}

// ---- rows ----

long NewsListViewController::cellType(long row) const {
    // Big and single items share kNewsKind, and so does a missing record or one of another class.
    // These kinds are not all numbers cellIdf knows: kSubjectKind is 6, which it would map to its
    // default.
    const auto record = getNewsByIndex(static_cast<std::size_t>(row));
    if (std::dynamic_pointer_cast<Advertising>(record)) return kAdvertKind;
    if (std::dynamic_pointer_cast<Subject>(record)) return kSubjectKind;
    return kNewsKind;
}

std::string NewsListViewController::cellIdf(long kind) {
    switch (kind) {
    case 1: return "idf-vbig";
    case 2: return "idf-vad";
    case 3: return "idf-vadbig";
    case 4: return "idf-vsubjectbig";
    case 5: return "idf-vbigsubjectbig";
    default: return "idf-vsingle";
    }
}

// Each row view has an identifier of its own, so a reused cell always holds
// the view its new row needs.
std::string NewsListViewController::rowIdentifier(long row) const {
    // The tests must match the choices in setupCell, since a dequeued cell keeps the view built
    // for its identifier. Big items, adverts and subjects are settled before the fallback, so
    // cellType is left with single items and unknown records, giving kind 0 and "idf-vsingle".
    const auto record = getNewsByIndex(static_cast<std::size_t>(row));
    if (auto news = std::dynamic_pointer_cast<News>(record); news && news->isBigNews()) return cellIdf(1);
    if (auto ad = std::dynamic_pointer_cast<Advertising>(record)) return cellIdf(ad->rows < 2 ? 2 : 3);
    if (std::dynamic_pointer_cast<Subject>(record)) return cellIdf(4);
    return cellIdf(cellType(row));
}

void NewsListViewController::setupCell(ui::TableViewCell& cell, long row) {
    // Reads the table's width, so it needs viewDidLoad to have run. Big views get the same
    // kRowHeight as the others, matching the height reported for each row.
    const ui::Rect frame(0, 0, newsTableView_->frame().size.width, kRowHeight);
    cell.contentView()->setFrame(frame);
    const auto record = getNewsByIndex(static_cast<std::size_t>(row));
    std::shared_ptr<NewsPreview> view;
    bool arrow = false;
    if (auto news = std::dynamic_pointer_cast<News>(record)) {
        if (news->isBigNews()) {
            view = BigNewsView::create(frame);
            view->setTag(kBigNewsTag);
        } else {
            view = SingleRowHeightNewsView::create(frame);
            view->setTag(kSingleNewsTag);
            arrow = true;
        }
    } else if (auto ad = std::dynamic_pointer_cast<Advertising>(record)) {
        // An advert whose `rows` is 0 or 1 gets the small view and 2 or more the big one, the same
        // split as in rowIdentifier. The tag set next is how assignNews finds the view again.
        view = ad->rows < 2 ? AdView::create(frame) : BigAdView::create(frame);
        view->setTag(ad->rows < 2 ? kAdvertTag : kBigAdvertTag);
    } else if (std::dynamic_pointer_cast<Subject>(record)) {
        view = SubjectView::create(frame);
        view->setTag(kSubjectTag);
        view->setBackgroundColor(ui::Color::grey255(248));
        arrow = true;
    }
    // A record of no known class leaves the cell empty, without a view or an arrow.
    if (!view) return;
    // A big item's picture takes no tap of its own.
    if (view->tag() != kBigNewsTag) view->assignTarget(self(), &NewsListViewController::showNewsWithBtn);
    cell.contentView()->addSubview(view);
    if (arrow) addArrow(*cell.contentView());
}

void NewsListViewController::assignNews(ui::TableViewCell& cell, long row) {
    const auto record = getNewsByIndex(static_cast<std::size_t>(row));
    auto viewTagged = [&cell](long tag) {
        // Button tags hold row numbers and can equal a view tag: row 2's button has the value of
        // kBigNewsTag. The cast turns such a match into null, so the callers go on to their second
        // tag.
        return std::dynamic_pointer_cast<NewsPreview>(cell.contentView()->viewWithTag(tag));
    };
    std::shared_ptr<NewsPreview> view;
    if (auto news = std::dynamic_pointer_cast<News>(record)) {
        view = viewTagged(kBigNewsTag);
        if (!view) view = viewTagged(kSingleNewsTag);
        if (view) view->setNews(news);
    } else if (auto ad = std::dynamic_pointer_cast<Advertising>(record)) {
        view = viewTagged(kAdvertTag);
        if (!view) view = viewTagged(kBigAdvertTag);
        if (view) view->setAd(ad);
    } else if (auto subject = std::dynamic_pointer_cast<Subject>(record)) {
        view = viewTagged(kSubjectTag);
        if (view) view->setSubject(subject);
    }
    // Must be set on each pass and not just in setupCell: a cell reused for row 12 after row 3
    // would otherwise open record 3.
    if (view) view->bottomBtn()->setTag(row);
}

void NewsListViewController::showNewsWithBtn(ui::Button& sender) {
    // A negative tag is read as row 0.
    const auto record = getNewsByIndex(static_cast<std::size_t>(std::max(0L, sender.tag())));
    if (auto news = std::dynamic_pointer_cast<News>(record)) {
        // The items appended last are paged through; a list given whole
        // has none of those, so its own items are.
        std::vector<std::shared_ptr<News>> pages = newsDetailList_;
        // The search compares pointers, not contents. After 5 news items are appended to 10, a tap
        // on row 12 finds its item in the batch and opens page 2 of 5, while row 3 is not in it
        // and falls back to the news of the whole list.
        if (std::find(pages.begin(), pages.end(), news) == pages.end()) {
            pages.clear();
            for (const auto& row : newsList_) {
                if (auto item = std::dynamic_pointer_cast<News>(row)) pages.push_back(std::move(item));
            }
        }
        base::Array list;
        for (const auto& item : pages) list.push_back(base::Value(item));
        // Counts news items only, so it can differ from the row: in a list of item, advert, item,
        // a tap on row 2 gives index 1. The item is always found, because the fallback list is
        // built from the list the record came from.
        const auto index = std::find(pages.begin(), pages.end(), news) - pages.begin();
        presentScreen("NewsDetailViewController",
                      base::Dictionary{{"newsList", list}, {"index", static_cast<std::int64_t>(index)}});
    } else if (auto ad = std::dynamic_pointer_cast<Advertising>(record)) {
        // A missing link and an empty one are treated alike: the tap does nothing.
        if (ad->linkUrl.value_or("").empty()) return;
        presentScreen("AdDetailViewController", base::Dictionary{{"ad", ad}});
    } else if (auto subject = std::dynamic_pointer_cast<Subject>(record)) {
        presentScreen("SubjectListViewController", base::Dictionary{{"subject", subject}});
    }
}

void NewsListViewController::presentScreen(std::string_view className, const base::Dictionary& properties) {
    // The screen is built from its name and properties, so this class needs no detail screen's
    // type.
    presentViewController(ScreenTable::makeScreen(className, properties), ui::Animated::Yes);
}

// ---- table ----

long NewsListViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(listCount_); }

ui::TableViewCellPtr NewsListViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Comes before any record lookup, as the "More" row has no record behind it.
    if (ip.row >= static_cast<long>(newsList_.size())) {
        auto cell = table.dequeueReusableCellWithIdentifier(kMoreIdentifier);
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kMoreIdentifier);
        // Set even on a reused cell, which may still show kLoadingText from an earlier tap.
        cell->textLabel()->setText(kMoreText);
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
        return cell;
    }
    const std::string identifier = rowIdentifier(ip.row);
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
        // Runs for new cells only. Doing it for a dequeued one would stack a second row view over
        // the first.
        setupCell(*cell, ip.row);
    }
    assignNews(*cell, ip.row);
    return cell;
}

std::optional<double> NewsListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return cellHeight(ip.row);
}

void NewsListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Record rows do nothing here; their taps come through the row view's button to
    // showNewsWithBtn.
    if (ip.row == static_cast<long>(newsList_.size())) {
        if (auto cell = table.cellForRowAtIndexPath(ip)) cell->textLabel()->setText(kLoadingText);
        // The owner hears of it on a later turn, so the tap returns at once.
        rt::performAfterDelay(self(), "loadMore", [](NewsListViewController& screen) { screen.loadMore(); }, 0);
        table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    }
}
