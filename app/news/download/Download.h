#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/storage/WSOperation.h"
#include "platform/base/Object.h"
#include "platform/web/WebView.h"

class Channel;
class News;

// The offline download: copies the news section to the device for reading
// without a network. A run requests the channel list of the old web
// service, then the first page (20 items) of each channel, storing both in
// the application database, then loads each item's detail page in an
// off-screen web view and stores the page's HTML by news id. Progress is
// published in process-wide values that DownloadView shows, announced by
// "DownloadNotification" (the downloader as object).
//
// The channel list is stored unless the stored one holds the same channels
// (the user's column order is kept, as the news home keeps it). A detail
// page that fails, or does not finish within kDetailTimeout, is counted and
// passed over. A failed web-service call ends the run with the alert
// "无法链接到服务器，离线下载失败"; the last item ends it with "离线下载完成。".
// Everything runs on the main thread.
class Download : public base::Object,
                 public WSOperationDelegate,
                 public web::WebViewDelegate,
                 public std::enable_shared_from_this<Download> {
public:
    static constexpr const char* kNotification = "DownloadNotification";
    static constexpr const char* kFailureMessage = "无法链接到服务器，离线下载失败";
    static constexpr const char* kDoneMessage = "离线下载完成。";
    static constexpr std::int32_t kChannelListMethod = 6;
    static constexpr std::int32_t kNewsListMethod = 7;
    static constexpr double kDetailTimeout = 30;

    // The values the bar shows; they outlive the downloader and the bar.
    struct Progress {
        float downloadProgress = 0;  // 0…1; 1 or more tells the bar to close
        std::string downloadChannelTitle;
        std::string downloadCountText;  // "%d/%d": items stored of the channel's
    };
    static Progress& progress();

    // The one downloader; every call sets the automatic-start flag, which
    // keeps download() from starting a run on a cellular network.
    static std::shared_ptr<Download> sharedInstance(bool automatic);
    std::string className() const override { return "Download"; }
    static bool automaticStart();
    // Back to a fresh process: no downloader, progress cleared (tests).
    static void resetForTesting();

    // Starts a run unless the start is automatic and the network cellular.
    void download();
    void downloading();
    void cancelDownload();
    bool isDownloading() const { return isDownloading_; }
    void setIsDownloading(bool downloading) { isDownloading_ = downloading; }

    // The detail page address of an item on the old web service's current
    // host (with that host's configured scheme), the id one path segment.
    static std::string detailPageAddress(const News& news);

    // WSOperationDelegate
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;
    // web::WebViewDelegate
    void webViewDidFinishLoad(web::WebView& webView) override;
    void didFailLoadWithError(web::WebView& webView, const fnd::Error& error) override;

    // The channels received in this run, in the server's order.
    const std::vector<std::shared_ptr<Channel>>& channelsListArray() const { return channelsListArray_; }
    // The first page of each channel, in channel order.
    const std::vector<std::vector<std::shared_ptr<News>>>& channelsNewsListArray() const { return channelsNewsListArray_; }
    // Index of the next channel whose page is requested.
    std::size_t downloadChannelOrder() const { return downloadChannelOrder_; }
    // Index of the channel whose items are being loaded.
    std::size_t downloadDetailChannelOrder() const { return downloadDetailChannelOrder_; }
    // Index, within that channel's page, of the item being loaded.
    std::size_t downloadDetailNewsOrder() const { return downloadDetailNewsOrder_; }
    // The item whose page is loading.
    const std::shared_ptr<News>& downloadNews() const { return downloadNews_; }
    const std::shared_ptr<web::WebView>& webview() const { return webview_; }

private:
    Download() = default;
    void downloadChannelsList();
    void channelsReceived(const base::Value& info);
    void downloadNextPage();
    void pageReceived(const base::Value& info);
    void downloadNextDetail();
    void loadDetail(const std::shared_ptr<News>& news);
    void publishProgress();
    void passOverDetail();
    void detailTimedOut(std::uint64_t load);
    void post();

    std::vector<std::shared_ptr<Channel>> channelsListArray_;
    std::vector<std::vector<std::shared_ptr<News>>> channelsNewsListArray_;
    std::size_t downloadChannelOrder_ = 0;
    std::size_t downloadDetailChannelOrder_ = 0;
    std::size_t downloadDetailNewsOrder_ = 0;
    std::shared_ptr<web::WebView> webview_;
    std::shared_ptr<News> downloadNews_;
    bool isDownloading_ = false;
    // Counts detail loads, so that a time-out of an earlier load is ignored.
    std::uint64_t loadCount_ = 0;
};
