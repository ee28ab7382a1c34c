/*
 * Shows the page of a stored address in a web view as large as the content area. Address and title
 * are read in viewDidLoad, so both have to be set before the view loads.
 */
#include "app/kit/nav/QVWebLoadingViewController.h"

#include "platform/net/URL.h"

std::shared_ptr<QVWebLoadingViewController> QVWebLoadingViewController::create(std::string nibName) {
    return std::shared_ptr<QVWebLoadingViewController>(new QVWebLoadingViewController(std::move(nibName)));
}

void QVWebLoadingViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    titleBarView_->setTitle(title());
    webView_ = web::WebView::create(contentView_->bounds());
    webView_->setName("page");
    // Passed weakly: this screen owns the web view, and a strong pointer back would form a cycle.
    webView_->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<QVWebLoadingViewController>()));
    webView_->loadRequest(net::URLRequest(net::URL::withString(loadingURL_)));
    contentView_->addSubview(webView_);
}
