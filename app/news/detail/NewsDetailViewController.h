#pragma once

// The picture-text news page ("图文新闻页"): a news item's web page (its
// `link`, or for an item without one the old host's client view of its id)
// in one of two web views, the even and odd positions of the list it was
// opened from taking turns so the page being left stays under the new one
// while it slides. Around it: the title bar with the comment-count button,
// the tool bar (previous, next, share, comment list, favourite, smaller and
// larger text, write a comment), swipe paging with its end toasts, the
// comment panel, pinch steps of the text level, and the page's special
// links (streams open the player, App Store pages load, game links are
// ignored, "http:/#" hands an allowed address to the system, the
// image-viewer signals, image saving).
//
// A vote item ("投票" in its title) loads with the user's session, on the
// maker's own hosts only; without a user it offers the sign-in screen and
// reloads the page after it.
//
// Favourites live in the application database under the signed-in user
// (read under "0000" when nobody is) and are mirrored to the old host on a
// thread of their own. The text level (1 to 5) is kept in
// "personalInfoFile.plist" under "fontSize" and applied to each page by
// script (sizeScript).
//
// Other screens (comment list, player, sign-in) open through the screen
// table or the account screens. Main thread only; replies and downloads for
// a screen that has gone are dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/frame/BaseScreen.h"
#include "platform/base/Value.h"
#include "platform/sdk/composer/ComposeViewControllers.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/web/WebView.h"

class News;
class QVCommentView;
namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class Toolbar;
}  // namespace ui

class NewsDetailViewController : public kit::BaseScreen,
                                 public web::WebViewDelegate,
                                 public ui::ScrollViewDelegate,
                                 public sdk::WebImageManagerDelegate,
                                 public sdk::MailComposeViewControllerDelegate {
public:
    static constexpr const char* kPageName = "NewsDetailViewController";
    static constexpr const char* kEventLabel = "图文新闻页";
    static constexpr const char* kBarTitle = "资讯详情";
    static constexpr const char* kFontSizeKey = "fontSize";
    static constexpr const char* kDidLaunchKey = "kDidLunchedNewsDetail";
    static constexpr const char* kVoteMark = "投票";
    static constexpr const char* kFirstToast = "这是第一篇";
    static constexpr const char* kLastToast = "这是最后一篇";
    static constexpr const char* kAddedToast = "收藏新闻";
    static constexpr const char* kRemovedToast = "取消收藏";
    static constexpr const char* kSentToast = "发送成功!";
    static constexpr const char* kSendFailedMessage = "发送失败!";
    static constexpr const char* kEmptyCommentMessage = "请输入评论内容";
    static constexpr const char* kSavedToast = "保存成功！";
    static constexpr const char* kSaveFailedToast = "保存失败！";
    static constexpr const char* kDownloadFailedToast = "保存失败";
    static constexpr const char* kNoNetworkTitle = "错误";
    static constexpr const char* kNoNetworkMessage = "网络连接失败，请检查网络状态。";
    static constexpr std::int64_t kMinimumFontLevel = 1;
    static constexpr std::int64_t kMaximumFontLevel = 5;
    static constexpr std::int64_t kDefaultFontLevel = 2;
    // A pinch changes the level once its scale moved more than this from the
    // last accepted step.
    static constexpr double kPinchStep = 0.3;
    static constexpr double kToolBarHeight = 46;

    // The tool-bar buttons' tags (btnPressed).
    enum ButtonTag : long { kShareTag = 2, kCommentsTag = 3, kFavouriteTag = 4, kShrinkTag = 5, kEnlargeTag = 6,
                            kWriteTag = 7 };
    // How the next page comes in.
    enum class LoadType { Plain = 0, Previous = 1, Next = 2 };

    // The script that sets a page's text to a level (1 to 5, clamped): the
    // body's font size in pixels, 14 at level 1 and 2 more at each level up.
    // It goes to the page on show at every change of the level and after
    // every page load, so a chosen size holds from page to page.
    static std::string sizeScript(std::int64_t level);

    // init: the screen over the interface file of the current channel and
    // screen (interfaceFileName), at the text level 2.
    static std::shared_ptr<NewsDetailViewController> create();
    // initWithNibName:bundle: the name given is not used; the screen takes
    // interfaceFileName() as create() does.
    static std::shared_ptr<NewsDetailViewController> initWithNibName(const std::string& nibName);
    ~NewsDetailViewController() override;
    // "NewsDetailViewController", with "Grid" before it inside the power-grid
    // channel and "Next" before "ViewController" on a 568-point-high screen.
    static std::string interfaceFileName();
    std::string className() const override { return kPageName; }

    // ---- opening ----
    // Keeps the list and the index and shows the item there.
    void loadViewWithNewsList(std::vector<std::shared_ptr<News>> list, std::size_t index);
    // A single item: both paging buttons off.
    void startLoadViewWithNews(std::shared_ptr<News> news);
    // Shows an item (once the view is loaded).
    void loadViewWithNews(std::shared_ptr<News> news);
    void setIsHuodong(bool value) { isHuodong_ = value; }
    bool isHuodong() const { return isHuodong_; }
    // Type 1: the plain page, without tool bar, comments or paging.
    void setNewType(std::int64_t type);
    bool isPM25() const { return isPM25_; }
    // The optional back action: the target, held weakly, and the operation
    // the back button calls on it with the screen (none: the screen's own
    // way back). A target that has gone takes the press with it.
    template <class T>
    void setBackTarget(std::weak_ptr<T> target, void (T::*selector)(NewsDetailViewController&)) {
        backTarget_ = std::move(target);
        if (!selector) {
            backSelector_ = nullptr;
            return;
        }
        backSelector_ = [selector](void* receiver, NewsDetailViewController& screen) {
            (static_cast<T*>(receiver)->*selector)(screen);
        };
    }
    void setShareLink(std::string link) { shareLink_ = std::move(link); }
    void setIsComUserCenter(bool value) { isComUserCenter_ = value; }

    // ---- the address an item's page loads from ----
    // The item's `link`; without one, the old host's client view of its id
    // ("/news/Clientview/<id>.html?appVersion=<version>"), nothing for an id
    // that is not a plain word.
    static std::optional<std::string> pageAddressOf(const News& news);

    // ---- actions ----
    void btnPressed(ui::Button& sender);
    void backBtnPressed(ui::Button& sender);
    void loadLastNews();
    void loadNextNews();
    void commentSend(const std::string& text);
    void resignFirstWhenTaped();
    // A page transition has stopped: nothing follows.
    void animationStop() {}
    void GetComentCntByNewsId();
    void updateUISaveBtn();
    void setFontSize();
    // A pinch of the page: its state and scale.
    void doPinch(ui::GestureRecognizer& recognizer);
    void pinchChanged(ui::GestureState state, double scale);
    static void setScrollEnabledWithWebView(web::WebView& view, bool enabled);
    // A player this screen presented is closing: whatever the screen
    // presented goes.
    void moviePlayerWillClose();
    // A mail composer this screen presented has finished: it goes, and the
    // screen listens to touches again.
    void mailComposeController(sdk::MailComposeViewController& controller, sdk::MailComposeResult result,
                               const std::optional<fnd::Error>& error) override;
    bool listenTouchEvent() const { return listenTouchEvent_; }

    // ---- the server's favourites ----
    // Adds or removes the shown item in the signed-in user's favourites on
    // the server (nothing without a user).
    void sendNewsBudingWithData();
    void deleteNewsBudingWithData();
    void getNewsBudingWithData();
    void finishRequestNewsBudingData(const std::optional<base::Value>& reply);

    // ---- lifecycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The screen's downloads are cancelled and its views let go; the item,
    // the list and the place in it stay, and the next load shows them again.
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // ---- web views ----
    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidFinishLoad(web::WebView& view) override;

    // ---- image saving ----
    void webImageManager(sdk::WebImageManager& manager, const ui::ImagePtr& image, const std::string& url) override;
    void webImageManager(sdk::WebImageManager& manager, const fnd::Error& error, const std::string& url) override;
    // The photo album's answer to a picture written to it: the saving label
    // goes and a toast tells how it went.
    void imageDidFinishSavingWithError(const std::optional<fnd::Error>& error);

    // ---- state, for the tests and the opener ----
    const std::shared_ptr<News>& news() const { return news_; }
    const std::vector<std::shared_ptr<News>>& newsList() const { return newsList_; }
    std::size_t indexOfNewsList() const { return indexOfNewsList_; }
    std::int64_t fontSize() const { return fontSize_; }
    bool isFavoriteNews() const { return isFavoriteNews_; }
    bool sending() const { return sending_; }
    // How the next page comes in.
    LoadType detailViewLoadType() const { return detailViewLoadType_; }
    // Pinch scale at the last accepted pinch step.
    float currentScale() const { return currentScale_; }
    // How much lower every title-bar control sits (the status bar's height).
    float ios7Hight() const { return ios7Hight_; }
    // First title of the comment button.
    const std::string& strTitle() const { return strTitle_; }
    std::int64_t newType() const { return newType_; }
    const std::string& shareLink() const { return shareLink_; }
    bool isComUserCenter() const { return isComUserCenter_; }
    // The back action's target (none once it has gone) and its call.
    std::shared_ptr<void> backTarget() const { return backTarget_.lock(); }
    const std::function<void(void*, NewsDetailViewController&)>& backSelector() const { return backSelector_; }
    const std::shared_ptr<web::WebView>& curWebView() const { return curWebView_; }
    const std::shared_ptr<web::WebView>& curWebView0() const { return curWebView0_; }
    const std::shared_ptr<web::WebView>& curWebView1() const { return curWebView1_; }
    const std::shared_ptr<ui::Button>& commentsBtn() const { return commentsBtn_; }
    const std::shared_ptr<ui::Button>& shareBtn() const { return shareBtn_; }
    const std::shared_ptr<ui::Button>& tocommentsBtn() const { return tocommentsBtn_; }
    const std::shared_ptr<ui::Button>& favoritesBtn() const { return favoritesBtn_; }
    const std::shared_ptr<ui::Button>& lastButton() const { return lastButton_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<ui::Button>& fontShrinkBtn() const { return fontShrinkBtn_; }
    const std::shared_ptr<ui::Button>& fontEnlargeBtn() const { return fontEnlargeBtn_; }
    const std::shared_ptr<ui::Toolbar>& TabBarView() const { return TabBarView_; }
    const std::shared_ptr<ui::ImageView>& topImageView() const { return topImageView_; }
    const std::shared_ptr<ui::View>& detailView() const { return detailView_; }
    const std::shared_ptr<ui::Button>& backbtn() const { return backbtn_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& waitingIndicator() const { return waitingIndicator_; }
    const std::shared_ptr<ui::Label>& loadingLabel() const { return loadingLabel_; }
    const std::shared_ptr<ui::ImageView>& fontMarkImage() const { return fontMarkImage_; }
    const std::shared_ptr<QVCommentView>& commentView() const { return commentView_; }

protected:
    explicit NewsDetailViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    void buildTitleBar();
    void buildToolBar();
    void buildWebViews();
    std::shared_ptr<web::WebView> makeWebView();
    std::shared_ptr<ui::Button> toolButton(long tag, const char* name, const char* image, double x, double width);
    void hidePlainPageControls();
    void showPageTransition();
    // What a page transition calls when it stops.
    ui::View::Completion pageAnimationStopped();
    void loadPage(const std::string& address);
    void loadVotePage();
    void loadWithSession();
    void presentSignIn();
    void offerSignInForVote();
    void showCommentCount(const std::string& count);
    void toggleFavourite();
    void changeFontLevel(std::int64_t level);
    void saveImage(const std::string& address);
    void openCommentList();
    void playStream(const std::string& address);
    bool networkOrAlert() const;
    static bool signedIn();

    std::shared_ptr<News> news_;
    std::vector<std::shared_ptr<News>> newsList_;
    std::size_t indexOfNewsList_ = 0;
    LoadType detailViewLoadType_ = LoadType::Plain;
    bool isHuodong_ = false;
    std::int64_t newType_ = 0;
    bool isPM25_ = false;
    bool sending_ = false;
    std::int64_t fontSize_ = kDefaultFontLevel;
    float currentScale_ = 1;
    bool isFavoriteNews_ = false;
    float ios7Hight_ = 0;
    std::string strTitle_ = "0 评论";
    // The back target with its selector, as one call.
    std::weak_ptr<void> backTarget_;
    std::function<void(void*, NewsDetailViewController&)> backSelector_;
    std::string shareLink_;
    bool isComUserCenter_ = false;
    bool appeared_ = false;
    bool listenTouchEvent_ = false;
    bool signInPending_ = false;

    std::shared_ptr<ui::ImageView> topImageView_;
    std::shared_ptr<ui::View> detailView_;
    std::shared_ptr<ui::Toolbar> TabBarView_;
    std::shared_ptr<ui::Button> backbtn_;
    std::shared_ptr<ui::Button> commentsBtn_;
    std::shared_ptr<ui::Button> lastButton_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<ui::Button> fontEnlargeBtn_;
    std::shared_ptr<ui::Button> fontShrinkBtn_;
    std::shared_ptr<ui::Button> shareBtn_;
    std::shared_ptr<ui::Button> tocommentsBtn_;
    std::shared_ptr<ui::Button> favoritesBtn_;
    std::shared_ptr<ui::ActivityIndicatorView> waitingIndicator_;
    std::shared_ptr<ui::Label> loadingLabel_;
    std::shared_ptr<ui::ImageView> fontMarkImage_;
    std::shared_ptr<ui::ImageView> noNetworkImage_;
    std::shared_ptr<web::WebView> curWebView0_;
    std::shared_ptr<web::WebView> curWebView1_;
    std::shared_ptr<web::WebView> curWebView_;
    std::shared_ptr<QVCommentView> commentView_;
};
