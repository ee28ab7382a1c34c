/*
 * Shows one news item by requesting its link and handing the reply to a parser, whose text and
 * media records go to the scroll view. The link must be set before the view loads, because
 * viewDidLoad reads it when it sends the request. A failed request ends in an alert instead.
 */
#include "app/news/screens/parsed_detail/QVNewsDetailViewController.h"

#include "app/kit/frame/QVAlertView.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/news/screens/parsed_detail/QVNewsDetailView.h"
#include "app/news/screens/parsed_detail/QVNewsParser.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"

std::shared_ptr<QVNewsDetailViewController> QVNewsDetailViewController::create() {
    return std::shared_ptr<QVNewsDetailViewController>(new QVNewsDetailViewController());
}

void QVNewsDetailViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    titleBarView()->setTitle("");
    // The detail view is created before the request goes out, since showDetail uses it without a
    // null check.
    detailView_ = QVNewsDetailView::initWithFrame(contentView()->bounds());
    detailView_->setName("newsDetail");
    contentView()->addSubview(detailView_);

    // The callbacks are given a weak reference, so a pending request does not by itself keep the
    // screen alive.
    const std::weak_ptr<QVNewsDetailViewController> weak(sharedFromThis<QVNewsDetailViewController>());
    QVHTTPRequestEngine::getInstance()->getNewsDetail(
        linkURL_,
        base::guard(weak, [](QVNewsDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                             const QVHTTPRequestOperation::ResponseObject& reply) { screen.showDetail(reply); }),
        base::guard(weak, [](QVNewsDetailViewController& screen, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error&) { screen.showFailure(); }));
}

void QVNewsDetailViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVNewsDetailViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void QVNewsDetailViewController::showDetail(const std::optional<base::Value>& reply) {
    QVNewsParser parser;
    // Parsing also fills the parser's media list and sets the locations, so medias() may be read
    // only afterwards. A missing reply is parsed as an empty value. The parser is local, but the
    // records live on through the shared pointers given to the detail view.
    auto text = parser.attrStringFromMarkup(reply ? *reply : base::Value());
    detailView_->setAttrString(std::move(text));
    detailView_->setMedias(parser.medias());
    detailView_->buildFrame();
}

void QVNewsDetailViewController::showFailure() {
    QVAlertView::showWithTitle(kFailureTitle, kFailureMessage, nullptr, "确定", std::nullopt);
}
