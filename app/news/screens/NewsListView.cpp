/*
 * Shows one channel's news, or the subjects, as a table filled page by page, with adverts among
 * the rows, an optional banner and an optional pull-to-refresh header. A load goes through
 * requestPage to a parse method, which turns the reply into rows of dataList_ and reloads the
 * table; a failed load alerts and, if the list is empty, shows stored rows. newsList_ holds the
 * news among those rows for the detail screen. The paging flags and the request number decide
 * which page may be asked for and whether its reply still counts, so a refresh runs
 * restartFromPageOne before its request.
 */
#include "app/news/screens/NewsListView.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/news/Advertising.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/rows/NewsRowViews.h"
#include "app/news/rows/QVMorePicTableViewCell.h"
#include "app/news/screens/NewsScreenSupport.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "app/util/Util.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using news_screens::optionalPlainText;
using news_screens::optionalText;

namespace {

// A news item with a first and a second picture shows as the row of three.
bool isMultiPicture(const News& news) {
    // A missing picture counts the same as an empty one. Both the choice of cell and the row
    // height rest on this test, so the two stay in step when it changes.
    return !news.photo.value_or("").empty() && !news.photo1.value_or("").empty();
}

// Null stands both for a row outside the list and for a row that is no news item. Callers can
// therefore pass the number of the "more" row, which equals rows.size(), without a check of their
// own.
std::shared_ptr<News> newsAt(const std::vector<std::shared_ptr<base::Object>>& rows, long row) {
    if (row < 0 || row >= static_cast<long>(rows.size())) return nullptr;
    return std::dynamic_pointer_cast<News>(rows[static_cast<std::size_t>(row)]);
}

std::shared_ptr<ImageShow> pictureAt(std::string src) {
    auto picture = ImageShow::create();
    picture->src = std::move(src);
    return picture;
}

base::Array objectsOf(const std::vector<std::shared_ptr<News>>& list) {
    base::Array objects;
    for (const auto& news : list) objects.push_back(base::Value(news));
    return objects;
}

}  // namespace

std::shared_ptr<NewsListView> NewsListView::initWithFrame(const ui::Rect& frame, PullDown isPullDown) {
    return adopt(new NewsListView(frame, isPullDown));
}

// The identity is the list's address, so operations filed under it are cancelled while that
// address still belongs to this list. The page and banner callbacks need no such step, as they
// hold the list by a weak pointer.
NewsListView::~NewsListView() { DownloadOperation::cancelDownloadByIdentity(this); }

std::shared_ptr<NewsListView> NewsListView::self() { return sharedFromThis<NewsListView>(); }

// The table and its parts are set up here and not in the constructor because self() needs a shared
// pointer that already owns the object, and none exists while the constructor runs.
void NewsListView::didCreate() {
    ui::View::didCreate();
    tableView_ = ui::TableView::create(bounds());
    tableView_->setName("newsTable");
    // The table is the list: it follows the list's size when a host resizes it.
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setBackgroundColor(ui::Color::grey255(248));
    tableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    tableView_->setDataSource(self());
    tableView_->setDelegate(self());
    addSubview(tableView_);

    newsListUpdatingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    newsListUpdatingIndicator_->setName("newsListUpdatingIndicator");
    newsListUpdatingIndicator_->setHidesWhenStopped(true);
    newsListUpdatingIndicator_->setCenter(tableView_->center());
    addSubview(newsListUpdatingIndicator_);

    if (pullDown_ == PullDown::Yes) {
        const double height = tableView_->frame().size.height;
        // The header lies directly above the first row: on a table 400 points high it spans y -400
        // to 0. As a subview of the table it scrolls with the rows and comes into sight when the
        // list is pulled down past its top.
        refreshHeaderView_ = GlimRefreshTableHeaderView::initWithFrame(
            ui::Rect(0, -height, bounds().size.width, height), glim_position::kHeader);
        refreshHeaderView_->setDelegate(self());
        tableView_->addSubview(refreshHeaderView_);
    }
}

void NewsListView::startIndicator() { newsListUpdatingIndicator_->startAnimating(); }

void NewsListView::stopIndicator() { newsListUpdatingIndicator_->stopAnimating(); }

// ---- loading ----

void NewsListView::updateNewsList(const std::string& channelId, ReOrder reOrder) {
    curChannelId_ = channelId;
    // With isMore_ cleared, takePage replaces the rows instead of adding to them, and the raised
    // request number makes a reply still on its way miss the comparison in requestPage.
    if (reOrder == ReOrder::Yes) {
        dataList_.clear();
        isMore_ = false;
        pageNum_ = 1;
        // A page asked for before belongs to the old order.
        pageLoading_ = false;
        ++pageRequest_;
    }
    // Rows already loaded end the call, so selecting a channel again asks the server for nothing,
    // neither a page nor the banner. A new order gets past this because its rows were cleared
    // above.
    if (!dataList_.empty()) return;
    if (publicTag_ == kNewsChannel) getInforAdvertisementData();
    getMoreNewsList();
}

// Loads once: a list that has rows is left as it is, and a renewal comes through
// reloadTableViewDataSource.
void NewsListView::updateSubject() {
    if (dataList_.empty()) getSubjects();
}

void NewsListView::getMoreNewsList() {
    // A list without a channel id holds subjects, so it sends no news request. requestNewsPage
    // relies on this check, since it would otherwise ask with an empty id.
    if (!curChannelId_) return;
    requestPage(Mode::News);
}

// Begins at page 1 whatever was read before, while getMoreSubjectList goes on from the present
// pageNum_.
void NewsListView::getSubjects() {
    startIndicator();
    pageNum_ = 1;
    getMoreSubjectList();
}

void NewsListView::getMoreSubjectList() { requestPage(Mode::Subjects); }

void NewsListView::requestPage(Mode mode) {
    // isend_ keeps the value of the last reply until a new one is parsed. A refresh after the last
    // page must still go out, which is why reloading_ overrides it.
    if (isend_ && !reloading_) return;
    // pageNum_ moves on when a reply is parsed, not when a page is asked for, so a second request
    // at this point would fetch the same page again.
    if (pageLoading_) return;
    startIndicator();
    pageLoading_ = true;
    // The callbacks keep this number and compare it with the current one. Say request 7 is on its
    // way when a refresh starts: restartFromPageOne raises the counter to 8, the new request takes
    // 9, and the reply to 7 is dropped without touching pageLoading_, which by then belongs to
    // request 9.
    const std::uint64_t request = ++pageRequest_;
    auto replied = base::guard(std::weak_ptr<NewsListView>(self()),
                               [mode, request](NewsListView& list, const QVHTTPRequestOperation::Pointer&,
                                               const QVHTTPRequestOperation::ResponseObject& reply) {
                                   if (request != list.pageRequest_) return;
                                   list.pageLoading_ = false;
                                   list.pageReplied(mode, reply ? &*reply : nullptr);
                               });
    auto failed = base::guard(std::weak_ptr<NewsListView>(self()),
                              [mode, request](NewsListView& list, const QVHTTPRequestOperation::Pointer&,
                                              const fnd::Error&) {
                                  if (request != list.pageRequest_) return;
                                  list.pageLoading_ = false;
                                  mode == Mode::News ? list.newsPageFailed() : list.subjectPageFailed();
                              });
    auto engine = QVHTTPRequestEngine::getInstance();
    if (mode == Mode::News) {
        requestNewsPage(static_cast<std::int64_t>(pageNum_), std::move(replied), std::move(failed));
    } else {
        engine->getSubjectNewsList(static_cast<std::int64_t>(pageNum_), std::move(replied), std::move(failed));
    }
}

void NewsListView::requestNewsPage(std::int64_t page, QVHTTPRequestEngine::Success success,
                                   QVHTTPRequestEngine::Failure failure) {
    QVHTTPRequestEngine::getInstance()->getChannelInfoListWithID(curChannelId_.value_or(""), page, std::move(success),
                                                                 std::move(failure));
}

// A reply without a body arrives here as null and is passed on as such; both parse methods treat
// it like a reply that is no dictionary.
void NewsListView::pageReplied(Mode mode, const base::Value* reply) {
    if (mode == Mode::News) {
        parseListView(reply);
    } else {
        parseSubjectList(reply);
    }
}

// A reply that is no dictionary changes no rows, but the load has ended.
void NewsListView::endFailedLoad() {
    stopIndicator();
    doneLoadingTableViewData();
}

void NewsListView::parseListView(const base::Value* reply) {
    const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
    if (!envelope) {
        // Leaving before pageNum_ is raised means that the next request asks for this same page
        // again.
        endFailedLoad();
        return;
    }
    ++pageNum_;
    stopIndicator();
    doneLoadingTableViewData();
    // isMore_ still describes the state before this reply: false means that this page starts the
    // list afresh. The test has to come before takeNewsPage, which sets the flag to true by way of
    // takePage.
    if (!isMore_) newsList_.clear();

    const base::Dictionary* data = envelope->findDictionary("data");
    const base::Value* isend = data ? data->find("isend") : nullptr;
    // A reply without "isend" counts as having more pages to come.
    isend_ = isend && isend->boolValue();

    const base::Value* items = data ? data->find("list") : nullptr;
    // Judged on the raw list, before newsPageFrom leaves out records it does not show. A page
    // whose records are all left out still counts as having had items, and placeAdverts then moves
    // its adverts up.
    const bool pageHadItems = items && items->asArray() && !items->asArray()->empty();
    // Adverts sit at the top level of the reply, beside "data".
    takeNewsPage(newsPageFrom(items), envelope->find("list2"), pageHadItems);
    storeAndShowRows();
}

// The news goes into newsList_ first, while the page holds nothing else; after placeAdverts the
// static cast would no longer be valid for each element. The same objects go into both lists,
// which openNewsDetail needs to find a tapped item again.
void NewsListView::takeNewsPage(Page page, const base::Value* adverts, bool pageHadItems) {
    for (const auto& element : page) newsList_.push_back(std::static_pointer_cast<News>(element));
    placeAdverts(page, adverts, pageHadItems);
    // The index counts places within this page, adverts included, and starts at 0 again on the
    // next page. With an advert in first place, the first news item gets index 1.
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (auto news = std::dynamic_pointer_cast<News>(page[i])) news->index = static_cast<std::int64_t>(i);
    }
    takePage(std::move(page));
}

void NewsListView::storeAndShowRows() {
    // The whole list so far is handed to the database, not just the new page, so what is saved
    // under the channel covers the rows on screen. Lists with another publicTag_ are not saved.
    if (publicTag_ == kNewsChannel) {
        Resource::sharedResource()->db()->saveNewsList(dataList_, curChannelId_.value_or(""));
    }
    tableView_->reloadData();
    // Reached after a reply was read, so an empty list here means that the channel has nothing to
    // show; a failed request has its own message.
    if (dataList_.empty()) {
        ui::AlertView::create(std::nullopt, std::string(kEmptyChannelMessage), self(), std::string("确定"))->show();
    }
}

NewsListView::Page NewsListView::newsPageFrom(const base::Value* items) const {
    Page page;
    const base::Array* list = items ? items->asArray() : nullptr;
    if (!list) return page;
    for (const auto& element : *list) {
        const base::Dictionary* record = element.asDictionary();
        if (!record) continue;
        const base::Value* type = record->find("type");
        const std::int64_t kind = type ? type->intValue() : 0;
        // Records of a kind above 3 get no row. A record without "type" counts as kind 0 and is
        // kept.
        if (kind > 3) continue;
        auto news = News::create();
        news->newsId = optionalText(*record, "news_id");
        news->title = optionalPlainText(*record, "title");
        news->type = kind;
        news->date = optionalPlainText(*record, "date");
        // The names shift by one: the reply's "photo2" goes into photo1 and its "photo3" into
        // photo2. isMultiPicture therefore tests the reply's "photo" and "photo2".
        news->photo = stringObjectForKey(*record, "photo");
        news->photo1 = stringObjectForKey(*record, "photo2");
        news->photo2 = stringObjectForKey(*record, "photo3");
        news->isImgeNews = stringObjectForKey(*record, "isImgeNews");
        if (const base::Array* pics = record->findArray("pics")) news->pics = *pics;
        news->content = optionalPlainText(*record, "digest");
        news->link = optionalPlainText(*record, "showlink");
        news->image_Image = pictureAt(stringObjectForKey(*record, "imgurl"));
        news->sharedImageURL = optionalPlainText(*record, "imgurl");
        news->channelId = curChannelId_;
        page.push_back(std::move(news));
    }
    return page;
}

// Each advert goes in at its "pos" (at the end when the page is shorter);
// then, when the page had items, every advert moves one place up, so it
// ends one place before its "pos" counted after the adverts before it.
void NewsListView::placeAdverts(Page& page, const base::Value* adverts, bool pageHadItems) {
    const base::Array* list = adverts ? adverts->asArray() : nullptr;
    if (list) {
        for (const auto& element : *list) {
            auto ad = DicElement::elementWithDic<Advertising>(&element);
            if (!ad) continue;
            const base::Dictionary& record = *element.asDictionary();
            if (record.find("src")) ad->image = pictureAt(stringObjectForKey(record, "src"));
            // A negative "pos" counts as 0, and the insertion point is capped at the page's end,
            // since an iterator past the end would be invalid. With "pos" 9 and four items the
            // advert goes in as the fifth.
            const auto at = static_cast<std::size_t>(std::max<std::int64_t>(ad->pos, 0));
            page.insert(page.begin() + static_cast<std::ptrdiff_t>(std::min(at, page.size())), std::move(ad));
        }
    }
    // For a page A B C D and an advert with "pos" 2, the insertion gives A B ad C D, and the loop
    // below turns it into A ad B C D.
    if (!pageHadItems || page.empty()) return;
    // Going from left to right, an advert that has moved up lies behind the loop and is not moved
    // a second time. An advert in the first place has nothing before it, so the loop starts at 1.
    for (std::size_t i = 1; i < page.size(); ++i) {
        if (std::dynamic_pointer_cast<Advertising>(page[i])) std::swap(page[i], page[i - 1]);
    }
}

// isMore_ doubles as the mark that a first page has arrived. While it is false the page replaces
// the rows, which lets a refresh keep the old rows on screen until now; setting it true makes the
// next page append.
void NewsListView::takePage(Page page) {
    if (!isMore_) dataList_.clear();
    dataList_.insert(dataList_.end(), page.begin(), page.end());
    isMore_ = true;
}

// Collects the news from the rows in row order, leaving out adverts and subjects, so that stored
// rows can also be opened through openNewsDetail. For a list of subjects the result is empty.
void NewsListView::rebuildNewsListFromRows() {
    newsList_.clear();
    for (const auto& row : dataList_) {
        if (auto news = std::dynamic_pointer_cast<News>(row)) newsList_.push_back(std::move(news));
    }
}

void NewsListView::newsPageFailed() {
    stopIndicator();
    Util::alertWithTitle("", kNoServerMessage)->show();
    // Whether rows are shown or not, a running pull-to-refresh ends here.
    doneLoadingTableViewData();
    if (dataList_.empty()) showStoredNews();
    // Needed even when no stored rows came in: a failed refresh has left isMore_ false, so the
    // "more" row goes, and after a failed further page the reload puts kMoreText back in place of
    // kLoadingText.
    tableView_->reloadData();
}

// The callers make sure that dataList_ is empty; the stored rows are appended without clearing, so
// a call on a filled list would mix the two.
void NewsListView::showStoredNews() {
    for (auto& news : Resource::sharedResource()->db()->newsListByID(curChannelId_.value_or(""))) {
        dataList_.push_back(std::move(news));
    }
    rebuildNewsListFromRows();
}

// ---- subjects ----

void NewsListView::parseSubjectList(const base::Value* reply) {
    const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
    if (!envelope) {
        endFailedLoad();
        return;
    }
    ++pageNum_;
    // From here on loadMoreAtMark asks for further pages of subjects instead of news.
    subjectList_ = true;
    const base::Dictionary* data = envelope->findDictionary("data");
    const base::Value* isend = data ? data->find("isend") : nullptr;
    isend_ = isend && isend->boolValue();
    stopIndicator();
    doneLoadingTableViewData();

    Page page;
    const base::Array* list = data ? data->findArray("list") : nullptr;
    // Without a list the loop runs over an empty array. Because one branch is a temporary, the
    // whole expression yields an array of its own, which lives until the loop ends.
    for (const auto& element : list ? *list : base::Array()) {
        const base::Dictionary* record = element.asDictionary();
        if (!record) continue;
        auto subject = Subject::create();
        subject->subjectId = optionalText(*record, "subject_id");
        subject->title = optionalPlainText(*record, "title");
        subject->link = optionalPlainText(*record, "link");
        subject->image_Image = pictureAt(stringObjectForKey(*record, "imgurl"));
        subject->index = static_cast<std::int64_t>(page.size());
        page.push_back(std::move(subject));
    }
    takeSubjectPage(std::move(page));
}

// Appends (or replaces the rows with) a page of subjects; a short page is
// the last. The stored subjects become this page.
void NewsListView::takeSubjectPage(Page page) {
    if (!isMore_) dataList_.clear();
    // The static cast below holds because both callers fill the page with subjects and nothing
    // else.
    std::vector<std::shared_ptr<Subject>> subjects;
    for (const auto& element : page) subjects.push_back(std::static_pointer_cast<Subject>(element));
    dataList_.insert(dataList_.end(), page.begin(), page.end());
    // Set after the rows were cleared or kept above. On a short page it becomes false, which
    // removes the "more" row and also makes the next page, that of a refresh, replace the rows.
    isMore_ = page.size() == kSubjectPageSize;
    Resource::sharedResource()->db()->saveSubjectsList(subjects);
    tableView_->reloadData();
}

void NewsListView::subjectPageFailed() {
    stopIndicator();
    Util::alertWithTitle("", kNoServerMessage)->show();
    doneLoadingTableViewData();
    // Rows already on screen win over stored ones; the database is read just for an empty list.
    if (dataList_.empty()) showStoredSubjects();
    tableView_->reloadData();
}

void NewsListView::showStoredSubjects() {
    for (auto& subject : Resource::sharedResource()->db()->subjectList()) dataList_.push_back(std::move(subject));
    rebuildNewsListFromRows();
}

// ---- the banner ----

// The banner is asked for from a thread of its own; the engine answers on
// the main queue.
void NewsListView::getInforAdvertisementData() {
    if (!curChannelId_) return;
    auto arrived = base::guard(std::weak_ptr<NewsListView>(self()),
                               [](NewsListView& list, const QVHTTPRequestOperation::Pointer&,
                                  const QVHTTPRequestOperation::ResponseObject& reply) {
                                   list.finishInforAdvertisementData(reply ? &*reply : nullptr);
                               });
    // The channel id is copied into the thread's closure, so the thread does not read
    // curChannelId_ while the list may be changing it. There is no failure callback: a failed
    // request leaves the table's header as it was.
    rt::Thread::detach([channelId = *curChannelId_, arrived = std::move(arrived)] {
        QVHTTPRequestEngine::getInstance()->getChannelBannerWithID(channelId, arrived, nullptr);
    });
}

// Only a reply with code 0, an empty message and at least one banner shows
// one; the first is the banner.
void NewsListView::finishInforAdvertisementData(const base::Value* reply) {
    const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
    if (!envelope) return;
    const base::Value* code = envelope->find("errorCode");
    const base::Value* message = envelope->find("errorMsg");
    const base::Array* banners = envelope->findArray("data");
    // The code is compared through its text form. A missing code or message counts as a failure,
    // just like a wrong one.
    if (!code || code->description() != "0" || !message || !message->description().empty()) return;
    if (!banners || banners->empty() || !banners->front().asDictionary()) return;
    // The record is copied because it outlives the reply: present reads it again when the banner
    // is tapped.
    adDic_ = *banners->front().asDictionary();
    buildBanner(*adDic_);
}

void NewsListView::buildBanner(const base::Dictionary& record) {
    const double width = kit::screenWidth();
    auto banner = ui::ImageView::create(ui::Rect(0, 0, width, kBannerHeight));
    banner->setName("adImageView");
    sdk::setImageWithURL(banner, stringObjectForKey(record, "img_url"), ui::Image::imageNamed(kBannerPlaceholder));
    banner->setContentMode(ui::ContentMode::ScaleAspectFill);
    banner->setClipsToBounds(true);
    const base::Value* type = record.find("type");
    // The tag carries the banner's type to present, which chooses the screen by it. Without a type
    // it is 0, which matches no case there, so a tap does nothing.
    banner->setTag(type ? type->intValue() : 0);
    banner->setUserInteractionEnabled(true);
    banner->addGestureRecognizer(ui::TapGestureRecognizer::create(self(), &NewsListView::bannerTapped));

    auto shade = ui::ImageView::create(ui::Rect(0, 100, width, 40));
    shade->setName("bannerShade");
    shade->setImage(ui::Image::imageNamed(kBannerShadeImage));
    shade->setAlpha(0.5);
    banner->addSubview(shade);

    // The title covers the same strip as the shade, y 100 to 140, and is added after it, so the
    // text lies above the half-transparent image.
    auto title = ui::Label::create(ui::Rect(0, 100, width, 40));
    title->setName("bannerTitle");
    title->setText(stringObjectForKey(record, "title"));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(ui::Color::whiteColor());
    title->setFont(ui::Font::systemFontOfSize(17));
    title->setBackgroundColor(ui::Color::clearColor());
    banner->addSubview(title);

    adImageView_ = banner;
    tableView_->setTableHeaderView(banner);
}

void NewsListView::bannerTapped(ui::GestureRecognizer&) { present(); }

void NewsListView::present() {
    // Both are needed: the record supplies the texts, the image view's tag the type.
    if (!adDic_ || !adImageView_) return;
    const base::Dictionary& banner = *adDic_;
    auto text = [&banner](std::string_view key) { return stringObjectForKey(banner, key); };
    switch (adImageView_->tag()) {
    case 1: {
        sdk::AppAnalytics::event(text("title"), "新闻_" + channelStr_, "大图推荐");
        auto news = News::create();
        news->title = text("title");
        news->newsId = text("id");
        news->link = text("showlink");
        news->sharedImageURL = text("img_url");
        // The banner's item is not part of newsList_, so it is passed alone under "news", where
        // openNewsDetail passes the whole list and an index.
        presentScreen("NewsDetailViewController", base::Dictionary{{"isHuodong", isHuodong_}, {"news", news}});
        break;
    }
    case 2:
        presentScreen("VideoNewsDetailViewController",
                      base::Dictionary{{"newsId", text("id")}, {"title", text("title")}, {"src", text("src")},
                                       {"link", text("link")}});
        break;
    case 3:
        showGallery(base::Dictionary{{"newsID", text("id")}, {"title", text("title")}, {"imageURL", text("src")},
                                     {"link", text("link")}});
        break;
    case 4: {
        auto subject = Subject::create();
        // The banner record spells this key "subjectid", while parseSubjectList reads "subject_id"
        // from the records of the list.
        subject->subjectId = text("subjectid");
        subject->title = text("title");
        subject->link = text("link");
        presentScreen("SubjectListViewController", base::Dictionary{{"subject", subject}});
        break;
    }
    case 5: {
        // Without an "id" the poll screen shows every poll.
        base::Dictionary properties{{"nibName", "VoteidViewController"}};
        if (const base::Value* id = banner.find("id"); id && !id->isNull()) properties.set("voteId", text("id"));
        presentInNavigation("VoteidViewController", properties);
        break;
    }
    case 99:
        presentInNavigation("QVNewWebViewController", base::Dictionary{{"requestUrl", text("link")}});
        break;
    default:
        break;
    }
}

// ---- row taps ----

void NewsListView::showNewsWithBtn(ui::Button& sender) {
    // The tag is the row number that assignNews wrote when the cell was last filled. It can be out
    // of range by now: updateNewsList with a new order clears dataList_ at once, while the table
    // keeps its old cells until the reply reloads it.
    const long row = sender.tag();
    if (row < 0 || row >= static_cast<long>(dataList_.size())) return;
    const auto& record = dataList_[static_cast<std::size_t>(row)];
    if (auto news = std::dynamic_pointer_cast<News>(record)) {
        if (news->type > 3) return;
        sdk::AppAnalytics::event(news->title.value_or(""), "新闻_" + channelStr_, "列表");
        if (news->isImgeNews.value_or("") == "1") {
            openGallery(*news);
        } else {
            openNewsDetail(*news);
        }
    } else if (auto ad = std::dynamic_pointer_cast<Advertising>(record)) {
        // An advert without a link is just a picture; a tap on it opens nothing.
        if (ad->linkUrl.value_or("").empty()) return;
        presentScreen("AdDetailViewController", base::Dictionary{{"ad", ad}});
    } else if (auto subject = std::dynamic_pointer_cast<Subject>(record)) {
        presentScreen("SubjectListViewController", base::Dictionary{{"subject", subject}});
    }
}

void NewsListView::openNewsDetail(const News& news) {
    // The item is found by identity, not by its id, so the index is right even if two items are
    // equal in content. It counts news alone: with the rows advert, N1, N2, a tap on row 2 passes
    // index 1, so paging in the detail screen skips adverts. An item that is not in newsList_
    // opens nothing.
    const auto at = std::find_if(newsList_.begin(), newsList_.end(),
                                 [&news](const std::shared_ptr<News>& item) { return item.get() == &news; });
    if (at == newsList_.end()) return;
    presentScreen("NewsDetailViewController",
                  base::Dictionary{{"isHuodong", isHuodong_},
                                   {"newsList", objectsOf(newsList_)},
                                   {"index", static_cast<std::int64_t>(at - newsList_.begin())}});
}

void NewsListView::openGallery(const News& news) {
    const std::string link = news.linkUrl.value_or("");
    showGallery(base::Dictionary{{"newsID", news.newsId.value_or("")},
                                 {"title", news.title.value_or("")},
                                 {"imageURL", news.source.value_or("")},
                                 {"link", link},
                                 {"shareLink", link},
                                 {"pics", news.pics}});
}

void NewsListView::showGallery(const base::Dictionary& properties) {
    // The host is looked up first, so a list that lies in no controller neither makes the gallery
    // nor loads an item into it.
    auto host = viewController();
    if (!host) return;
    // The gallery made on the first tap stays with the list; each later
    // item is loaded into it (a screen the table could not load, the
    // placeholder of a class without a maker, is made again).
    if (!imageGelleryController_ ||
        !ScreenTableLoaders::loadScreen(*imageGelleryController_, "ImageGelleryController", properties)) {
        imageGelleryController_ = ScreenTable::makeScreen("ImageGelleryController", properties);
    }
    host->presentViewController(imageGelleryController_, ui::Animated::Yes);
}

void NewsListView::presentScreen(std::string_view className, const base::Dictionary& properties) {
    auto host = viewController();
    if (!host) return;
    host->presentViewController(ScreenTable::makeScreen(className, properties), ui::Animated::Yes);
}

void NewsListView::presentInNavigation(std::string_view className, const base::Dictionary& properties) {
    kit::presentInNavigation(ScreenTable::makeScreen(className, properties), viewController());
}

// ---- rows ----

long NewsListView::cellType(long row) const {
    if (row < 0 || row >= static_cast<long>(dataList_.size())) return kOtherRow;
    const auto& record = dataList_[static_cast<std::size_t>(row)];
    if (std::dynamic_pointer_cast<News>(record)) return kNewsRow;
    if (std::dynamic_pointer_cast<Advertising>(record)) return kAdvertRow;
    if (std::dynamic_pointer_cast<Subject>(record)) return kSubjectRow;
    return kOtherRow;
}

double NewsListView::cellHeight(long row) const {
    // The "more" row lies just past the data and gets the normal height; without this check
    // cellType would class it as kOtherRow and give it kOtherRowHeight.
    if (row >= static_cast<long>(dataList_.size())) return kRowHeight;
    return cellType(row) == kOtherRow ? kOtherRowHeight : kRowHeight;
}

// Cells are reused by this identifier, and setupCell puts just one kind of row view into a cell.
// News, adverts and subjects therefore need identifiers of their own, or assignNews would look for
// a view that the reused cell does not hold.
std::string NewsListView::cellIdf(long row) const {
    switch (cellType(row)) {
    case kAdvertRow: return "idf-vad";
    case kSubjectKind: return "idf-vsubject";
    case kSubjectRow: return "idf-vchannel";
    default: return "idf-vsingle";
    }
}

// Runs once for a new cell, not on reuse: it adds the empty row view, marks it with a tag and
// connects its button. The tag is how assignNews finds the view again, so both methods must use
// the same one for a kind.
void NewsListView::setupCell(ui::TableViewCell& cell, long row) {
    const ui::Rect frame(0, 0, tableView_->frame().size.width, cellHeight(row));
    cell.contentView()->setFrame(frame);
    std::shared_ptr<NewsPreview> view;
    long tag = 0;
    switch (cellType(row)) {
    case kNewsRow:
        view = SingleRowHeightNewsView::create(frame);
        tag = kNewsViewTag;
        break;
    case kAdvertRow:
        view = AdView::create(frame);
        tag = kAdvertViewTag;
        break;
    case kSubjectRow:
        view = SubjectView::create(frame);
        tag = kSubjectViewTag;
        break;
    default:
        return;
    }
    view->assignTarget(self(), &NewsListView::showNewsWithBtn);
    view->setTag(tag);
    cell.contentView()->addSubview(view);
}

// Fills the view that setupCell made. The row must lie within dataList_, as it is used unchecked;
// cellForRowAtIndexPath has dealt with the "more" row before. The static casts hold because
// cellType has just tested the record's class.
void NewsListView::assignNews(ui::TableViewCell& cell, long row) {
    const auto& record = dataList_[static_cast<std::size_t>(row)];
    std::shared_ptr<NewsPreview> view;
    switch (cellType(row)) {
    case kNewsRow:
        view = std::dynamic_pointer_cast<NewsPreview>(cell.contentView()->viewWithTag(kNewsViewTag));
        if (view) view->setNews(std::static_pointer_cast<News>(record));
        break;
    case kAdvertRow:
        view = std::dynamic_pointer_cast<NewsPreview>(cell.contentView()->viewWithTag(kAdvertViewTag));
        if (view) view->setAd(std::static_pointer_cast<Advertising>(record));
        break;
    case kSubjectRow:
        view = std::dynamic_pointer_cast<NewsPreview>(cell.contentView()->viewWithTag(kSubjectViewTag));
        if (view) view->setSubject(std::static_pointer_cast<Subject>(record));
        break;
    default:
        break;
    }
    // Written on each fill, since a reused cell still carries the number of the row it showed
    // before, and showNewsWithBtn would open that one.
    if (view) view->bottomBtn()->setTag(row);
}

// ---- table ----

bool NewsListView::hasMoreRow() const { return isMore_ && !isend_; }

long NewsListView::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataList_.size()) + (hasMoreRow() ? 1 : 0);
}

ui::TableViewCellPtr NewsListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const long row = ip.row;
    if (row >= static_cast<long>(dataList_.size())) {
        auto cell = table.dequeueReusableCellWithIdentifier(kMoreIdentifier);
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kMoreIdentifier);
        // Kept so that loadMoreAtMark can find this cell and change its text while a page loads.
        currentIndexPath_ = ip;
        cell->textLabel()->setText(kMoreText);
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
        cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
        return cell;
    }
    // This test must match the one in heightForRowAtIndexPath, and it comes before cellIdf because
    // cellType classes these items as plain news rows.
    if (auto news = newsAt(dataList_, row); news && isMultiPicture(*news)) {
        auto cell = std::dynamic_pointer_cast<QVMorePicTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVMorePicTableViewCell::kReuseIdentifier));
        if (!cell) {
            cell = QVMorePicTableViewCell::initWithStyle(ui::TableViewCellStyle::Default,
                                                         QVMorePicTableViewCell::kReuseIdentifier);
        }
        cell->setCellContent(*news);
        return cell;
    }
    const std::string identifier = cellIdf(row);
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->contentView()->setBackgroundColor(ui::Color::clearColor());
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        setupCell(*cell, row);
    }
    assignNews(*cell, row);
    return cell;
}

std::optional<double> NewsListView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (auto news = newsAt(dataList_, ip.row); news && isMultiPicture(*news)) return QVMorePicTableViewCell::kHeight;
    return cellHeight(ip.row);
}

// Rows without a tap button (the rows of three pictures) open their item
// here; the gallery rule of the tap button does not apply.
void NewsListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    if (auto news = newsAt(dataList_, ip.row)) openNewsDetail(*news);
}

// ---- scrolling ----

void NewsListView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
    const double offset = scrollView.contentOffset().y;
    if (offset < 0) {
        // Pulled past the top, a hidden bar comes back at once, except while a refresh runs. The
        // early return leaves currentFloat_ at the last offset that was not negative, so the
        // bounce back is not measured from a negative value.
        if (diffMovBool_ && !reloading_) {
            if (auto host = listDelegate()) host->hiddenSecondeView(BarHidden::No);
            diffMovBool_ = false;
        }
        return;
    }
    if (&scrollView != tableView_.get()) return;
    // The offset is kept as a float: the move is judged in that precision.
    const auto y = static_cast<float>(offset);
    // Must come before currentFloat_ is set: the method compares the new offset with the old one,
    // and after the assignment the two would be equal and no move would show.
    followScrollForBar(y);
    currentFloat_ = y;
    loadMoreAtMark(scrollView);
}

// Reading down hides the host's bar; scrolling back up shows it, except
// near the end of the list, where the list bounces back.
void NewsListView::followScrollForBar(float offset) {
    const float previous = currentFloat_;
    const double end = tableView_->contentSize().height - tableView_->frame().size.height;
    // diffMovBool_ is true while the bar is hidden by this list, so the host is told on a change
    // and not on each scroll step. Going from offset 100 to 101 hides the bar; going back to 99
    // shows it, provided 99 lies at least kBarEndMargin before the end.
    if (diffMovBool_) {
        if (offset < previous && offset <= end - kBarEndMargin) {
            diffMovBool_ = false;
            if (auto host = listDelegate()) host->hiddenSecondeView(BarHidden::No);
        }
    } else if (offset > previous) {
        if (auto host = listDelegate()) host->hiddenSecondeView(BarHidden::Yes);
        diffMovBool_ = true;
    }
}

// The next page is asked for once the list lies at its mark, 5 points past
// its end, or further, unless one is on its way. A drag moves the offset in
// uneven steps, so it passes over any one exact offset.
void NewsListView::loadMoreAtMark(ui::ScrollView& scrollView) {
    if (!hasMoreRow() || pageLoading_) return;
    // Content 1800 points high in a 500-point table ends at offset 1300, so a distance of 5 puts
    // the mark at 1305. Content shorter than the table would give a negative end; it is taken as
    // 0, and the list still has to be pulled up by the distance.
    const double end = std::max(0.0, scrollView.contentSize().height - scrollView.frame().size.height);
    if (scrollView.contentOffset().y < end + kLoadMoreDistance) return;
    // The stored path may date from a shorter list. Its cell is changed only while it still is the
    // row after the last record; otherwise the loading text would land on an ordinary row.
    if (currentIndexPath_ && currentIndexPath_->row == static_cast<long>(dataList_.size())) {
        if (auto cell = tableView_->cellForRowAtIndexPath(*currentIndexPath_)) cell->textLabel()->setText(kLoadingText);
    }
    if (subjectList_) {
        getMoreSubjectList();
    } else {
        getMoreNewsList();
    }
}

void NewsListView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView_) refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

void NewsListView::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
    // A scroll started by code ends here. Taking its offset as the new starting point lets the
    // next drag be compared with where the list now lies.
    currentFloat_ = static_cast<float>(scrollView.contentOffset().y);
}

void NewsListView::clickedButtonAtIndex(ui::AlertView&, long) {}

// ---- pull to refresh ----

void NewsListView::reloadTableViewDataSource() {
    // Has to come first: it clears the state by which requestPage would refuse the request, namely
    // a page under way or an ended list.
    restartFromPageOne();
    if (curChannelId_) {
        getMoreNewsList();
    } else {
        getSubjects();
    }
}

// A list of subjects has no channel: no page of news may replace its rows,
// and no refresh is started that no reply would end.
void NewsListView::refreshTable() {
    if (!curChannelId_) return;
    restartFromPageOne();
    getMoreNewsList();
}

// The rows stay until the reply replaces them; the reply of a page asked
// for before is dropped.
void NewsListView::restartFromPageOne() {
    // Because isMore_ is already false when the list scrolls to its top below, that scroll cannot
    // ask for a further page through loadMoreAtMark.
    isMore_ = false;
    pageNum_ = 1;
    reloading_ = true;
    pageLoading_ = false;
    ++pageRequest_;
    tableView_->scrollRectToVisible(ui::Rect(0, 0, 1, 1), ui::Animated::No);
}

// Each way in which a load ends must pass through here. Until it does, the header keeps its
// loading state and reloading_ keeps the bar from being shown by a pull past the top.
void NewsListView::doneLoadingTableViewData() {
    reloading_ = false;
    if (refreshHeaderView_) refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void NewsListView::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) {
    reloadTableViewDataSource();
}

base::Date NewsListView::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) {
    return rt::now();
}

// ---- the old web service ----

void NewsListView::wsopt(WSOperation& operation, const base::Value& info) {
    const base::Dictionary* reply = info.asDictionary();
    const base::Value* list = reply ? reply->find("list") : nullptr;
    const base::Array* items = list ? list->asArray() : nullptr;
    if (operation.optType() == kGetSubjectListMethod) {
        // Set as in parseSubjectList, so that further pages are asked for as subjects.
        subjectList_ = true;
        stopIndicator();
        doneLoadingTableViewData();
        Page page;
        for (const auto& element : items ? *items : base::Array()) {
            auto subject = DicElement::elementWithDic<Subject>(&element);
            if (!subject) continue;
            subject->index = static_cast<std::int64_t>(page.size());
            page.push_back(std::move(subject));
        }
        takeSubjectPage(std::move(page));
        return;
    }
    if (operation.optType() != kGetNewsListByChannelIdMethod) return;
    stopIndicator();
    doneLoadingTableViewData();
    // Like parseListView, this has to test isMore_ before takeNewsPage sets it.
    if (!isMore_) newsList_.clear();
    Page page;
    for (const auto& element : items ? *items : base::Array()) {
        auto news = DicElement::elementWithDic<News>(&element);
        if (!news) continue;
        news->channelId = curChannelId_;
        page.push_back(std::move(news));
    }
    // Here the adverts lie beside "list" in the same dictionary, not one level above it as in
    // parseListView.
    takeNewsPage(std::move(page), reply ? reply->find("list2") : nullptr, items && !items->empty());
    // This service tells the number of items ("str"): more pages follow
    // while the pages so far hold fewer.
    const std::int64_t total = base::Value(stringObjectForKey(info, "str")).intValue();
    // Overrides the true that takePage has just set, so it must follow takeNewsPage. With a total
    // of 45, page 1 gives 20 < 45 and more pages follow; page 3 gives 60 < 45 and the list ends.
    isMore_ = static_cast<std::int64_t>(pageNum_) * 20 < total;
    storeAndShowRows();
}

// A failure of the old service leaves a running pull-to-refresh to its own
// page request, which ends it.
bool NewsListView::wsopt(WSOperation& operation, const fnd::Error&) {
    stopIndicator();
    Util::alertWithTitle("", kNoServerMessage)->show();
    // The kind of request decides which stored rows fill an empty list; rows already shown stay.
    if (dataList_.empty()) {
        if (operation.optType() == kGetSubjectListMethod) {
            showStoredSubjects();
        } else {
            showStoredNews();
        }
    }
    tableView_->reloadData();
    return true;
}
