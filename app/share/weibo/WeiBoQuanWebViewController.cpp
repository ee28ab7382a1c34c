/*
 * Builds the views of three web pages and passes their taps and navigation to a holder that is
 * held only weakly. The shared base makes the bar, buttons, web view and spinner, and the three
 * subclasses call these steps in layering order. The holder and the request must be set before the
 * view loads, because addWebView hands the one to the web view and loads the other at once.
 * Unloading drops the views but keeps plain state such as the request, so viewDidLoad can build
 * the page again. The list page also times a banner, and the post page shifts its bounds after
 * commenting.
 */
#include "app/share/weibo/WeiBoQuanWebViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/share/weibo/CommentAndForwardViewController.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace {

// The titles are laid out from this width too: on a 320-point screen the label between two buttons
// runs from 50 to 270.
constexpr double kBarButtonWidth = 50;
constexpr double kBannerHeight = 30;
constexpr double kSlideDuration = 0.3;

}  // namespace

// ---- the shared page ----

void WeiBoQuanWebViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // Subclasses call this method before they add views, since the bar and the web view heights
    // are worked out from offset_, which is 0 until this line.
    offset_ = kit::statusBarOffset();
    view()->setBackgroundColor(ui::Color::whiteColor());
}

void WeiBoQuanWebViewController::viewDidUnload() {
    kit::BaseScreen::viewDidUnload();
    // webURL_ is left alone, so the next viewDidLoad loads the same request into a new web view.
    weiBoWebView_.reset();
    activityIndicatorView_.reset();
}

unsigned WeiBoQuanWebViewController::supportedInterfaceOrientations() { return ui::kOrientationMaskPortrait; }

void WeiBoQuanWebViewController::loadWebURL() {
    // Before the view loads and after it unloads there is no web view, so a request set then waits
    // in webURL_ until addWebView calls this.
    if (!weiBoWebView_ || !webURL_) return;
    weiBoWebView_->loadRequest(*webURL_);
}

std::shared_ptr<ui::ImageView> WeiBoQuanWebViewController::addTitleBar() {
    // The bar starts offset_ points above the page and is taller by as much, so its lower edge
    // stays at kBarHeight: an offset of 20 gives y -20 and 20 points more height.
    auto bar = ui::ImageView::create(ui::Rect(0, -offset_, kit::screenWidth(), kit::kBarHeight + offset_));
    bar->setName("titleBar");
    bar->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    bar->setUserInteractionEnabled(true);
    view()->addSubview(bar);
    return bar;
}

std::shared_ptr<ui::Button> WeiBoQuanWebViewController::makeBarButton(const char* name, double x,
                                                                      const char* picture) {
    // The button goes into the page's view and not into the bar, so y 0 is just below the
    // status-bar part. Call this after addTitleBar, or the bar picture would lie over the button.
    auto button = ui::Button::create(ui::Rect(x, 0, kBarButtonWidth, kit::kBarHeight));
    button->setName(name);
    button->setImage(ui::Image::imageNamed(picture), ui::ControlState::Normal);
    view()->addSubview(button);
    return button;
}

std::shared_ptr<ui::Label> WeiBoQuanWebViewController::addTitleLabel(const std::string& text) {
    auto label = ui::Label::create(ui::Rect(kBarButtonWidth, 0, kit::screenWidth() - 2 * kBarButtonWidth,
                                            kit::kBarHeight));
    label->setName("title");
    label->setFont(ui::Font::boldSystemFontOfSize(18));
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    view()->addSubview(label);
    return label;
}

void WeiBoQuanWebViewController::addWebView(double height) {
    weiBoWebView_ = web::WebView::create(ui::Rect(0, kit::kBarHeight, kit::screenWidth(), height));
    weiBoWebView_->setName("page");
    weiBoWebView_->setScalesPageToFit(true);
    view()->addSubview(weiBoWebView_);
    activityIndicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    // Centres the 20-point spinner on the web view: with a 320-point screen, a 44-point bar and a
    // height of 400, it sits at x 150 and y 44 + 200 - 10 = 234.
    activityIndicatorView_->setFrame(ui::Rect((kit::screenWidth() - 20) / 2, kit::kBarHeight + height / 2 - 10, 20, 20));
    activityIndicatorView_->setName("pageSpinner");
    view()->addSubview(activityIndicatorView_);
    // The holder decides every navigation, the first load included.
    weiBoWebView_->setDelegate(std::weak_ptr<web::WebViewDelegate>(holder_.lock()));
    // Comes after setDelegate so that the holder is asked about this load as well. A holder set
    // later does not reach this web view, as setHoldViewController only stores the pointer.
    loadWebURL();
}

void WeiBoQuanWebViewController::forwardToHolder(void (WeiboPageHolder::*action)(WeiBoQuanWebViewController&)) {
    // The lock keeps the holder alive for the length of the call; when the holder has gone, the
    // tap does nothing.
    if (auto holder = holder_.lock()) ((*holder).*action)(*this);
}

void WeiBoQuanWebViewController::startForwardSuccessdWithWeiBoID(const std::string& weiBoId) {
    std::weak_ptr<WeiBoQuanWebViewController> weak = sharedFromThis<WeiBoQuanWebViewController>();
    // The id is copied into the thread's work because the caller's string may be gone when it
    // runs, and the weak pointer lets the page be released while the report is under way.
    rt::Thread::detach([weak, weiBoId] {
        auto reply = NewPublicNetWorkClass().forwardCountWithWeiBoID(weiBoId);
        rt::postToMainLoop(base::guard(weak, [reply = std::move(reply)](WeiBoQuanWebViewController& page) {
            page.finishForwardSuccessdWithWeiBoID(reply);
        }));
    });
}

// ---- the main page ----

WBQMainWebViewController::WBQMainWebViewController()
    : WeiBoQuanWebViewController(ui::DeviceProfile::current().screenSize.height == 568 ? "WBQMainWebNextViewController"
                                                                                      : "WBQMainWebViewController") {}

std::shared_ptr<WBQMainWebViewController> WBQMainWebViewController::create() {
    // The constructor is private, so std::make_shared cannot reach it. The page must be owned by a
    // shared pointer before its view loads, because viewDidLoad calls sharedFromThis for the
    // button targets.
    return std::shared_ptr<WBQMainWebViewController>(new WBQMainWebViewController());
}

void WBQMainWebViewController::viewDidLoad() {
    WeiBoQuanWebViewController::viewDidLoad();
    // The banner rests behind the bar, so it goes in first.
    addBanner();
    // The buttons follow the bar because later subviews lie above earlier ones.
    navIMG_ = addTitleBar();
    addBarButton("home", 0, "wbq_home.png", &WBQMainWebViewController::homeButton);
    addBarButton("refresh", kit::screenWidth() - kBarButtonWidth, "wbq_refresh.png",
                 &WBQMainWebViewController::refurbishButton);
    addTypeButton();
    // From system 7 the holder starts its content below the status bar, so
    // the page reaches offset_ points below the screen: the web view stops
    // that much short of the page's bottom, ending on the screen's.
    addWebView(view()->bounds().size.height - kit::kBarHeight - offset_);
}

void WBQMainWebViewController::viewDidUnload() {
    // numOfHidden_ is not cleared here: banner timers already running still fire and count it
    // down, finding no banner to move.
    WeiBoQuanWebViewController::viewDidUnload();
    weiBoTypeBtn_.reset();
    downImageView_.reset();
    updateBackView_.reset();
    numOfUpdate_.reset();
    navIMG_.reset();
}

void WBQMainWebViewController::refurbishButton() { forwardToHolder(&WeiboPageHolder::refurbishButton); }
void WBQMainWebViewController::homeButton() { forwardToHolder(&WeiboPageHolder::homeButton); }
void WBQMainWebViewController::weiBoTypeButton() { forwardToHolder(&WeiboPageHolder::weiBoTypeButton); }

void WBQMainWebViewController::addBanner() {
    // At rest the banner covers y 10 to 40; showing and hiding change only its y, so width and
    // height are set just here.
    updateBackView_ = ui::View::create(ui::Rect(0, kBannerRestingY, kit::screenWidth(), kBannerHeight));
    updateBackView_->setName("banner");
    updateBackView_->setBackgroundColor(ui::Color::rgb255(255, 246, 214));
    numOfUpdate_ = ui::Label::create(ui::Rect(0, 0, kit::screenWidth(), kBannerHeight));
    numOfUpdate_->setName("bannerText");
    numOfUpdate_->setFont(ui::Font::systemFontOfSize(14));
    numOfUpdate_->setTextColor(ui::Color::rgb255(200, 110, 30));
    numOfUpdate_->setTextAlignment(ui::TextAlignment::Center);
    updateBackView_->addSubview(numOfUpdate_);
    view()->addSubview(updateBackView_);
}

void WBQMainWebViewController::addTypeButton() {
    weiBoTypeBtn_ = ui::Button::create(ui::Rect(kBarButtonWidth + 10, 0, kit::screenWidth() - 2 * kBarButtonWidth - 20,
                                                kit::kBarHeight));
    weiBoTypeBtn_->setName("typeButton");
    weiBoTypeBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(18));
    weiBoTypeBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    // Button and arrow stay hidden until setWebViewTitle brings the first title, as before that
    // there is no text to place the arrow by.
    weiBoTypeBtn_->setHidden(true);
    weiBoTypeBtn_->addTarget(sharedFromThis<WBQMainWebViewController>(), &WBQMainWebViewController::weiBoTypeButton,
                             ui::ControlEvent::TouchUpInside);
    view()->addSubview(weiBoTypeBtn_);
    downImageView_ = ui::ImageView::create(ui::Rect(170, 18, 12, 8));
    downImageView_->setName("typeArrow");
    downImageView_->setImage(ui::Image::imageNamed("wbq_down.png"));
    downImageView_->setHidden(true);
    view()->addSubview(downImageView_);
}

void WBQMainWebViewController::setWebViewTitle(const std::string& title) {
    setTitle(title);
    // Without a view only the screen's own title is set. Testing the button covers the arrow too,
    // since both are made together and reset together.
    if (!weiBoTypeBtn_) return;
    weiBoTypeBtn_->setHidden(false);
    downImageView_->setHidden(false);
    weiBoTypeBtn_->setTitle(title, ui::ControlState::Normal);
    // The arrow follows the title's end: half its width (at most 320) right
    // of the bar's centre line at 170.
    ui::Rect arrow = downImageView_->frame();
    // A title 60 points wide puts the arrow at 30 + 170 = 200; the cap of 320 keeps it from going
    // beyond 330.
    arrow.origin.x = calculateTextLabelWidth(title) / 2 + 170;
    downImageView_->setFrame(arrow);
}

double WBQMainWebViewController::calculateTextLabelWidth(const std::string& text) const {
    // Reads the font from the type button, so the button must exist; setWebViewTitle has checked
    // that before it calls.
    return std::min(320.0, ui::TextMetrics::sizeWithFont(text, weiBoTypeBtn_->titleLabel()->font()).width);
}

void WBQMainWebViewController::showUpdateBackView() {
    std::weak_ptr<ui::View> banner = updateBackView_;
    ui::View::animateWithDuration(kSlideDuration, [banner] {
        if (auto view = banner.lock()) {
            ui::Rect frame = view->frame();
            frame.origin.y = kBannerShownY;
            view->setFrame(frame);
        }
    });
    // Counts the shows whose timer has not fired yet. Each show starts a timer of its own and none
    // is cancelled; hideUpdateBackView uses the count to tell the last one.
    ++numOfHidden_;
    std::weak_ptr<WBQMainWebViewController> weak = sharedFromThis<WBQMainWebViewController>();
    // The timer holds the page weakly, so a waiting banner does not keep a closed page alive.
    rt::Timer::scheduledTimer(kBannerHideDelay, rt::Repeats::No, [weak](rt::Timer&) {
        if (auto page = weak.lock()) page->hideUpdateBackView();
    });
}

void WBQMainWebViewController::hideUpdateBackView() {
    // Takes the count as it was before this timer. With shows at 0 and 1 second, the timer at 2
    // seconds finds 2 and leaves the banner, and the one at 3 seconds finds 1 and slides it back.
    // Call this once for each show: an extra call puts the count one too low, and a later pair of
    // shows would then end with the first timer.
    const std::int64_t pending = numOfHidden_--;
    if (pending >= 2) return;  // a later show keeps the banner down
    std::weak_ptr<ui::View> banner = updateBackView_;
    ui::View::animateWithDuration(kSlideDuration, [banner] {
        if (auto view = banner.lock()) {
            ui::Rect frame = view->frame();
            frame.origin.y = kBannerRestingY;
            view->setFrame(frame);
        }
    });
}

// ---- the personal page ----

WBQPersonalWebViewController::WBQPersonalWebViewController()
    : WeiBoQuanWebViewController(ui::DeviceProfile::current().screenSize.height == 568
                                     ? "WBQPersonalWebNextViewController"
                                     : "WBQPersonalWebViewController") {}

std::shared_ptr<WBQPersonalWebViewController> WBQPersonalWebViewController::create() {
    return std::shared_ptr<WBQPersonalWebViewController>(new WBQPersonalWebViewController());
}

void WBQPersonalWebViewController::viewDidLoad() {
    WeiBoQuanWebViewController::viewDidLoad();
    navIMG_ = addTitleBar();
    addBarButton("back", 0, "Public-BackBtn.png", &WBQPersonalWebViewController::backButton);
    // Starts from the kept text, so a title set before the view loaded, or before it was unloaded,
    // appears here.
    weiBoTitle_ = addTitleLabel(titleText_);
    addWebView(view()->bounds().size.height - kit::kBarHeight - offset_);
}

void WBQPersonalWebViewController::viewDidUnload() {
    WeiBoQuanWebViewController::viewDidUnload();
    weiBoTitle_.reset();
    navIMG_.reset();
}

void WBQPersonalWebViewController::backButton() { forwardToHolder(&WeiboPageHolder::backButton); }

// For a bare name only. A finished title goes straight to setTitleText, since here it would be put
// through the title rule a second time.
void WBQPersonalWebViewController::setWebViewTitle(const std::string& name) { setTitleText(weibo::presenterTitle(name)); }

void WBQPersonalWebViewController::setTitleText(std::string title) {
    titleText_ = std::move(title);
    if (weiBoTitle_) weiBoTitle_->setText(titleText_);
}

// ---- the detail page ----

WBQDetailWebViewController::WBQDetailWebViewController()
    : WeiBoQuanWebViewController(ui::DeviceProfile::current().screenSize.height == 568
                                     ? "WBQDetailWebNextViewController"
                                     : "WBQDetailWebViewController") {}

std::shared_ptr<WBQDetailWebViewController> WBQDetailWebViewController::create() {
    return std::shared_ptr<WBQDetailWebViewController>(new WBQDetailWebViewController());
}

WBQDetailWebViewController::~WBQDetailWebViewController() = default;

unsigned WBQDetailWebViewController::supportedInterfaceOrientations() { return ui::kOrientationMaskPortrait; }

void WBQDetailWebViewController::viewDidLoad() {
    WeiBoQuanWebViewController::viewDidLoad();
    auto self = sharedFromThis<WBQDetailWebViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Either notice only sets yesBool_; the bounds are moved later, when viewWillAppear runs.
    center.addObserver(self, &WBQDetailWebViewController::callBack, CommentAndForwardViewController::kCommentedNotification);
    center.addObserver(self, &WBQDetailWebViewController::displayView, CommentAndForwardViewController::kClosedNotification);

    navIMG_ = addTitleBar();
    // The back button puts the bounds back before it goes to the holder.
    addBarButton("back", 0, "Public-BackBtn.png", &WBQDetailWebViewController::backButton);
    weiBoTitle_ = addTitleLabel("微博正文");
    // The comment bar sits on the screen's bottom edge, offset_ points above
    // the page's bottom (see the list page), the web view ending on the bar.
    const double height = view()->bounds().size.height - offset_;
    // With a view of 568 points, an offset of 20 and a title bar of 44, height is 548 and the web
    // view gets 460, reaching from 44 to 504, which is also barTop.
    addWebView(height - kit::kBarHeight - kCommentBarHeight);

    const double barTop = height - kCommentBarHeight;
    commentBg_ = ui::ImageView::create(ui::Rect(0, barTop, kit::screenWidth(), kCommentBarHeight));
    commentBg_->setName("commentBar");
    commentBg_->setBackgroundColor(ui::Color::grey255(242));
    commentBg_->setImage(ui::Image::imageNamed("wbq_commentBar.png"));
    view()->addSubview(commentBg_);
    // The 30-point button has 7 points above and below it in the 44-point bar, and ends 10 points
    // from the right edge.
    commentBtn_ = ui::Button::create(ui::Rect(kit::screenWidth() - 90, barTop + 7, 80, 30));
    commentBtn_->setName("comment");
    commentBtn_->setTitle(std::string("评论"), ui::ControlState::Normal);
    commentBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    commentBtn_->setBackgroundColor(kit::houseBlue());
    commentBtn_->addTarget(self, &WBQDetailWebViewController::commentButton, ui::ControlEvent::TouchUpInside);
    view()->addSubview(commentBtn_);
}

void WBQDetailWebViewController::viewDidUnload() {
    WeiBoQuanWebViewController::viewDidUnload();
    navIMG_.reset();
    weiBoTitle_.reset();
    commentBg_.reset();
    commentBtn_.reset();
}

void WBQDetailWebViewController::viewWillAppear(bool animated) {
    WeiBoQuanWebViewController::viewWillAppear(animated);
    // The shift is made once for each closing of the comment screen, and only the origin changes,
    // not the size. It then stays until backButton sets the origin to 0.
    if (yesBool_ && kit::statusBarOverlaps()) {
        ui::Rect bounds = view()->bounds();
        bounds.origin = ui::Point(0, kShiftedBoundsY);
        view()->setBounds(bounds);
    }
    // Cleared even when the status bar does not overlap, so an old notice cannot shift the page at
    // a later appearance.
    yesBool_ = false;
}

void WBQDetailWebViewController::backButton() {
    if (kit::statusBarOverlaps()) {
        // Runs whether or not the page was shifted; on an unshifted page it writes the same zero
        // origin again.
        ui::Rect bounds = view()->bounds();
        bounds.origin = ui::Point(0, 0);
        view()->setBounds(bounds);
    }
    forwardToHolder(&WeiboPageHolder::backButton);
}

void WBQDetailWebViewController::commentButton() {
    auto screen = CommentAndForwardViewController::create();
    // The id is read at the tap, so setWeiBoID must have been called by then. The screen gets its
    // post, mode and parent page before it is presented.
    screen->setWeiBoId(weiBoID_);
    screen->setWeiBoSendtype(CommentAndForwardViewController::kCommentMode);
    screen->setSuperViewController(sharedFromThis<WBQDetailWebViewController>());
    presentViewController(screen, ui::Animated::Yes);
}

// Loads the stored webURL_, not whatever address the web view has moved to since, and does nothing
// while the view is unloaded.
void WBQDetailWebViewController::refreshDetailView() { loadWebURL(); }

// Setting a flag makes the order and number of the two notices unimportant: one or both before the
// next appearance lead to a single shift.
void WBQDetailWebViewController::callBack(const fnd::Notification&) { yesBool_ = true; }
void WBQDetailWebViewController::displayView(const fnd::Notification&) { yesBool_ = true; }
