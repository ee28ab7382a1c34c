/*
 * Shows one item's web page and turns some of its links into native screens. The address can be
 * set before or after the view loads; both ways lead to reloadWebView, which waits until the web
 * view and the address exist. Each request the page reports goes through
 * shouldStartLoadWithRequest, where the house rules decide first and the content link parser
 * second. A content link is refused as a load and handed to openContent, which picks the opener by
 * kind. The spinner starts with a load made here and stops when the web view reports success or
 * failure.
 */
#include "app/news/detail/richmedia/RichTextNewsViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/QueryString.h"
#include "app/news/detail/NewsDetailViewController.h"
#include "app/news/detail/PageLinkRules.h"
#include "app/news/News.h"
#include "app/storage/GlobalStatus.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"

namespace {

// The programme detail's type for a programme opened by its id.
constexpr std::int64_t kProgrammeDetailType = 3;

}  // namespace

std::shared_ptr<RichTextNewsViewController> RichTextNewsViewController::initWithNibName(const std::string& nibName) {
    // The constructor is protected, so std::make_shared could not reach it; new inside a member
    // can.
    return std::shared_ptr<RichTextNewsViewController>(new RichTextNewsViewController(nibName));
}

// The address must change first, because reloadWebView reads newsURL_ and would otherwise load the
// previous item again. Before the view exists this only stores the address, and viewDidLoad does
// the loading.
void RichTextNewsViewController::loadNewsWithNewsID(const std::string& newsId) {
    setNewsURLWithNewsID(newsId);
    reloadWebView();
}

void RichTextNewsViewController::setNewsURLWithNewsID(const std::string& newsId) {
    newsURL_ = net::URL::withString(richmedia::pageAddressOf(newsId));
}

void RichTextNewsViewController::viewDidLoad() {
    // The base class runs first: titleBarView_ and contentView_ are used below without a check.
    QVBasicViewController::viewDidLoad();
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    navBarImage_ = titleBarView_->navBackImage();
    backImage_ = titleBarView_->backButton();
    titleLabel_ = titleBarView_->titleLabel();
    navTitle_ = ui::Label::create(titleLabel_->frame());
    navTitle_->setName("navTitle");
    // This label has the same frame as the real title, so an opaque background could cover it.
    navTitle_->setBackgroundColor(ui::Color::clearColor());
    titleBarView_->addSubview(navTitle_);
    view()->setBackgroundColor(ui::Color::whiteColor());
    webView_ = web::WebView::create(contentView_->bounds());
    webView_->setName("richWebView");
    webView_->setDelegate(sharedFromThis<RichTextNewsViewController>());
    contentView_->addSubview(webView_);

    activity_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activity_->setName("activity");
    const ui::Size size = contentView_->bounds().size;
    // Half of each side, in the content view's own coordinates: an area of 320 x 504 puts the
    // spinner at (160, 252).
    activity_->setCenter(ui::Point(size.width / 2, size.height / 2));
    activity_->setHidesWhenStopped(true);
    contentView_->addSubview(activity_);

    // Comes after both the web view and the spinner are made, since reloadWebView checks for the
    // first but uses the second unchecked. It loads an address that was set before the view
    // existed.
    reloadWebView();
    titleBarView_->setTitle(titleString_);
}

void RichTextNewsViewController::reloadWebView() {
    if (!webView_ || !newsURL_) return;
    activity_->setHidden(false);
    activity_->startAnimating();
    webView_->loadRequest(net::URLRequest(*newsURL_));
}

void RichTextNewsViewController::hideActivity() {
    if (activity_) activity_->stopAnimating();
}

void RichTextNewsViewController::goBack(ui::Button& sender) {
    if (backSelector_) {
        // The action may take this screen away: keep it alive meanwhile.
        auto self = sharedFromThis<RichTextNewsViewController>();
        // lock both tests the target and keeps it alive during the call. The stored function casts
        // the untyped pointer back to the type given to setBackTarget.
        if (auto target = backTarget_.lock()) backSelector_(target.get(), *self);
        return;
    }
    auto navigation = navigationController();
    // A stack of one has this screen as its root and nothing to pop to, so it is dismissed
    // instead; from two screens on, the base class handles the press.
    if (navigation && navigation->viewControllers().size() > 1) {
        // The qualified name matters: this class's own backBtnClicked calls goBack, so an
        // unqualified call would recurse without end.
        QVBasicViewController::backBtnClicked(sender);
        return;
    }
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void RichTextNewsViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void RichTextNewsViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    // Uses the same name as the begin call in viewWillAppear, so that the two pair up.
    sdk::AppAnalytics::endLogPageView(kPageName);
}

// ---- the page ----

bool RichTextNewsViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                            web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    // A house rule's answer is final whether it is true or false; content links are considered
    // only when no rule applies.
    if (auto decided = houseLinkDecision(address)) return *decided;
    const auto link = richmedia::contentLinkOf(address);
    if (!link) return true;
    openContent(*link);
    // Refused even when openContent opened nothing, for example for type 9, so the current page
    // stays in place.
    return false;
}

void RichTextNewsViewController::webViewDidFinishLoad(web::WebView&) { hideActivity(); }

// Without this a failed load would leave the spinner running.
void RichTextNewsViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) { hideActivity(); }

// ---- content links ----

void RichTextNewsViewController::presentContent(const char* className, const base::Dictionary& properties) {
    presentViewController(ScreenTable::makeScreen(className, properties), ui::Animated::Yes);
}

void RichTextNewsViewController::openContent(const richmedia::ContentLink& link) {
    // The switch below reads the kind, which is empty for a type such as 6. A link with type 3 and
    // id 88 ends in showViedoNews with "88".
    if (!link.kind) return;
    const std::optional<std::string>& id = link.id;
    const std::string& title = link.title;
    switch (*link.kind) {
        case richmedia::ContentKind::News:
            return showNorlmalNews(id, title);
        case richmedia::ContentKind::ImageNews:
            return showImageNews(id, title);
        case richmedia::ContentKind::VideoNews:
            return showViedoNews(id, title);
        case richmedia::ContentKind::Subject:
            return showSubject(id, title);
        case richmedia::ContentKind::Programme:
            return showProgramme(id, title);
    }
}

void RichTextNewsViewController::showNorlmalNews(const std::optional<std::string>& newsId, const std::string& title) {
    if (!newsId) return;
    auto detail = NewsDetailViewController::initWithNibName({});
    detail->setTitle(title);
    presentViewController(detail, ui::Animated::Yes);
    // The item holds only what the link supplied, its id and title, and is handed over after the
    // screen has been presented.
    auto news = News::create();
    news->newsId = *newsId;
    news->title = title;
    detail->loadViewWithNews(std::move(news));
}

void RichTextNewsViewController::showViedoNews(const std::optional<std::string>& newsId, const std::string& title) {
    if (!newsId) return;
    presentContent("VideoNewsDetailViewController",
                   base::Dictionary{{"videoNews", base::Dictionary{{"newsId", *newsId}, {"title", title}}}});
}

void RichTextNewsViewController::showSubject(const std::optional<std::string>& subjectId, const std::string& title) {
    base::Dictionary subject{{"title", title}};
    // A subject's sections come from its page on the old host; a link that
    // names no subject has no id (so no click is reported) and no page, and
    // its screen stays empty.
    if (subjectId) {
        subject.set("subjectId", *subjectId);
        // The id is encoded so that it stays within one part of the address; id 77 gives the base
        // address followed by "/77.html".
        subject.set("link", GlobalStatus::currentWSBaseAddress() + "/" + QueryString::encodeComponent(*subjectId) +
                                ".html");
    }
    presentContent("SubjectListViewController", base::Dictionary{{"subject", std::move(subject)}});
}

void RichTextNewsViewController::showImageNews(const std::optional<std::string>& newsId, const std::string& title) {
    if (!newsId) return;
    // Must come before showImageGallery, which presents whatever gallery is kept and would
    // otherwise show the previous item's.
    getImageNewsDetailByNewsID(*newsId, title);
    showImageGallery();
}

void RichTextNewsViewController::getImageNewsDetailByNewsID(const std::string& newsId, const std::string& title) {
    // The gallery's maker makes the item's model, reloads the gallery once
    // the model is ready and asks for the pictures by the id; the previous
    // gallery and model go, and with them their observation.
    currentGarrey_ = ScreenTable::makeScreen("ImageGelleryController",
                                             base::Dictionary{{"newsID", newsId}, {"title", title}});
    // Taken from the gallery just made, so that both fields belong to the same item.
    currentGalleryModel_ = ScreenTable::modelHandedAlong(*currentGarrey_);
}

void RichTextNewsViewController::showImageGallery() {
    // There is no gallery until getImageNewsDetailByNewsID has run once.
    if (!currentGarrey_) return;
    presentViewController(currentGarrey_, ui::Animated::Yes);
}

void RichTextNewsViewController::showProgramme(const std::optional<std::string>& programId, const std::string& title) {
    if (!programId) return;
    // The id and title travel inside "program", while the detail type goes beside it as a property
    // of the screen.
    const base::Dictionary program{{"programId", *programId}, {"title", title}};
    kit::presentInNavigation(
        ScreenTable::makeScreen("QVLiveDetailViewController",
                                base::Dictionary{{"program", program}, {"detailType", kProgrammeDetailType}}),
        sharedFromThis<RichTextNewsViewController>());
}
