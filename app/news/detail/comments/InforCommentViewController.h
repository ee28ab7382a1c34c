#pragma once

// The one comment screen of every commentable item (news, activity news,
// image news, live and on-demand channels, video news, programmes). The
// opener sets superType, superTypeId, superId, commentTitle (and isHuodong
// for an activity) and presents it; the screen lists the item's comments
// page by page, one table section per top-level comment with its replies as
// rows, sends comments and replies, and opens the report screen.
//
// Sources by superTypeId: "22" the old web service's programme comments
// (sent with "SaveComent"), "33" the video-activity
// service, anything else the news-comment service with the integer value as
// news type, or the activity-comment service when isHuodong is set. The news
// list needs a signed-in user (signed out it stays empty and asks nothing);
// the others load for anyone. Each load starts on a thread of its own (the
// old service's page is read there); the answers are handled on the main
// thread. The loading panel shows for the first page and each next page,
// not for the page that follows a sent comment.
//
// Paging: pulling the list 10 whole points or more past its end asks for
// the next page while the last page said "isend" 0 and no page is on its
// way; a failed page puts the counter back. A sent comment starts the
// list over at page 1, whose records replace the list.
//
// Sending keeps the typed text until the send succeeds. Main thread only;
// replies for a screen that has gone are dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/kit/lists/NextPagePaging.h"
#include "app/news/detail/comments/CommentRecords.h"
#include "app/news/detail/comments/CommentViews.h"
#include "app/storage/WSOperation.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"

class QVCommentView;
namespace sdk {
class ProgressHUD;
}
namespace ui {
class ImageView;
}

class InforCommentViewController : public kit::BaseScreen,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ToCommentSectionViewDelegate,
                                   public WSOperationDelegate {
public:
    static constexpr const char* kTitle = "评论";
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kEmptyTextMessage = "请输入评论内容";
    static constexpr const char* kSentToast = "发送成功!";
    static constexpr const char* kSendFailedMessage = "发送失败!";
    // The old web service's "SaveComent".
    static constexpr std::int32_t kSaveCommentMethod = 25;
    static constexpr double kBarContentHeight = 44;
    static constexpr double kStripHeight = 40;
    static constexpr double kBottomBarHeight = 46;
    static constexpr double kEmptyPictureHeight = 120;
    // How far past its end the list is pulled to ask for the next page.
    static constexpr double kLoadMoreDistance = 10;

    static std::shared_ptr<InforCommentViewController> create();
    ~InforCommentViewController() override;
    std::string className() const override { return "InforCommentViewController"; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // ---- set by the opener before the screen is presented ----
    const std::string& superId() const { return superId_; }
    void setSuperId(std::string id) { superId_ = std::move(id); }
    const std::string& superType() const { return superType_; }
    void setSuperType(std::string type) { superType_ = std::move(type); }
    const std::string& superTypeId() const { return superTypeId_; }
    void setSuperTypeId(std::string typeId) { superTypeId_ = std::move(typeId); }
    const std::string& commentTitle() const { return commentTitle_; }
    void setCommentTitle(std::string title) { commentTitle_ = std::move(title); }
    bool isHuodong() const { return isHuodong_; }
    void setIsHuodong(bool value) { isHuodong_ = value; }

    void viewDidLoad() override;
    // The analytics page view under the class name begins as the screen
    // comes into sight and ends as it goes.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Asks for page currentPage of the list from a newly detached thread.
    void reloadUpViewData();
    // A page of any source: hides the HUD and fills the list.
    void finishRequestUpViewData(const std::optional<base::Value>& reply);
    // The input panel's send.
    void sendComment(const std::string& text);
    // The bottom bar: a comment on the item.
    void locationCommentButtonPressed(ui::Button& sender);
    // ToCommentSectionViewDelegate: a reply to the header's comment, a report
    // of it.
    void replaceButtonPressed(ui::Button& sender) override;
    void jubaoBtnPressed(ui::Button& sender) override;
    // Closes (and empties) the input panel.
    void resignFirstWhenTaped();
    void popSuperView(ui::Button& sender);

    // ---- state ----
    const base::Array& listArray() const { return listArray_; }
    // The page last asked for (1 at start).
    int currentPage() const { return paging_.page(); }
    int isEnd() const { return isEnd_; }
    // 1 after a comment was sent: the next page replaces the list.
    int diffInt() const { return diffInt_; }
    bool isLoading() const { return paging_.loading(); }
    int currentMark() const { return currentMark_; }
    int currentTag() const { return currentTag_; }
    // The status bar's room above the bar: 20 from system 7, else 0.
    float ios7Hight() const { return ios7Hight_; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const std::shared_ptr<QVCommentView>& commentView() const { return commentView_; }
    const std::shared_ptr<ui::ImageView>& reportImageV() const { return reportImageV_; }
    const std::shared_ptr<sdk::ProgressHUD>& commentProgress() const { return commentProgress_; }

    // ---- table ----
    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(listArray_.size()); }
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // ---- the old web service's send ----
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

protected:
    InforCommentViewController() : kit::BaseScreen(std::string()) {}

private:
    comments::Source source() const { return comments::sourceOf(superTypeId_); }
    std::int64_t newsType() const;
    void buildBars(double top);
    void buildBottomBar();
    void showEmptyPicture(bool show);
    void sendToService(const std::string& text, const std::string& userId, const std::string& nickname);
    void sendSucceeded();
    void sendFailed();
    void presentReport(const comments::ReportTarget& target);
    const base::Value* replyAt(const ui::IndexPath& ip) const;

    std::string superId_;
    std::string superType_;
    std::string superTypeId_;
    std::string commentTitle_;
    bool isHuodong_ = false;

    base::Array listArray_;
    kit::NextPagePaging paging_{kLoadMoreDistance};
    // The status bar's room above the bar: 20 from system 7, else 0.
    float ios7Hight_ = 0;
    int isEnd_ = 0;
    int diffInt_ = 0;
    // Each load's number: a page that arrives after a newer load began is
    // dropped.
    std::uint64_t loadToken_ = 0;
    int currentMark_ = 0;
    int currentTag_ = 0;
    bool sending_ = false;

    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<QVCommentView> commentView_;
    std::shared_ptr<ui::ImageView> reportImageV_;
    std::shared_ptr<sdk::ProgressHUD> commentProgress_;
};
