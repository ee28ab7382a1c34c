/*
 * Fetches the channel list, then one page of news per channel, then the HTML of each item's detail
 * page, and stores all three in the database for later reading. The steps run one after another:
 * each answer or page event advances an index and starts the next request, so one list request or
 * page load is under way at a time. isDownloading_ gates the callbacks, and late ones are dropped
 * once a run has ended. Progress is kept in static values and announced by notification with the
 * instance as its object.
 */
#include "app/news/download/Download.h"

#include <algorithm>
#include <mutex>

#include "app/network/CheckNetwork.h"
#include "app/network/NullSafe.h"
#include "app/network/QueryString.h"
#include "app/news/Channel.h"
#include "app/news/News.h"
#include "app/storage/DataBase.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/Resource.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Perform.h"
#include "platform/ui/alerts/AlertView.h"

namespace {

constexpr int kDownloadCellularNetwork = 1;
constexpr const char* kDetailTimeoutSelector = "detailTimedOut";
constexpr std::string_view kDetailHtmlScript = "document.getElementsByTagName('html')[0].innerHTML";

// The lock guards both the shared instance and the automatic flag, and is taken for every access
// to either.
struct DownloaderState {
    std::mutex lock;
    std::shared_ptr<Download> instance;
    bool automatic = false;
};

DownloaderState& downloaderState() {
    static DownloaderState state;
    return state;
}

}  // namespace

// The values are static, so they can be read without an instance and outlast any single run. The
// downloader's lock does not cover them.
Download::Progress& Download::progress() {
    static Progress values;
    return values;
}

std::shared_ptr<Download> Download::sharedInstance(bool automatic) {
    DownloaderState& state = downloaderState();
    std::lock_guard guard(state.lock);
    if (!state.instance) state.instance = std::shared_ptr<Download>(new Download());
    // The flag is overwritten on every call, also when the instance already exists, so the latest
    // caller decides how the next download() treats the network.
    state.automatic = automatic;
    return state.instance;
}

bool Download::automaticStart() {
    std::lock_guard guard(downloaderState().lock);
    return downloaderState().automatic;
}

void Download::resetForTesting() {
    std::shared_ptr<Download> previous;
    {
        std::lock_guard guard(downloaderState().lock);
        // Moving the pointer out leaves the shared slot empty, so the next sharedInstance() makes
        // a new object. The old one is torn down after the lock is released, because the mutex is
        // not recursive and a callback that asked for the instance would block.
        previous = std::move(downloaderState().instance);
        downloaderState().automatic = false;
    }
    if (previous) {
        rt::cancelPreviousPerformRequests(previous);
        DownloadOperation::cancelDownloadByDelegate(previous.get());
        if (previous->webview_) previous->webview_->stopLoading();
    }
    progress() = Progress{};
}

std::string Download::detailPageAddress(const News& news) {
    return base::format("%@/news/Clientview/%@.html?appVersion=%@", GlobalStatus::currentWSBaseAddress(),
                        QueryString::encodeComponent(news.newsId.value_or("")), QueryString::encodeComponent(Util::appVersion()));
}

// ---- starting and stopping ----

void Download::download() {
    // Only a start marked automatic is held back, and only on this network type. With the flag
    // false the run goes ahead on any network.
    if (automaticStart() && CheckNetwork::getNetworkType() == kDownloadCellularNetwork) return;
    downloading();
}

void Download::downloading() {
    downloadChannelOrder_ = 0;
    downloadDetailChannelOrder_ = 0;
    downloadDetailNewsOrder_ = 0;
    downloadNews_.reset();
    // This must be set before the request goes out: both wsopt() handlers ignore answers while it
    // is false.
    isDownloading_ = true;
    downloadChannelsList();
}

void Download::cancelDownload() {
    // Observers are told of the end with progress 1 and an empty count before anything is torn
    // down. The reset to 0 further down is not posted, so it only shows to code that reads
    // progress() afterwards.
    progress().downloadProgress = 1;
    progress().downloadCountText.clear();
    post();
    DownloadOperation::cancelDownloadByDelegate(this);
    rt::cancelPreviousPerformRequests(shared_from_this());
    channelsListArray_.clear();
    channelsNewsListArray_.clear();
    downloadChannelOrder_ = 0;
    downloadDetailChannelOrder_ = 0;
    downloadDetailNewsOrder_ = 0;
    progress().downloadProgress = 0;
    // The stopped page reports its failure later; with no item loading it
    // cannot touch the next run.
    downloadNews_.reset();
    if (webview_) webview_->stopLoading();
    isDownloading_ = false;
}

void Download::post() {
    fnd::NotificationCenter::defaultCenter().postNotificationName(kNotification, base::Value(shared_from_this()));
}

// ---- lists ----

void Download::downloadChannelsList() {
    DownloadOperation::cancelDownloadByDelegate(this);
    WSOperation::operationWithType(kChannelListMethod, weak_from_this())->doAsyncConnnect();
}

void Download::wsopt(WSOperation& operation, const base::Value& info) {
    // Drops an answer that arrives after the run was cancelled or has failed, so it cannot fill
    // the cleared lists.
    if (!isDownloading_) return;
    if (operation.optType() == kChannelListMethod) channelsReceived(info);
    if (operation.optType() == kNewsListMethod) pageReceived(info);
}

// A failed list request ends the whole run with one alert, unlike a failed detail page, which is
// skipped. A failure reported when no run is active shows nothing.
bool Download::wsopt(WSOperation&, const fnd::Error&) {
    if (!isDownloading_) return true;
    Util::alertWithTitle("", kFailureMessage)->show();
    isDownloading_ = false;
    return true;
}

// The stored list stays when it holds the same channels: its order is the
// user's. An answer without channels stores nothing either: it would drop
// every stored channel and the user's order.
void Download::channelsReceived(const base::Value& info) {
    for (const auto& element : arrayObjectForKey(info, "list")) {
        if (auto channel = DicElement::elementWithDic<Channel>(&element)) channelsListArray_.push_back(std::move(channel));
    }
    const auto& database = Resource::sharedResource()->db();
    if (!channelsListArray_.empty() && !Channel::sameChannelSet(database->channelList(), channelsListArray_)) {
        database->saveChannelList(channelsListArray_);
    }
    // Reached with an empty list too: there are then no pages to ask for and no details to load,
    // so the run ends without a message.
    downloadNextPage();
}

// Asks for the page of the channel at downloadChannelOrder_. pageReceived() raises the index and
// calls back here, until the index reaches the channel count and the detail stage begins.
void Download::downloadNextPage() {
    if (downloadChannelOrder_ >= channelsListArray_.size()) {
        downloadNextDetail();
        return;
    }
    DownloadOperation::cancelDownloadByDelegate(this);
    auto operation = WSOperation::operationWithType(kNewsListMethod, weak_from_this());
    // A channel without an id sends no "channelId" field at all.
    const auto& channelId = channelsListArray_[downloadChannelOrder_]->channelId;
    operation->addPostData("channelId", channelId ? std::optional<base::Value>(base::Value(*channelId)) : std::nullopt);
    operation->addPostData("isRetrunTotalCount", base::Value("1"));
    operation->addPostData("orderType", base::Value("3"));
    operation->addPostData("requiredPage", base::Value("1"));
    operation->addPostData("numPerPage", base::Value("20"));
    operation->addPostData("adNum", base::Value("0"));
    operation->doAsyncConnnect();
}

void Download::pageReceived(const base::Value& info) {
    if (downloadChannelOrder_ >= channelsListArray_.size()) return;
    const std::string channelId = channelsListArray_[downloadChannelOrder_]->channelId.value_or("");
    std::vector<std::shared_ptr<News>> page;
    for (const auto& element : arrayObjectForKey(info, "list")) {
        auto news = DicElement::elementWithDic<News>(&element);
        if (!news) continue;
        news->channelId = channelId;
        // The index counts accepted items only. If the second of three elements cannot be read,
        // the others get 0 and 1, without a gap.
        news->index = static_cast<std::int64_t>(page.size());
        page.push_back(std::move(news));
    }
    Resource::sharedResource()->db()->saveNewsList(page, channelId);
    // An empty page is added as well, so that position n here belongs to channel n in
    // channelsListArray_. publishProgress() relies on this to find the title.
    channelsNewsListArray_.push_back(std::move(page));
    ++downloadChannelOrder_;
    downloadNextPage();
}

// ---- detail pages ----

void Download::downloadNextDetail() {
    if (channelsNewsListArray_.empty()) {
        isDownloading_ = false;
        return;
    }
    // A loop is needed because several pages in a row may be empty. With page sizes 2, 0 and 3,
    // finishing the second item of channel 0 moves past channel 1 straight to the first item of
    // channel 2. Running out of channels ends the run.
    while (downloadDetailNewsOrder_ >= channelsNewsListArray_[downloadDetailChannelOrder_].size()) {
        downloadDetailNewsOrder_ = 0;
        if (++downloadDetailChannelOrder_ >= channelsNewsListArray_.size()) {
            Util::showAlertMessage(kDoneMessage);
            progress().downloadProgress = 1;
            post();
            isDownloading_ = false;
            return;
        }
    }
    loadDetail(channelsNewsListArray_[downloadDetailChannelOrder_][downloadDetailNewsOrder_]);
    publishProgress();
}

void Download::loadDetail(const std::shared_ptr<News>& news) {
    downloadNews_ = news;
    if (!webview_) webview_ = web::WebView::create();
    webview_->setDelegate(weak_from_this());
    webview_->loadRequest(net::URLRequest(net::URL::withString(detailPageAddress(*news))));
    // Each load gets its own number, which the timer below carries by value so that
    // detailTimedOut() can tell which load it was set for.
    const std::uint64_t load = ++loadCount_;
    rt::cancelPreviousPerformRequests(shared_from_this(), kDetailTimeoutSelector);
    rt::performAfterDelay(shared_from_this(), kDetailTimeoutSelector, [load](Download& self) { self.detailTimedOut(load); },
                          kDetailTimeout);
}

void Download::publishProgress() {
    const auto channels = static_cast<float>(channelsListArray_.size());
    const auto& page = channelsNewsListArray_[downloadDetailChannelOrder_];
    const std::size_t count = page.size();
    const std::size_t stored = std::min(downloadDetailNewsOrder_, count);
    if (downloadDetailChannelOrder_ < channelsListArray_.size()) {
        progress().downloadChannelTitle = channelsListArray_[downloadDetailChannelOrder_]->title.value_or("");
    }
    progress().downloadCountText = base::format("%d/%d", static_cast<int>(stored), static_cast<int>(count));
    // Each channel has an equal share, whatever its page size. With 2 channels, and 5 of 20 items
    // done in the second, this gives 1/2 + (5/20)/2 = 0.625 and the text "5/20". The division by
    // count holds because downloadNextDetail() has already skipped empty pages.
    progress().downloadProgress = static_cast<float>(downloadDetailChannelOrder_) / channels +
                       (static_cast<float>(stored) / static_cast<float>(count)) / channels;
    post();
}

void Download::webViewDidFinishLoad(web::WebView& webView) {
    // With no item awaited the event belongs to a load that was stopped or already dealt with, so
    // there is nothing to store it under.
    if (!isDownloading_ || !downloadNews_) return;
    rt::cancelPreviousPerformRequests(shared_from_this(), kDetailTimeoutSelector);
    // The page is saved before passOverDetail(), which clears the item it belongs to.
    Resource::sharedResource()->db()->saveNewsDetail(*downloadNews_,
                                                     webView.stringByEvaluatingJavaScriptFromString(kDetailHtmlScript));
    passOverDetail();
}

// A page that fails is passed over, so one broken page does not stall the run.
void Download::didFailLoadWithError(web::WebView&, const fnd::Error&) {
    if (!isDownloading_ || !downloadNews_) return;
    rt::cancelPreviousPerformRequests(shared_from_this(), kDetailTimeoutSelector);
    passOverDetail();
}

void Download::passOverDetail() {
    // Clearing the item first makes any further event of the same page a no-op. When this was the
    // last item it stays cleared after the run.
    downloadNews_.reset();
    ++downloadDetailNewsOrder_;
    downloadNextDetail();
}

// Stopping the load reports it as failed (-999), which passes it over.
void Download::detailTimedOut(std::uint64_t load) {
    // A timer set for load 7 does nothing once load 8 has begun, so a slow page cannot cut off its
    // successor.
    if (load != loadCount_ || !isDownloading_ || !webview_) return;
    webview_->stopLoading();
}
