#pragma once

// The weibo circle's three pages: a page controller with a web view under a
// title bar, whose web view's delegate is the holding screen and whose
// buttons go to the holder's operations of the same name. The main page
// (the list, with the type button and the new-post banner), the personal
// page (one presenter's posts) and the detail page (one post, with the
// comment button and its reload after a comment).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/share/weibo/WeiboLinks.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/web/WebView.h"

namespace fnd {
struct Notification;
}

class WeiBoQuanWebViewController;

// What a page asks of the screen that holds it; a holder that does not
// take an operation leaves it doing nothing. The holder is also the
// delegate of every page's web view.
class WeiboPageHolder : public web::WebViewDelegate {
public:
    virtual void refurbishButton(WeiBoQuanWebViewController&) {}
    virtual void homeButton(WeiBoQuanWebViewController&) {}
    virtual void weiBoTypeButton(WeiBoQuanWebViewController&) {}
    virtual void backButton(WeiBoQuanWebViewController&) {}
};

class WeiBoQuanWebViewController : public kit::BaseScreen {
public:
    virtual weibo::PageKind kind() const = 0;

    // The request the page shows (nothing when none is set); loaded as the
    // view loads.
    const std::optional<net::URLRequest>& webURL() const { return webURL_; }
    void setWebURL(std::optional<net::URLRequest> request) { webURL_ = std::move(request); }
    std::shared_ptr<WeiboPageHolder> holdViewController() const { return holder_.lock(); }
    void setHoldViewController(std::weak_ptr<WeiboPageHolder> holder) { holder_ = std::move(holder); }
    // The view of the page the back button returns to (not kept).
    std::shared_ptr<ui::View> lastView() const { return lastView_.lock(); }
    void setLastView(const std::shared_ptr<ui::View>& view) { lastView_ = view; }

    const std::shared_ptr<web::WebView>& weiBoWebView() const { return weiBoWebView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }
    // Loads webURL in the page's web view, when both are there.
    void loadWebURL();

    // A button's operation, sent to the holder with this page.
    void forwardToHolder(void (WeiboPageHolder::*action)(WeiBoQuanWebViewController&));

    virtual void setWebViewTitle(const std::string& title) {}
    virtual void refreshDetailView() {}

    // A post was forwarded: nothing here; nothing calls it.
    virtual void forwardSuccessdWithWeiBoID(const std::string& weiBoId, const base::Value& userInfo) {}
    // Reports one forward of the post to the older web service on a thread
    // of its own and hands the parsed reply (nothing when the report
    // failed) to finishForwardSuccessdWithWeiBoID on the main loop, unless
    // the page has gone by then.
    void startForwardSuccessdWithWeiBoID(const std::string& weiBoId);
    virtual void finishForwardSuccessdWithWeiBoID(const std::optional<base::Value>& reply) {}

    void viewDidLoad() override;
    // Low memory took the view: the web view and the spinner go with it.
    void viewDidUnload() override;
    unsigned supportedInterfaceOrientations() override;

protected:
    explicit WeiBoQuanWebViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

    // The title bar picture across the top, above the status-bar offset.
    std::shared_ptr<ui::ImageView> addTitleBar();
    // A bar button at x; its tap runs the page's operation `action`.
    template <class Page>
    std::shared_ptr<ui::Button> addBarButton(const char* name, double x, const char* picture, void (Page::*action)()) {
        auto button = makeBarButton(name, x, picture);
        button->addTarget(sharedFromThis<Page>(), action, ui::ControlEvent::TouchUpInside);
        return button;
    }
    std::shared_ptr<ui::Button> makeBarButton(const char* name, double x, const char* picture);
    // A centred white title label in the bar.
    std::shared_ptr<ui::Label> addTitleLabel(const std::string& text);
    // The web view from below the bar, `height` high.
    void addWebView(double height);

    double offset_ = 0;
    std::optional<net::URLRequest> webURL_;
    std::weak_ptr<WeiboPageHolder> holder_;
    std::weak_ptr<ui::View> lastView_;
    std::shared_ptr<web::WebView> weiBoWebView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicatorView_;
};

class WBQMainWebViewController : public WeiBoQuanWebViewController {
public:
    static constexpr double kBannerRestingY = 10;
    static constexpr double kBannerShownY = 44;
    static constexpr double kBannerHideDelay = 2.0;

    static std::shared_ptr<WBQMainWebViewController> create();
    std::string className() const override { return "WBQMainWebViewController"; }
    weibo::PageKind kind() const override { return weibo::PageKind::Main; }

    void viewDidLoad() override;
    void viewDidUnload() override;
    void setWebViewTitle(const std::string& title) override;
    // The bar's buttons, each sent on to the holder's operation of its name.
    void refurbishButton();
    void homeButton();
    void weiBoTypeButton();
    // The new-post banner: down below the bar, up again two seconds after
    // the last show.
    void showUpdateBackView();
    void hideUpdateBackView();

    const std::shared_ptr<ui::Button>& weiBoTypeBtn() const { return weiBoTypeBtn_; }
    const std::shared_ptr<ui::ImageView>& downImageView() const { return downImageView_; }
    const std::shared_ptr<ui::View>& updateBackView() const { return updateBackView_; }
    const std::shared_ptr<ui::Label>& numOfUpdate() const { return numOfUpdate_; }
    std::int64_t numOfHidden() const { return numOfHidden_; }
    // The title bar picture.
    const std::shared_ptr<ui::ImageView>& navIMG() const { return navIMG_; }

private:
    WBQMainWebViewController();
    void addBanner();
    void addTypeButton();
    // The width of `text` in the type button's font, at most 320.
    double calculateTextLabelWidth(const std::string& text) const;

    std::shared_ptr<ui::Button> weiBoTypeBtn_;
    std::shared_ptr<ui::ImageView> downImageView_;
    std::shared_ptr<ui::View> updateBackView_;
    std::shared_ptr<ui::Label> numOfUpdate_;
    std::int64_t numOfHidden_ = 0;
    std::shared_ptr<ui::ImageView> navIMG_;
};

class WBQPersonalWebViewController : public WeiBoQuanWebViewController {
public:
    static std::shared_ptr<WBQPersonalWebViewController> create();
    std::string className() const override { return "WBQPersonalWebViewController"; }
    weibo::PageKind kind() const override { return weibo::PageKind::Personal; }

    void viewDidLoad() override;
    void viewDidUnload() override;
    // Sent on to the holder's backButton.
    void backButton();
    // The presenter's name through the title rule.
    void setWebViewTitle(const std::string& name) override;
    // The title shown (kept also before the view loads).
    const std::string& titleText() const { return titleText_; }
    // Sets the shown title as it stands (a restored page).
    void setTitleText(std::string title);
    const std::shared_ptr<ui::Label>& weiBoTitle() const { return weiBoTitle_; }
    // The title bar picture.
    const std::shared_ptr<ui::ImageView>& navIMG() const { return navIMG_; }

private:
    WBQPersonalWebViewController();

    std::shared_ptr<ui::Label> weiBoTitle_;
    std::shared_ptr<ui::ImageView> navIMG_;
    std::string titleText_ = "个人微博";
};

class WBQDetailWebViewController : public WeiBoQuanWebViewController {
public:
    static constexpr double kCommentBarHeight = 44;

    static std::shared_ptr<WBQDetailWebViewController> create();
    ~WBQDetailWebViewController() override;
    std::string className() const override { return "WBQDetailWebViewController"; }
    weibo::PageKind kind() const override { return weibo::PageKind::Detail; }

    // Where the view's bounds start while the comment screen has been closed
    // since the page last appeared, under an overlapping status bar.
    static constexpr double kShiftedBoundsY = -20;

    void viewDidLoad() override;
    void viewDidUnload() override;
    // After the comment screen closed, the view's bounds start 20 points
    // higher under an overlapping status bar; yesBool is cleared.
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;
    // Portrait, and no turning of its own.
    bool shouldAutorotate() override { return false; }

    // Puts the bounds back where they start, then goes to the holder's back.
    void backButton();

    const std::string& weiBoID() const { return weiBoID_; }
    void setWeiBoID(std::string id) { weiBoID_ = std::move(id); }
    const std::string& weiBoContent() const { return weiBoContent_; }
    void setWeiBoContent(std::string content) { weiBoContent_ = std::move(content); }
    bool yesBool() const { return yesBool_; }

    // Opens the comment screen for this post, in comment mode.
    void commentButton();
    // Loads the page's own address again (after an accepted comment).
    void refreshDetailView() override;
    // "back" and "hidden": the comment screen closed.
    void callBack(const fnd::Notification&);
    void displayView(const fnd::Notification&);

    const std::shared_ptr<ui::Button>& commentBtn() const { return commentBtn_; }
    // The comment bar's background picture.
    const std::shared_ptr<ui::ImageView>& commentBg() const { return commentBg_; }
    // The title bar picture and its title.
    const std::shared_ptr<ui::ImageView>& navIMG() const { return navIMG_; }
    const std::shared_ptr<ui::Label>& weiBoTitle() const { return weiBoTitle_; }
    // The detail page's web view, the one its layout adjusts.
    const std::shared_ptr<web::WebView>& weiboView() const { return weiBoWebView(); }

private:
    WBQDetailWebViewController();

    bool yesBool_ = false;
    std::string weiBoID_;
    std::string weiBoContent_;
    std::shared_ptr<ui::ImageView> navIMG_;
    std::shared_ptr<ui::Label> weiBoTitle_;
    std::shared_ptr<ui::ImageView> commentBg_;
    std::shared_ptr<ui::Button> commentBtn_;
};
