#pragma once

// The programme list of one on-demand sub-channel, ten programmes a page
// from the on-demand host (page N above 1 at the link with every "list"
// made "list_N"); the next page loads when the table is scrolled 5 points
// past its end or further. A video programme opens the full-screen player on
// its start advert (the adverts come from the advert host, asked for once
// at load) with a tracked play; a radio programme plays in the shared
// embedded player strip above the bottom bar, each tap toggling it.
// Viewed programmes are marked in the database and drawn in a lighter grey.
// The title bar carries the comment count, the bottom bar the comment entry
// and the share button; sending a comment needs a signed-in user (the
// sign-in screen is pushed and pops itself when done).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/lists/NextPagePaging.h"
#include "app/video/models/QVLLiveModel.h"
#include "app/video/players/JHPlayerView.h"
#include "app/video/tracking/PlayTracking.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class ProgressPanel;
class QVCommentView;

class DianBoListViewController : public BaseOfBelvoViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public JHPlayerViewDelegate {
public:
    static constexpr std::size_t kPageSize = 10;
    static constexpr double kNextPageDistance = 5;
    static constexpr double kBottomBarHeight = 49;
    static constexpr double kStripHeight = 38;
    static constexpr const char* kNoProgrammeToast = "暂无节目！";
    static constexpr const char* kSentToast = "发送成功!";
    static constexpr const char* kEmptyCommentTitle = "提示";
    static constexpr const char* kEmptyCommentMessage = "请先输入评论内容！";
    static constexpr std::int64_t kShareType = 1;

    static std::shared_ptr<DianBoListViewController> create();
    ~DianBoListViewController() override;
    std::string className() const override { return "DianBoListViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setNavTitle(std::string title) { navTitle_ = std::move(title); }
    const std::string& navTitle() const { return navTitle_; }
    void setChannelId(std::string id) { channelId_ = std::move(id); }
    const std::string& channelId() const { return channelId_; }
    void setLink(std::string link) { link_ = std::move(link); }
    const std::string& link() const { return link_; }
    const std::optional<std::string>& isRedio() const { return isRedio_; }
    void setIsRedio(std::optional<std::string> radio) { isRedio_ = std::move(radio); }
    bool isRadio() const { return isRedio_ == "1"; }

    // The address of a page: the host, then the link with every "list" made
    // "list_<page>" for pages above 1.
    static std::string pageAddress(const std::string& host, const std::string& link, int page);
    // The advert sign of a request made at `time` with `randstr`.
    static std::string advertSign(const std::string& time, const std::string& randstr);

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(myArray_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 66; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    void commentNumButtonClick();
    void commentButtonPressed();
    void shareButtonPressed();
    // The comment panel's send.
    void sure_EditorTextViewWithInfor(const std::string& text);

    const base::Array& myArray() const { return myArray_; }
    int page() const { return paging_.page(); }
    bool isMore() const { return isMore_; }
    const std::shared_ptr<QVLLiveModel>& currentModel() const { return currentModel_; }
    const std::shared_ptr<ui::TableView>& myTable() const { return myTable_; }
    const std::shared_ptr<ui::Button>& commentNumButton() const { return commentNumButton_; }
    const std::shared_ptr<QVCommentView>& commentView() const { return commentView_; }
    const std::shared_ptr<ui::View>& detailBottomView() const { return detailBottomView_; }
    const std::shared_ptr<JHPlayerView>& audioPlayer() const { return audioPlayer_; }
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return publicProgress_; }
    PlayTracking* tracking() const { return tracking_.get(); }
    // The tracking objects the screen holds through its tracking (none
    // before the view has loaded).
    std::shared_ptr<sdk::VideoTracker> tracker() const { return tracking_ ? tracking_->tracker() : nullptr; }
    std::optional<sdk::VideoInfo> info() const { return tracking_ ? tracking_->info() : std::nullopt; }
    std::shared_ptr<PlayTrackVodInfoImplA> vodInfoProvider() const {
        return tracking_ ? tracking_->vodInfoProvider() : nullptr;
    }
    std::shared_ptr<sdk::VideoPlay> gsPlay() const { return tracking_ ? tracking_->gsPlay() : nullptr; }

    // The tracking steps of a chosen row's play, on the screen's tracking
    // (the view has loaded): the adaptor made on first use, the row's
    // record, and the play of a record.
    std::shared_ptr<PlayTrackVodInfoImplA> getVodInfoProvider();
    sdk::VideoInfo initInfo(const base::Dictionary& row);
    void createVodPlay(const sdk::VideoInfo& info);

protected:
    DianBoListViewController() = default;

private:
    // Eight random lower-case letters, the advert request's "randstr".
    static std::string redomStr();
    void buildBottomBar();
    void buildTable();
    void placeStrip();
    void getAdUrl();
    void advertsArrived(const base::Value* reply);
    void reloadFirstPage();
    void loadPage(int page);
    void pageArrived(int page, const base::Value* reply);
    void pageFailed();
    void playRadio(const base::Value& record);
    void playVideo(const base::Value& record);
    // Starts (true) or stops the radio strip.
    void setPlayStatus(bool play);
    void reloadcommentsNumberData();
    void pushSignIn();
    void uploadcommentsNumberData(const std::string& text);
    void commentSent(const base::Value* reply);

    std::string navTitle_;
    std::string channelId_;
    std::string link_;
    std::optional<std::string> isRedio_;
    base::Array myArray_;
    kit::NextPagePaging paging_{kNextPageDistance};
    bool isMore_ = false;
    std::uint64_t pageToken_ = 0;
    std::shared_ptr<QVLLiveModel> currentModel_;
    std::shared_ptr<JHPlayerView> audioPlayer_;
    std::shared_ptr<QVCommentView> commentView_;
    std::shared_ptr<ui::Button> commentNumButton_;
    std::shared_ptr<ui::View> detailBottomView_;
    std::shared_ptr<ui::TableView> myTable_;
    // The loading panel "正在加载...", made once the table is built (the
    // advert request goes out before it exists).
    std::shared_ptr<ProgressPanel> publicProgress_;
    std::unique_ptr<PlayTracking> tracking_;
};
