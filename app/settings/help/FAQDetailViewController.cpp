/*
 * Turns one help question into a page: viewDidLoad builds the bar and web view, reads the template
 * and has pageHTML fill in the title and the answer. The question is read once, during
 * viewDidLoad, so setFaq has to be called before the view loads; setting it later does not change
 * the page.
 */
#include "app/settings/help/FAQDetailViewController.h"

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/settings/help/HelpPages.h"
#include "app/util/MarkupText.h"
#include "platform/base/Text.h"
#include "platform/net/URL.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/web/WebView.h"

namespace {

constexpr double kPageTop = 44;

}  // namespace

// On a tall screen the given layout name is ignored, whatever the caller passed.
std::shared_ptr<FAQDetailViewController> FAQDetailViewController::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<FAQDetailViewController>(
        new FAQDetailViewController(help_pages::isTallScreen() ? kTallNibName : nibName));
}

// "&amp;" is replaced after "&lt;" and "&gt;", so an escaped entity keeps its meaning: "&amp;lt;"
// becomes "&lt;", which the page shows as a less-than sign. With "&amp;" first, the same text
// would end up as "<" and start a tag.
std::string FAQDetailViewController::unescapedContent(const std::string& content) {
    std::string text = base::text::replaceOccurrences(content, "&lt;", "<");
    text = base::text::replaceOccurrences(text, "&gt;", ">");
    text = base::text::replaceOccurrences(text, "&amp;", "&");
    return base::text::replaceOccurrences(text, "&quot;", "\"");
}

std::string FAQDetailViewController::pageHTML(const std::string& pageTemplate, const FAQModel& faq) {
    // The title is shown as text: markup in it must not become the page's.
    const std::string page = base::text::replaceOccurrences(pageTemplate, "_TITLE_", escapeMarkup(faq.title));
    // The answer goes in as markup, unlike the title. It goes in last, so the text "_TITLE_"
    // inside an answer is left as it is.
    return base::text::replaceOccurrences(page, "_CONTENT_", unescapedContent(faq.content));
}

void FAQDetailViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    account_frame::extendUnderStatusBar(*view());
    view()->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect bounds = view()->bounds();
    // Measured to maxY rather than by height, so the page ends at the bottom edge even when the
    // bounds do not start at 0. For bounds starting at -20 with height 568, maxY is 548 and the
    // page is 504 high, from 44 to 548.
    detailWebView_ = web::WebView::create(ui::Rect(0, kPageTop, bounds.size.width, bounds.maxY() - kPageTop));
    detailWebView_->setName("detailWebView");
    view()->addSubview(detailWebView_);
    auto headBar = help_pages::buildHeadBg(*view(), kTitle, kit::screenWidth());
    headBg_ = headBar.headBg;
    headBar.back->addTarget(sharedFromThis<FAQDetailViewController>(), &FAQDetailViewController::backBtnSelect,
                            ui::ControlEvent::TouchUpInside);
    const auto pageTemplate = help_pages::readPage(kTemplateName);
    // Without a template or a question the page stays blank, but the back button above it already
    // works.
    if (!pageTemplate || !faq_) return;
    detailWebView_->loadHTMLString(pageHTML(*pageTemplate, *faq_), help_pages::bundleBaseURL());
}

void FAQDetailViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void FAQDetailViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Works for both ways of opening the screen: popped when it sits in a navigation controller,
// dismissed otherwise.
void FAQDetailViewController::backBtnSelect() {
    if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    } else {
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
}
