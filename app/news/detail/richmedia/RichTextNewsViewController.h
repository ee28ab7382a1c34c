#pragma once

// The rich-media news page: the page the old host renders for an item's id
// (RichMediaLinks.h) in a web view under the house title bar. Content links
// of the page ("news/viewRichMedia") open the application's own screens
// through the screen table instead of loading: news (1), image news (2),
// video news (3), a subject (4) or a programme (5, its detail in a
// navigation controller of its own); other types and links without an id
// do nothing. Other links follow the house rules of the news pages.
//
// Back calls the opener's back action when one was set (recommended reading
// pops its stack; the push notifications take the page away), else pops the
// screen from its stack or dismisses it. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"
#include "app/news/detail/richmedia/RichMediaLinks.h"
#include "platform/net/URL.h"
#include "platform/web/WebView.h"

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
}  // namespace ui

class RichTextNewsViewController : public QVBasicViewController, public web::WebViewDelegate {
public:
    static constexpr const char* kPageName = "RichTextNewsViewController";

    // initWithNibName:bundle: — the outlets are built in code over the
    // house title bar; the name given (none from the news screens) is kept
    // as nibName and loads nothing.
    static std::shared_ptr<RichTextNewsViewController> initWithNibName(const std::string& nibName = {});
    std::string className() const override { return kPageName; }

    // setNewsURLWithNewsID, then reloadWebView.
    void loadNewsWithNewsID(const std::string& newsId);
    void setNewsURLWithNewsID(const std::string& newsId);
    // Loads the page when the view and the address both exist.
    void reloadWebView();
    // Shown in the title bar when the view loads.
    void setTitleString(std::string title) { titleString_ = std::move(title); }
    // The optional back action: the target, held weakly, and the operation
    // the back button calls on it with the screen (none: the screen's own
    // way back). A target that has gone takes the press with it.
    template <class T>
    void setBackTarget(std::weak_ptr<T> target, void (T::*selector)(RichTextNewsViewController&)) {
        backTarget_ = std::move(target);
        if (!selector) {
            backSelector_ = nullptr;
            return;
        }
        backSelector_ = [selector](void* receiver, RichTextNewsViewController& screen) {
            (static_cast<T*>(receiver)->*selector)(screen);
        };
    }
    // With a back target, calls it with the screen; else leaves the screen.
    void goBack(ui::Button& sender);
    // The title bar's back button runs goBack.
    void backBtnClicked(ui::Button& sender) override { goBack(sender); }
    void hideActivity();

    // Opens what a content link names (nothing for an empty id).
    void openContent(const richmedia::ContentLink& link);

    // The content openers, each by the item's id and title; an empty id
    // opens nothing.
    void showNorlmalNews(const std::optional<std::string>& newsId, const std::string& title);
    void showViedoNews(const std::optional<std::string>& newsId, const std::string& title);
    void showSubject(const std::optional<std::string>& subjectId, const std::string& title);
    // getImageNewsDetailByNewsID, then showImageGallery.
    void showImageNews(const std::optional<std::string>& newsId, const std::string& title);
    // Replaces the kept gallery and its model with new ones for the item,
    // whose pictures are then on their way.
    void getImageNewsDetailByNewsID(const std::string& newsId, const std::string& title);
    // Presents the kept gallery.
    void showImageGallery();

    // The last image news opened and the gallery showing it, kept until the
    // page goes or another image news is opened. The gallery comes from the
    // screen table, which hands its model along (nothing when it has none).
    const std::shared_ptr<ui::ViewController>& currentGarrey() const { return currentGarrey_; }
    const std::shared_ptr<base::Object>& currentGalleryModel() const { return currentGalleryModel_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidFinishLoad(web::WebView& view) override;
    void didFailLoadWithError(web::WebView& view, const fnd::Error& error) override;

    // The page to load: none before an item is set.
    const std::optional<net::URL>& newsURL() const { return newsURL_; }
    const std::string& titleString() const { return titleString_; }
    // The back action's target (none once it has gone) and its call.
    std::shared_ptr<void> backTarget() const { return backTarget_.lock(); }
    const std::function<void(void*, RichTextNewsViewController&)>& backSelector() const { return backSelector_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activity() const { return activity_; }
    // The title bar's parts, held from viewDidLoad on: its picture, its back
    // button and its title. navTitle is a second, empty title slot on the
    // bar's title row that nothing fills.
    const std::shared_ptr<ui::ImageView>& navBarImage() const { return navBarImage_; }
    const std::shared_ptr<ui::Button>& backImage() const { return backImage_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& navTitle() const { return navTitle_; }
    // The bar's offset below the status bar, set as the view loads: 20 from
    // system 7, else 0.
    float ios7Hight() const { return ios7Hight_; }

protected:
    explicit RichTextNewsViewController(std::string nibName) : QVBasicViewController(std::move(nibName)) {}

private:
    // A programme's detail, in a navigation controller of its own.
    void showProgramme(const std::optional<std::string>& programId, const std::string& title);
    void presentContent(const char* className, const base::Dictionary& properties);

    std::optional<net::URL> newsURL_;
    std::string titleString_;
    // The back target with its selector, as one call.
    std::weak_ptr<void> backTarget_;
    std::function<void(void*, RichTextNewsViewController&)> backSelector_;
    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<ui::ActivityIndicatorView> activity_;
    std::shared_ptr<ui::ImageView> navBarImage_;
    std::shared_ptr<ui::Button> backImage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> navTitle_;
    float ios7Hight_ = 0;
    std::shared_ptr<ui::ViewController> currentGarrey_;
    std::shared_ptr<base::Object> currentGalleryModel_;
};
