#pragma once

// The weibo circle: the community's stream of short posts, server pages in
// three page controllers (main list, a presenter's posts, one post) that
// slide over one another. The screen decides every navigation of the three
// web views (weibo::decideNavigation): it learns the post types, new-post
// counts and compare times from the list's load reports, opens the report
// screen, slides presenter and post pages in, and hands links that leave
// the circle to the plain web page screen. Both open through the screen
// table. Nothing is stored on disk; when its view is unloaded for memory the
// pages' state is kept and the pages are made again as it loads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/kit/frame/BaseScreen.h"
#include "app/share/weibo/WeiBoQuanWebViewController.h"
#include "app/share/weibo/WeiboLinks.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Control.h"

// A row of the type menu: one button with the type's name, tagged with the
// row's index.
class WeiBoTypeTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "weiBoTypeTableIdentifier";
    static constexpr const char* kInterfaceFileName = "WeiBoTypeTableViewCell";
    static std::shared_ptr<WeiBoTypeTableViewCell> create();
    // A row made from its interface file "WeiBoTypeTableViewCell".
    static std::shared_ptr<WeiBoTypeTableViewCell> loadFromNib();
    std::string className() const override { return "WeiBoTypeTableViewCell"; }
    const std::shared_ptr<ui::Button>& backViewOfButton() const { return backViewOfButton_; }

protected:
    WeiBoTypeTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Button> backViewOfButton_;
};

class WeiBoQuanViewController : public kit::BaseScreen,
                                public WeiboPageHolder,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kTypeRowHeight = 34;
    static constexpr std::int64_t kReportModule = 5;

    // The circle with its interface file: "WeiBoQuanNextViewController" on
    // a 568-point screen, else "WeiBoQuanViewController".
    static std::shared_ptr<WeiBoQuanViewController> init();
    // The same as init().
    static std::shared_ptr<WeiBoQuanViewController> create() { return init(); }
    ~WeiBoQuanViewController() override;
    std::string className() const override { return "WeiBoQuanViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillUnload() override;
    void viewDidUnload() override;
    unsigned supportedInterfaceOrientations() override;

    // --- what the pages ask ---------------------------------------------
    void refurbishButton(WeiBoQuanWebViewController& page) override;
    void homeButton(WeiBoQuanWebViewController& page) override;
    void weiBoTypeButton(WeiBoQuanWebViewController& page) override;
    void backButton(WeiBoQuanWebViewController& page) override;
    // The type menu's row button.
    void selectButton(ui::Button& sender);

    // --- the pages' web views -------------------------------------------
    bool shouldStartLoadWithRequest(web::WebView& webView, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidStartLoad(web::WebView& webView) override;
    void webViewDidFinishLoad(web::WebView& webView) override;
    void didFailLoadWithError(web::WebView& webView, const fnd::Error& error) override;

    // --- the type menu ---------------------------------------------------
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return kTypeRowHeight;
    }
    // A row is chosen through its button (selectButton); selecting the row
    // itself does nothing.
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {}

    // Makes the page a saved state names again; with `backPage`, as the
    // page that one returns to.
    void loadViewWithStr(const std::string& name, WeiBoQuanWebViewController* backPage);
    // The text of `text` that follows the range (location, length); empty
    // when the range reaches past the text.
    static std::string subStringFromRange(std::string_view text, std::size_t location, std::size_t length) {
        return std::string(weibo::subStringFromRange(text, location, length));
    }

    // --- state, for tests --------------------------------------------------
    bool canRefresh() const { return canRefresh_; }
    const weibo::ListState& listState() const { return list_; }
    bool refurbish() const { return list_.refurbish; }
    const std::optional<base::Array>& weiBoTypeArray() const { return list_.weiBoTypeArray; }
    std::int64_t lastIndex() const { return list_.lastIndex; }
    const base::Dictionary& lastDateDic() const { return list_.lastDateDic; }
    const std::string& webURLRequest() const { return webURLRequest_; }
    const base::Dictionary& infoOfWebView() const { return infoOfWebView_; }
    const std::shared_ptr<WBQMainWebViewController>& mainWebViewController() const { return mainPage_; }
    const std::shared_ptr<WBQPersonalWebViewController>& personalWebViewController() const { return personalPage_; }
    const std::shared_ptr<WBQDetailWebViewController>& detailWebViewController() const { return detailPage_; }
    const std::shared_ptr<ui::Control>& weiBoTypeView() const { return weiBoTypeView_; }
    const std::shared_ptr<ui::TableView>& weiBoTypeTableView() const { return weiBoTypeTableView_; }
    const std::shared_ptr<ui::View>& webLoadView() const { return webLoadView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }

private:
    explicit WeiBoQuanViewController(std::string nibName);

    WeiBoQuanWebViewController* pageOf(const web::WebView& webView) const;
    void perform(const weibo::NavigationDecision& decision, WeiBoQuanWebViewController* from);
    void takeLoadReport(const base::Dictionary& report);
    void openPresenter(const weibo::NavigationDecision& decision, WeiBoQuanWebViewController* from);
    void openPost(const weibo::NavigationDecision& decision, WeiBoQuanWebViewController* from);
    void presentByName(const std::string& className, const base::Dictionary& properties);
    // The other side page's back target becomes the main page.
    void resetBackTarget(WeiBoQuanWebViewController* page, const char* savedName);
    void slideIn(WeiBoQuanWebViewController& page, WeiBoQuanWebViewController* from);
    void addPage(const std::shared_ptr<WeiBoQuanWebViewController>& page, const ui::Rect& frame);
    void makeMainPage(const std::string& address);
    std::shared_ptr<WBQPersonalWebViewController> personalPage();
    std::shared_ptr<WBQDetailWebViewController> detailPage();
    std::string typeRequestForIndex(std::int64_t index) const;
    void buildTypeMenu();
    void endLoad();
    void saveState();
    void releasePages();
    ui::Rect pageFrame(double x) const;
    // The saved state of a page by name; empty when none.
    base::Dictionary dictionaryOf(std::string_view savedName) const;

    bool canRefresh_ = true;
    std::string base_;
    weibo::ListState list_;
    std::string webURLRequest_;
    base::Dictionary infoOfWebView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicatorView_;
    std::shared_ptr<ui::View> webLoadView_;
    std::shared_ptr<WBQMainWebViewController> mainPage_;
    std::shared_ptr<WBQPersonalWebViewController> personalPage_;
    std::shared_ptr<WBQDetailWebViewController> detailPage_;
    std::shared_ptr<ui::Control> weiBoTypeView_;
    std::shared_ptr<ui::TableView> weiBoTypeTableView_;
};
