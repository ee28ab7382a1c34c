#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"
#include "app/kit/widgets/RaskTouchView.h"
#include "app/video/programmes/ProgramFavoListNode.h"
#include "app/video/programmes/QVLiveModelProgram.h"
#include "platform/web/WebView.h"

class QVCommentView;
class QVLiveModelVote;
namespace ui {
class ImageView;
class Label;
class ScrollView;
class TextField;
}  // namespace ui

// One programme of the live schedule: its picture, title, time range and
// summary; play (video full screen, radio through the shared radio
// player), follow or unfollow its column (the followed-column file), share,
// and the panels of the latest comment (with the comment list and the
// comment input) and of the programme's vote (with the vote screen).
//
// detailType says where it was opened from: 0 the schedule tab (asks
// "GetProgramScheduleById"), 1 a column and 2 the followed tab (ask
// "GetProgramScheduleByColumnId"), 3 a home advert (by schedule id; the
// screen is the root of its own presented navigation controller, which its
// back button dismisses). Main thread.
class QVLiveDetailViewController : public QVBasicViewController,
                                   public web::WebViewDelegate,
                                   public RaskTouchViewDelegate {
public:
    static constexpr const char* kPlaceholderImage = "default_640_328.png";
    static constexpr const char* kCancelledMessage = "该节目已取消";
    static constexpr const char* kFollowedToast = "栏目关注成功";
    static constexpr const char* kUnfollowedToast = "栏目关注已经取消";
    static constexpr const char* kSentToast = "发送成功!";
    static constexpr const char* kEmptyCommentMessage = "请输入评论内容";
    static constexpr const char* kShareText = "Marsk广播电视总台%@的【%@】节目";

    enum DetailType : std::int64_t { kFromSchedule = 0, kFromColumn = 1, kFromFollowed = 2, kFromAdvert = 3 };

    static std::shared_ptr<QVLiveDetailViewController> create();
    ~QVLiveDetailViewController() override;
    std::string className() const override { return "QVLiveDetailViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backBtnClicked(ui::Button& sender) override;

    // Loading.
    void getDetailData();

    // The buttons.
    void playLiveBtnClicked(ui::Button& sender);
    void favorateBtnClicked(ui::Button& sender);
    void shareBtnClicked(ui::Button& sender);
    void commentBtnClicked(ui::Button& sender);
    void voteEnterBtnClicked(ui::Button& sender);
    void showVoteResult(ui::Button& sender);
    void toCommentViewController(ui::Button& sender);
    void goChannelDetails(ui::Button& sender);
    // The comment panel's send, with its text.
    void sendButtonSelect(const std::string& text);
    void resignFirstWhenTaped();
    // The keyboard's arrival opens the panel after 0.3 s; its leaving takes
    // the overlay away. Nothing in this screen posts or observes these.
    void keyboardDidShow();
    void keyboardDidHide();
    void touchedInView(RaskTouchView& view) override;

    // The radio player's callbacks.
    void Radio_PlayStart();
    void Radio_PlayComplete();

    bool shouldStartLoadWithRequest(web::WebView& webView, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidFinishLoad(web::WebView& webView) override;
    void didFailLoadWithError(web::WebView& webView, const fnd::Error& error) override;

    // The column page's address: the old service host, "/column/detail/",
    // the column id as one path segment, ".html?appVersion=<version>".
    static std::string columnPageAddress(const std::string& columnId);

    const std::shared_ptr<QVLiveModelProgram>& program() const { return program_; }
    void setProgram(std::shared_ptr<QVLiveModelProgram> program) { program_ = std::move(program); }
    std::int64_t detailType() const { return detailType_; }
    void setDetailType(std::int64_t type) { detailType_ = type; }

    const std::optional<std::string>& currentID() const { return currentID_; }
    const std::optional<std::string>& columnID() const { return columnID_; }
    const std::optional<std::string>& columnName() const { return columnName_; }
    const std::optional<std::string>& videoURLHigh() const { return videoURLHigh_; }
    const std::optional<std::string>& videoURLLow() const { return videoURLLow_; }
    const ProgramFavoriteFile::Nodes& favoriteList() const { return favoriteList_; }
    // The followed-column file the list is read from and written to; set
    // when the view loads.
    const std::string& filePath() const { return filePath_; }
    // The reply's vote object as last parsed; none when it held none.
    const std::optional<base::Dictionary>& voteDictionary() const { return voteDictionary_; }
    const std::shared_ptr<QVLiveModelVote>& vote() const { return vote_; }
    // The tap-catcher over the screen while the comment panel is open.
    const std::shared_ptr<RaskTouchView>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::ImageView>& logoImgView() const { return logoImgView_; }
    const std::shared_ptr<ui::Button>& playBtn() const { return playBtn_; }
    const std::shared_ptr<ui::Label>& programTitleLabel() const { return programTitleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<web::WebView>& summaryView() const { return summaryView_; }
    const std::shared_ptr<ui::Button>& toolbarFavBtn() const { return toolbarFavBtn_; }
    const std::shared_ptr<ui::Button>& shareBtn() const { return shareBtn_; }
    const std::shared_ptr<QVCommentView>& inputView() const { return inputView_; }
    const std::shared_ptr<ui::View>& commentView() const { return commentView_; }
    const std::shared_ptr<ui::Label>& newestCommentLabel() const { return newestCommentLabel_; }
    const std::shared_ptr<ui::Label>& commentUserNameLabel() const { return commentUserNameLabel_; }
    const std::shared_ptr<ui::Label>& commentTimeLabel() const { return commentTimeLabel_; }
    const std::shared_ptr<ui::View>& voteView() const { return voteView_; }
    const std::shared_ptr<ui::Label>& voteTitleLabel() const { return voteTitleLabel_; }
    const std::shared_ptr<ui::Label>& voteNumLabel() const { return voteNumLabel_; }
    const std::shared_ptr<ui::Button>& voteEnterBtn() const { return voteEnterBtn_; }
    const std::shared_ptr<ui::View>& commentToolBarView() const { return commentToolBarView_; }
    // The tool bar's text field: none unless a caller gives one (the
    // layout makes none); the comment button focuses it, a tap away
    // or a send lets it go.
    const std::shared_ptr<ui::TextField>& commentField() const { return commentField_; }
    void setCommentField(std::shared_ptr<ui::TextField> field) { commentField_ = std::move(field); }

protected:
    QVLiveDetailViewController() = default;

private:
    void buildTitleBarButtons();
    void buildPage();
    void buildCommentPanel(double top);
    void buildVotePanel(double top);
    void buildCommentToolBar();
    void getDetailSuccess(const base::Value& reply);
    // Applies the reply's schedule; says the programme is gone when it holds
    // nothing to show.
    void parsePragramList(const base::Value& reply);
    void parseComment(const base::Value& reply);
    void parseVote(const base::Value& reply);
    void setFavoButtonStatus();
    void followColumn(const base::Value& reply);
    void cancelFavo();
    void chooseVideoAction();
    void inputViewBecomeFrist();
    void resetWebView();
    void leave();
    void presentSignIn();
    bool isLiveNow() const;

    std::shared_ptr<QVLiveModelProgram> program_;
    std::int64_t detailType_ = kFromSchedule;
    std::optional<std::string> currentID_, columnID_, columnName_, videoURLHigh_, videoURLLow_;
    std::string filePath_;
    ProgramFavoriteFile::Nodes favoriteList_;
    bool favoriteListLoaded_ = false;
    std::optional<base::Dictionary> voteDictionary_;
    std::shared_ptr<QVLiveModelVote> vote_;
    std::shared_ptr<RaskTouchView> overlayView_;

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> logoImgView_;
    std::shared_ptr<const ui::Image> placeholder_;
    std::shared_ptr<ui::Button> playBtn_;
    std::shared_ptr<ui::Label> programTitleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<web::WebView> summaryView_;
    std::shared_ptr<ui::Button> toolbarFavBtn_;
    std::shared_ptr<ui::Button> shareBtn_;
    std::shared_ptr<QVCommentView> inputView_;
    std::shared_ptr<ui::View> commentView_;
    std::shared_ptr<ui::Label> newestCommentLabel_;
    std::shared_ptr<ui::Label> commentUserNameLabel_;
    std::shared_ptr<ui::Label> commentTimeLabel_;
    std::shared_ptr<ui::View> voteView_;
    std::shared_ptr<ui::Label> voteTitleLabel_;
    std::shared_ptr<ui::Label> voteNumLabel_;
    std::shared_ptr<ui::Button> voteEnterBtn_;
    std::shared_ptr<ui::View> commentToolBarView_;
    std::shared_ptr<ui::TextField> commentField_;
};
