#pragma once

// One road report, "用户播报" until it arrives and then titled by the
// reporter's level name: the report (author, time, topic, voice, text, up
// to three pictures loaded one after another) as the header of its
// comments, ten a page with a pull-down refresh and further pages when
// scrolled 5 points past the end. The report's voice and each comment's
// voice play through the shared voice player, one at a time; a comment's
// pictures open in the film viewer at the tapped one. The bar shares the
// report; the bottom bar opens the reply screen over a picture of this
// screen (or the sign-in screen while nobody is signed in); the report and
// each comment can be reported for abuse. A sent comment
// ("Traffic_Replay_Comment" with "key" "成功") reloads the first page.
//
// The report part is built from the first reply and never again; later
// pages only change the comments. A picture that fails keeps its
// placeholder and ends the chain: the pictures after it are not asked for.
// The next page is asked for at
// the mark or past it, one page at a time; the page number grows when a
// page is asked for and goes back when that page fails.
//
// Opened with the property "trafficID" (and "PopId" "1" when presented
// modally: back then dismisses instead of popping). Main thread only;
// requests run on worker threads.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/gallery/VekTaGalleryViewControllerDelegate.h"
#include "app/kit/lists/GlimRefreshNewTableHeaderView.h"
#include "app/kit/lists/NextPagePaging.h"
#include "app/traffic/comment/Traffic_Replay_Cell.h"
#include "app/traffic/models/TrafficReport.h"
#include "platform/base/Value.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableView.h"

class TrafficDetailHeaderView;

class TrafficListDetailViewController : public BaseOfBelvoViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public Traffic_Replay_CelllDelegate,
                                        public GlimRefreshNewTableHeaderDelegate,
                                        public FilmViewControllerDelegate {
public:
    static constexpr const char* kTitle = "用户播报";
    static constexpr const char* kCommentTitle = "我要评论";
    static constexpr const char* kCellIdentifier = "Traffic_Replay_CustomCell";
    static constexpr const char* kRequestFailedToast = "网络请求失败，请重试！";
    static constexpr const char* kCommentSentNotification = "Traffic_Replay_Comment";
    static constexpr const char* kCommentSentKey = "成功";
    static constexpr const char* kShareTitle = "Tarvikor";
    static constexpr const char* kShareText = "来听听我分享的语音路况";
    static constexpr const char* kShareLinkFormat = "%@/m/traffic/detail/%@";
    static constexpr std::int64_t kShareType = 0;
    static constexpr double kBottomBarHeight = 59;
    static constexpr double kNextPageDistance = 5;

    static std::shared_ptr<TrafficListDetailViewController> create();
    ~TrafficListDetailViewController() override;
    std::string className() const override { return "TrafficListDetailViewController"; }

    void setTrafficID(std::string id) { trafficID_ = std::move(id); }
    const std::string& trafficID() const { return trafficID_; }
    void setPopId(std::string popId) { popId_ = std::move(popId); }
    const std::string& PopId() const { return popId_; }
    // The ids of the comments whose voice was started here.
    const std::vector<std::string>& readArray() const { return readArray_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonPressed(ui::Button& sender) override;

    // Actions.
    void voiceButtonPressed(ui::Button& sender);
    void shareButtonPressed(ui::Button& sender);
    void jubaoButtonPressed(ui::Button& sender);
    void commentButtonPressed(ui::Button& sender);
    void commentWasSent(const fnd::Notification& notification);

    // The report's callbacks from the shared player.
    void TrafficListDetail_StartMethods();
    void TrafficListDetail_StopMethods();
    void TrafficListDetail_CompleteMethods();
    void TrafficListDetail_CancelMethods();
    // A comment's.
    void commentList_StartMethods();
    void commentList_StopMethods();
    void commentList_CompleteMethods();
    void commentList_CancelMethods();

    // Comment rows.
    void startPlayTraffic(const base::Dictionary& comment, Traffic_Replay_Cell& cell) override;
    void stopPlayTraffic(const base::Dictionary& comment, Traffic_Replay_Cell& cell) override;
    void displayCommentImageWS(const std::vector<std::string>& sources, long index) override;
    void sendJubaoCommentWs(const std::string& commentId) override;

    // The height of a comment's row: H the text's height at 230 points
    // (at least 30); voice and text H + 121 (+ 85 with a thumbnail), text
    // only H + 107 (H + 152 with a thumbnail), voice only 96 (196), none 0.
    static double commentRowHeight(const base::Dictionary& comment);

    // Table.
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // Refresh header: a pull stops the voice and loads page 1 again.
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView& view) override;
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

    // The film viewer's photo source: the tapped comment's pictures.
    int numberOfPhotosForPhotoGallery(ui::ViewController& gallery) override;
    int photoGallerySourceTypeForPhotoAtIndex(ui::ViewController& gallery, std::size_t index) override;
    // No caption: a comment's pictures have none.
    std::optional<std::string> photoGalleryCaptionForPhotoAtIndex(ui::ViewController& gallery,
                                                                  std::size_t index) override;
    std::string photoGalleryUrlForPhotoSizeAtIndex(ui::ViewController& gallery, VekTaGalleryPhoto::Size size,
                                                   std::size_t index) override;

    const std::optional<TrafficReport>& report() const { return report_; }
    const std::vector<base::Dictionary>& comments() const { return comments_; }
    int page() const { return paging_.page(); }
    bool isMore() const { return isMore_; }
    const std::shared_ptr<TrafficDetailHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::TableView>& commentTable() const { return commentTable_; }
    const std::shared_ptr<GlimRefreshNewTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }
    const std::shared_ptr<Traffic_Replay_Cell>& playingCell() const { return playingCell_; }
    const std::vector<std::string>& galleryAddresses() const { return galleryAddresses_; }

protected:
    TrafficListDetailViewController() = default;

private:
    void styleBar();
    void buildTable();
    void buildReport(const base::Value& data);
    void buildBottomBar();
    void reloadFirstPage();
    void loadPage(int page);
    void pageArrived(std::uint64_t token, const std::optional<base::Value>& reply);
    void loadPicture(int index);
    void pictureArrived(int index, const ui::ImagePtr& image);
    void stopReportVoiceDisplay();
    void presentAbuseReport(const std::string& id);

    std::string trafficID_;
    std::string popId_;
    std::vector<std::string> readArray_;
    std::optional<TrafficReport> report_;
    std::vector<base::Dictionary> comments_;
    kit::NextPagePaging paging_{kNextPageDistance};
    bool isMore_ = false;
    bool reloading_ = false;
    bool leaving_ = false;
    std::uint64_t pageToken_ = 0;
    std::shared_ptr<TrafficDetailHeaderView> headerView_;
    std::shared_ptr<ui::TableView> commentTable_;
    std::shared_ptr<GlimRefreshNewTableHeaderView> refreshHeaderView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> commentButton_;
    std::shared_ptr<Traffic_Replay_Cell> playingCell_;
    std::vector<std::string> galleryAddresses_;
};
