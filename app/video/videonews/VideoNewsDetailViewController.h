#pragma once

// One video news item: its play address in an embedded web view right away
// (between the title bar and the bottom bar, behind the detail part), then its detail from the
// item's link (title, duration, source, date, picture, body, related
// videos, comment count). From here the user plays the video or a related
// one full screen in the kit's stream player (reporting the play to
// "/news/stat/click" as type 2), opens the comment list (through the screen
// table), shares (share type 4) and toggles the favourite.
//
// Favourites are kept twice: in the favourite video store under the user,
// and on the old host ("/news/favs/isfav", "addfav", "delfav" with
// newstype "3"), asked on threads of their own. A toggle shows its new
// state at once and turns back with a toast when the server refuses it or
// cannot be reached. Without a user the toggle asks for sign-in.
//
// Main thread only; replies for a screen that has gone are dropped.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/frame/BaseScreen.h"
#include "app/video/players/VekTaMovieViewController.h"
#include "platform/base/Value.h"
#include "platform/web/WebView.h"

class RaskLoadingView;
class VideoNews;
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

class VideoNewsDetailViewController : public kit::BaseScreen,
                                      public web::WebViewDelegate,
                                      public VekTaMovieViewControllerDelegate {
public:
    static constexpr const char* kPageName = "VideoNewsDetailViewController";
    static constexpr const char* kEventLabel = "图文新闻页";
    static constexpr const char* kAddedToast = "收藏成功";
    static constexpr const char* kRemovedToast = "取消收藏";
    static constexpr const char* kAddFailedToast = "收藏失败";
    static constexpr const char* kRemoveFailedToast = "取消收藏失败";
    static constexpr const char* kFavouriteNewsType = "3";
    static constexpr std::int64_t kClickNewsType = 2;
    static constexpr std::int64_t kShareType = 4;
    static constexpr double kBottomBarHeight = 46;
    static constexpr double kHeaderHeight = 157;
    static constexpr double kRelatedTitleHeight = 32;
    static constexpr double kRelatedRowHeight = 55;
    static constexpr long kCommentsButtonTag = 3;
    // The page the body is shown in.
    static constexpr const char* kBodyPage =
        "<html><body style=\"background-color: transparent;margin-top:0px;margin-left:0px;color:#666666;"
        "padding-top:10px;padding-left:10px;\">%@</body></html>";

    // The layout of the 568-point-high screen.
    static constexpr const char* kTallNibName = "VideoNewsDetailNextViewController";

    // initWithNibName:bundle: `nibName` is the caller's layout name; a
    // 568-point-high screen takes kTallNibName in its place. Hides the bottom
    // bar when pushed.
    static std::shared_ptr<VideoNewsDetailViewController> initWithNibName(std::string nibName);
    // Calls initWithNibName with the given name, the class's by default.
    static std::shared_ptr<VideoNewsDetailViewController> create(std::string nibName = kPageName) {
        return initWithNibName(std::move(nibName));
    }
    std::string className() const override { return kPageName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Lets the views of the unloaded view go; a reply that comes meanwhile
    // keeps its record, which the reloaded view shows again.
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // Shows an item (loading the view first when it is not loaded yet).
    void showDetailWithNews(const std::shared_ptr<VideoNews>& news);
    void setCurrentVideoNews(std::shared_ptr<VideoNews> news) { currentVideoNews_ = std::move(news); }
    // Fills the detail part from detailVideoNews (nothing before it has come).
    void createDetailView();

    // The body with its entities replaced, one entity after the other:
    // "&lt;", "&gt;", "&amp;", then "&quot;".
    static std::string unescapedBody(const std::string& content);

    // ---- actions ----
    void backButtonSelect(ui::Button& sender);
    void playButtonSelect(ui::Button& sender);
    void playRelationVedioSelect(ui::Control& sender);
    void playVideoWithURLString(const std::optional<std::string>& address);
    void commentsBtnPressed(ui::Button& sender);
    void showCommentWithCurrentDetailVideoNews(ui::Button& sender);
    void shareCurrentDetailVideoNews(ui::Button& sender);
    void saveCurrentDetailVideoNewsAsFave(ui::Button& sender);

    // ---- the server's favourites ----
    void isNewsBudingWithData();
    void finishIsRequestNewsBudingData(const std::optional<base::Value>& reply);

    void moviePlayerWillClose(VekTaMovieViewController& player) override;
    // The player's readiness changes nothing here.
    void mediaIsPreparedToPlay(VekTaMovieViewController&) override {}
    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidFinishLoad(web::WebView& view) override;
    void didFailLoadWithError(web::WebView& view, const fnd::Error& error) override;

    // ---- state, for tests ----
    const std::shared_ptr<VideoNews>& videoNews() const { return videoNews_; }
    const std::shared_ptr<VideoNews>& detailVideoNews() const { return detailVideoNews_; }
    const std::shared_ptr<VideoNews>& currentVideoNews() const { return currentVideoNews_; }
    const std::shared_ptr<web::WebView>& playerWebView() const { return playerWebView_; }
    const std::shared_ptr<web::WebView>& detailTextView() const { return detailTextView_; }
    const std::shared_ptr<RaskLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ui::Button>& commentsBtn() const { return commentsBtn_; }
    const std::shared_ptr<ui::Button>& favoButton() const { return favoButton_; }
    const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::ImageView>& navBarImage() const { return navBarImage_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::ScrollView>& detailScrollView() const { return detailScrollView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::View>& relationVedioView() const { return relationVedioView_; }
    // The body's part of the detail scroll view (below the related videos),
    // holding detailTextView.
    const std::shared_ptr<ui::View>& detailView() const { return detailView_; }
    const std::vector<std::shared_ptr<ui::Control>>& relatedControls() const { return relatedControls_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& vedioTimeSPLabel() const { return vedioTimeSPLabel_; }
    const std::shared_ptr<ui::Label>& sourceLabel() const { return sourceLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    float ios7Hight() const { return ios7Hight_; }

protected:
    explicit VideoNewsDetailViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {
        setHidesBottomBarWhenPushed(true);
    }

private:
    void buildTitleBar();
    void buildHeader();
    void buildDetailArea();
    void buildBottomBar();
    void buildCommentsButton();
    void showRelatedVideos();
    void showCommentCount();
    void detailReplied(const base::Value* reply);
    std::shared_ptr<ui::Button> barButton(const char* name, const char* image, double x);
    // The favourite's fields the old host keys on.
    base::Dictionary favouriteKeys(const std::string& userId) const;
    // The record the favourite store keeps for the user.
    std::shared_ptr<VideoNews> favouriteRecord(const std::string& userId) const;
    // One favourite toggle: its number, whether it added, for which user,
    // and the store's record of the item it changed.
    struct FavouriteChange {
        bool adding = false;
        std::uint64_t number = 0;
        std::string userId;
        std::shared_ptr<VideoNews> record;
    };
    // The add and removal posts of a toggle, on a thread of their own.
    void sendNewsBudingWithData(const base::Dictionary& body, FavouriteChange change);
    void deleteNewsBudingWithData(const base::Dictionary& body, FavouriteChange change);
    void postFavouriteChange(const base::Dictionary& body, FavouriteChange change);
    void favouriteChangeAnswered(const FavouriteChange& change, const std::optional<base::Value>& reply);

    std::shared_ptr<VideoNews> videoNews_;
    std::shared_ptr<VideoNews> detailVideoNews_;
    std::shared_ptr<VideoNews> currentVideoNews_;
    float ios7Hight_ = 0;
    std::shared_ptr<ui::ImageView> navBarImage_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> commentsBtn_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_, vedioTimeSPLabel_, sourceLabel_, dateLabel_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::ScrollView> detailScrollView_;
    std::shared_ptr<ui::View> relationVedioView_;
    std::shared_ptr<ui::View> detailView_;
    std::vector<std::shared_ptr<ui::Control>> relatedControls_;
    std::shared_ptr<web::WebView> detailTextView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> commentButton_, shareButton_, favoButton_;
    std::shared_ptr<web::WebView> playerWebView_;
    std::shared_ptr<RaskLoadingView> loadingView_;
    // Counts favourite toggles; each item's latest toggle (by news id) is
    // the only one whose answer can turn that item back.
    std::uint64_t favouriteChanges_ = 0;
    std::map<std::string, std::uint64_t> latestFavouriteChange_;
};
