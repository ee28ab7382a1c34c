#include "app/payment/scan/ScanCardUrlViewController.h"

#include "app/kit/nav/ViewControllerCustom.h"
#include "app/network/ServerSettings.h"
#include "platform/net/URL.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/scroll/ScrollView.h"

std::shared_ptr<ScanCardUrlViewController> ScanCardUrlViewController::create() {
    return std::shared_ptr<ScanCardUrlViewController>(new ScanCardUrlViewController());
}

void ScanCardUrlViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = sharedFromThis<ScanCardUrlViewController>();
    navigationItem()->setLeftBarButtonItem(ViewControllerCustom::leftBarItemOnlyButtonWithTitle(
        "", "Public-BackBtn.png", {self, &ScanCardUrlViewController::popView}));

    auto root = view();
    webview_ = web::WebView::create(root->bounds());
    webview_->setName("page");
    webview_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    webview_->setScalesPageToFit(true);
    webview_->setDelegate(std::weak_ptr<web::WebViewDelegate>(self));
    webview_->scrollView()->setShowsVerticalScrollIndicator(false);
    root->addSubview(webview_);

    progress_ = sdk::ProgressHUD::create(ui::Rect(0, 44, 320, root->bounds().size.height - 44));
    progress_->setLabelText(kLoadingText);
    root->addSubview(progress_);
    progress_->show(ui::Animated::Yes);
    // A view loaded again (after a memory warning) tries the address anew,
    // and falls back to the portal again when it fails.
    fallbackLoaded_ = false;
    load(urlRequest_);
}

void ScanCardUrlViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, ui::Animated::No);
}

void ScanCardUrlViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, ui::Animated::No);
}

void ScanCardUrlViewController::load(const std::string& address) {
    auto url = net::URL::withString(address);
    if (!url) {
        loadFallback();
        return;
    }
    webview_->loadRequest(net::URLRequest::requestWithURL(std::move(url)));
}

void ScanCardUrlViewController::loadFallback() {
    if (fallbackLoaded_) {
        // The portal itself did not load: nothing more to try.
        if (progress_) progress_->hide(ui::Animated::Yes);
        return;
    }
    fallbackLoaded_ = true;
    load(ServerSettings::value(ServerSettings::kFallbackPortalPage));
}

void ScanCardUrlViewController::popView() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void ScanCardUrlViewController::webViewDidFinishLoad(web::WebView&) {
    if (progress_) progress_->hide(ui::Animated::Yes);
}

void ScanCardUrlViewController::didFailLoadWithError(web::WebView& view, const fnd::Error& error) {
    // A load cancelled because another replaced it (a link followed, a
    // refresh) or because the address went to another application (a
    // "tel:" link) is no failure of the page: the page on view stays.
    if (error.domain == net::kURLErrorDomain && error.code == net::kURLErrorCancelled) {
        if (!view.isLoading() && progress_) progress_->hide(ui::Animated::Yes);
        return;
    }
    loadFallback();
}
