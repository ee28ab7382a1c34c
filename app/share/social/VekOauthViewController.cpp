/*
 * Shows a web page in a framed panel over the window and reports to a weakly held delegate how it
 * was closed. didCreate builds the parts; show loads the address, sizes the panel, puts it in a
 * window, animates it and starts observing rotation and the keyboard. orientation_ links the
 * layout, the panel's transform and the attribute set on the page. The closing paths tell the
 * delegate first and then meet in dismiss, whose cleanup undoes what show added.
 */
#include "app/share/social/VekOauthViewController.h"

#include <cmath>
#include <numbers>

#include "platform/base/Guard.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/Path.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr double kPadding = 10;
// The title label's fitted height plus this is the title bar's height.
constexpr double kTitleMarginY = 4;

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

bool isLandscape(ui::InterfaceOrientation orientation) {
    return orientation == ui::InterfaceOrientation::LandscapeLeft ||
           orientation == ui::InterfaceOrientation::LandscapeRight;
}

// The panel turns itself by this transform. A value outside the four named cases leaves the switch
// and gets the identity, as Portrait does.
ui::AffineTransform transformForOrientation(ui::InterfaceOrientation orientation) {
    switch (orientation) {
        case ui::InterfaceOrientation::LandscapeLeft: return ui::AffineTransform::makeRotation(std::numbers::pi / 2);
        case ui::InterfaceOrientation::LandscapeRight:
            return ui::AffineTransform::makeRotation(3 * std::numbers::pi / 2);
        case ui::InterfaceOrientation::PortraitUpsideDown: return ui::AffineTransform::makeRotation(-std::numbers::pi);
        case ui::InterfaceOrientation::Portrait: break;
    }
    return ui::AffineTransform();
}

ui::Color rgb(double r, double g, double b) { return ui::Color::colorWithRed(r, g, b, 1); }

// The same address without regard to scheme, query and fragment.
bool isDoubanLoginPage(const net::URL& url) {
    // Parsed once, on the first call. The constant has to be a valid address, because the result
    // is dereferenced without a test.
    static const auto login = net::URL::withString(VekOauthViewController::kDoubanLoginURL);
    return url.host() && login->host() && *url.host() == *login->host() && url.path() == login->path();
}

}  // namespace

std::shared_ptr<VekOauthViewController> VekOauthViewController::create() {
    return adopt(new VekOauthViewController());
}

std::shared_ptr<VekOauthViewController> VekOauthViewController::initWithURL(
    std::string url, std::weak_ptr<VekOauthViewControllerDelegate> delegate) {
    auto dialog = create();
    dialog->setLoadingURL(std::move(url));
    dialog->setDelegate(std::move(delegate));
    return dialog;
}

VekOauthViewController::VekOauthViewController() : ui::View(ui::Rect{}) {}

// The parts are built here and not in the constructor because the button target and the web view
// delegate need sharedFromThis, which works only once a shared pointer owns the object.
void VekOauthViewController::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    setAutoresizesSubviews(true);
    // drawRect computes the frame from the bounds, so a new size needs a repaint, not a stretched
    // copy of the old picture.
    setContentMode(ui::ContentMode::Redraw);

    iconView_ = ui::ImageView::createWithImage(ui::Image::imageNamed(kIconImageName));
    iconView_->setName("icon");
    addSubview(iconView_);

    closeButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    closeButton_->setName("close");
    closeButton_->setImage(ui::Image::imageNamed(kCloseImageName), ui::ControlState::Normal);
    closeButton_->setTitleColor(ui::Color::rgb255(167, 184, 216), ui::ControlState::Normal);
    closeButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    closeButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(12));
    closeButton_->setShowsTouchWhenHighlighted(true);
    closeButton_->addTarget(sharedFromThis<VekOauthViewController>(), &VekOauthViewController::cancel,
                            ui::ControlEvent::TouchUpInside);
    addSubview(closeButton_);

    titleLabel_ = ui::Label::create();
    titleLabel_->setName("title");
    titleLabel_->setText(kWaitingTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(isPad() ? 18 : 14));
    addSubview(titleLabel_);

    // A provisional frame; layoutParts replaces it before the panel is shown.
    webView_ = web::WebView::create({kPadding, kPadding, 480, 480});
    webView_->setName("page");
    webView_->setBackgroundColor(ui::Color::whiteColor());
    webView_->setDelegate(sharedFromThis<VekOauthViewController>());
    addSubview(webView_);

    // Added after the web view so that it lies above the page.
    spinner_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->setName("spinner");
    addSubview(spinner_);

    // Not added to the panel: show places it in the window, behind the panel.
    modalBackgroundView_ = ui::View::create();
    modalBackgroundView_->setName("modalBackground");
}

// --- showing ------------------------------------------------------------------

void VekOauthViewController::sizeToFitOrientation(bool transform) {
    // A frame is only meaningful under the identity transform, so the old rotation is taken off
    // before measuring and the new one is set after the layout. show passes false because
    // playOpeningAnimation sets the transform itself.
    if (transform) setTransform(ui::AffineTransform());
    const ui::Rect frame = ui::Screen::mainScreen().applicationFrame();
    const ui::Point centre{frame.origin.x + std::ceil(frame.size.width / 2),
                           frame.origin.y + std::ceil(frame.size.height / 2)};
    const double scale = isPad() ? kTabletPanelScale : 1.0;
    // On a phone with an application frame of 320 by 460 at (0, 20), the scale is 1, the panel is
    // 300 by 440 and its centre is (160, 250). In landscape the sides are swapped to 440 by 300,
    // and the quarter turn brings the panel back over the same area.
    const double width = std::floor(scale * frame.size.width) - 2 * kPadding;
    const double height = std::floor(scale * frame.size.height) - 2 * kPadding;
    orientation_ = ui::Application::shared().statusBarOrientation();
    setFrame(isLandscape(orientation_) ? ui::Rect{0, 0, height, width} : ui::Rect{0, 0, width, height});
    setCenter(centre);
    layoutParts();
    if (transform) setTransform(transformForOrientation(orientation_));
}

// With W and H the panel's size and t the title bar's height, the icon sits
// at the left of the bar, the title after it, the close button (t square)
// at its right, and the web view fills the rest inside a 10-point border.
void VekOauthViewController::layoutParts() {
    const ui::Size size = bounds().size;
    iconView_->sizeToFit();
    titleLabel_->sizeToFit();
    closeButton_->sizeToFit();
    const ui::Size icon = iconView_->frame().size;
    // Has to be read while the label still has its fitted height, because the next line stretches
    // the label to the full bar. From then on the label's frame height is the bar height, which
    // drawRect and growWebViewOverTitleBar rely on.
    const double bar = titleLabel_->frame().size.height + 2 * kTitleMarginY;
    titleLabel_->setFrame({icon.width + 26, kBorderWidth, size.width - 22 - (bar + icon.width + 16), bar});
    iconView_->setFrame({18, std::floor(bar / 2 - icon.height / 2) + kBorderWidth, icon.width, icon.height});
    closeButton_->setFrame({size.width - bar - kBorderWidth, kBorderWidth, bar, bar});
    // A 300 by 440 panel with a bar of 25 gets a page of 278 by 394, 11 points in from each side.
    webView_->setFrame({11, bar + kBorderWidth, size.width - 22, size.height - bar - 21});
    spinner_->setCenter(webView_->center());
}

void VekOauthViewController::show() {
    if (loadingURL_) loadURL(*loadingURL_);
    // Must come before playOpeningAnimation, which starts from the orientation_ set here.
    sizeToFitOrientation(false);
    auto window = ui::Application::shared().keyWindow();
    if (!window) {
        // Without a key window the first window is used; without any window the panel is attached
        // to nothing, though the steps after this still run.
        const auto windows = ui::Application::shared().windows();
        if (!windows.empty()) window = windows.front();
    }
    if (window) {
        // Side by side in the window: the background must not own the panel,
        // which keeps the background.
        modalBackgroundView_->setFrame(window->bounds());
        window->addSubview(modalBackgroundView_);
        window->addSubview(sharedFromThis<VekOauthViewController>());
    }
    setAlpha(1);
    shown_ = true;
    playOpeningAnimation();
    addObservers();
}

// Grows from nothing past its size, shrinks below it, then settles.
void VekOauthViewController::playOpeningAnimation() {
    const ui::AffineTransform turned = transformForOrientation(orientation_);
    // The scale is applied on top of the rotation at each stage, so the panel stays turned the
    // right way: 0.001 to 1.1 in 0.2 s, to 0.9 in 0.15 s, then to full size in 0.15 s. The
    // completions hold the panel weakly, so a running animation does not by itself keep it alive.
    setTransform(turned.scaled(0.001, 0.001));
    std::weak_ptr<VekOauthViewController> weak = sharedFromThis<VekOauthViewController>();
    ui::View::animateWithDuration(
        0.2, [this, turned] { setTransform(turned.scaled(1.1, 1.1)); },
        base::guard(weak, [turned, weak](VekOauthViewController& self, bool) {
            ui::View::animateWithDuration(
                0.15, [&self, turned] { self.setTransform(turned.scaled(0.9, 0.9)); },
                base::guard(weak, [turned](VekOauthViewController& self, bool) {
                    ui::View::animateWithDuration(0.15, [&self, turned] { self.setTransform(turned); });
                }));
        }));
}

// Taken by value because show passes the contents of loadingURL_, which is assigned here. The
// stored address also tells the login subclass which site serves the authorisation page.
void VekOauthViewController::loadURL(std::string url) {
    loadingURL_ = url;
    webView_->loadRequest(net::URLRequest(net::URL::withString(url)));
}

void VekOauthViewController::showLoadingSpinner() {
    // Sized before it is centred, since the centre is kept relative to the final size.
    spinner_->sizeToFit();
    spinner_->startAnimating();
    spinner_->setCenter(webView_->center());
}

void VekOauthViewController::hideLoadingSpinner() { spinner_->stopAnimating(); }

std::string VekOauthViewController::title() const { return titleLabel_->text(); }

void VekOauthViewController::setTitle(std::string title) { titleLabel_->setText(std::move(title)); }

// --- closing ------------------------------------------------------------------

void VekOauthViewController::dismissWithSuccess(bool success, ui::Animated animated) {
    // The delegate hears of the result before dismiss clears loadingURL_, so it can still read the
    // dialog's state. The lock keeps it alive during the call; if it is already gone, the panel
    // just closes.
    if (auto delegate = delegate_.lock()) {
        if (success) {
            delegate->dialogDidComplete(*this);
        } else {
            delegate->dialogDidNotComplete(*this);
        }
    }
    dismiss(animated);
}

void VekOauthViewController::dismissWithError(const fnd::Error& error, ui::Animated animated) {
    if (auto delegate = delegate_.lock()) delegate->dialog(*this, error);
    dismiss(animated);
}

// The delegate gets two calls in this order: dialogCompleteWithUrl with the address, then
// dialogDidComplete from dismissWithSuccess.
void VekOauthViewController::dialogDidSucceed(const std::optional<std::string>& url) {
    if (auto delegate = delegate_.lock()) delegate->dialogCompleteWithUrl(url);
    dismissWithSuccess(true, ui::Animated::Yes);
}

void VekOauthViewController::dialogDidCancel(const std::optional<std::string>& url) {
    if (auto delegate = delegate_.lock()) delegate->dialogDidNotCompleteWithUrl(url);
    dismissWithSuccess(false, ui::Animated::Yes);
}

// The close button's action: the delegate gets dialogDidNotCompleteWithUrl with no address, then
// dialogDidNotComplete.
void VekOauthViewController::cancel() { dialogDidCancel(std::nullopt); }

void VekOauthViewController::dismiss(ui::Animated animated) {
    // The address and the shown flag are cleared at once, even when animated, while the views and
    // observers stay until the fade has ended.
    loadingURL_.reset();
    shown_ = false;
    if (animated == ui::Animated::No) {
        postDismissCleanup();
        return;
    }
    ui::View::animateWithDuration(kFadeOutDuration, [this] { setAlpha(0); },
                                  base::guard(std::weak_ptr<VekOauthViewController>(
                                                  sharedFromThis<VekOauthViewController>()),
                                              [](VekOauthViewController& self, bool) { self.postDismissCleanup(); }));
}

void VekOauthViewController::postDismissCleanup() {
    // observing_ makes a repeated call harmless here, for instance when a second dismissal arrives
    // during the fade.
    removeObservers();
    removeFromSuperview();
    modalBackgroundView_->removeFromSuperview();
}

// --- rotation and keyboard ----------------------------------------------------

void VekOauthViewController::addObservers() {
    // A second show without a close between would register the handlers again, and the web view
    // could then grow twice for one keyboard.
    if (observing_) return;
    observing_ = true;
    auto& centre = fnd::NotificationCenter::defaultCenter();
    const auto self = sharedFromThis<VekOauthViewController>();
    centre.addObserver(self, &VekOauthViewController::deviceOrientationDidChange,
                       kDeviceOrientationDidChangeNotification);
    centre.addObserver(self, &VekOauthViewController::keyboardWillShow, ui::kKeyboardWillShowNotification);
    centre.addObserver(self, &VekOauthViewController::keyboardWillHide, ui::kKeyboardWillHideNotification);
}

void VekOauthViewController::removeObservers() {
    if (!observing_) return;
    observing_ = false;
    fnd::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(shared_from_this()));
}

bool VekOauthViewController::shouldRotateToOrientation(ui::InterfaceOrientation orientation) const {
    // The current orientation needs no work, and values other than the four below are refused
    // because there is no layout for them.
    if (orientation == orientation_) return false;
    return orientation == ui::InterfaceOrientation::Portrait ||
           orientation == ui::InterfaceOrientation::PortraitUpsideDown ||
           orientation == ui::InterfaceOrientation::LandscapeLeft ||
           orientation == ui::InterfaceOrientation::LandscapeRight;
}

void VekOauthViewController::deviceOrientationDidChange(const fnd::Notification&) {
    const auto orientation = ui::Application::shared().statusBarOrientation();
    // While the keyboard is up the web view may be enlarged. A new layout would reset its frame,
    // and keyboardWillHide would then take off a growth that is no longer there.
    if (showingKeyboard_ || !shouldRotateToOrientation(orientation)) return;
    // Set before updateWebOrientation, which reads it to choose the script.
    orientation_ = orientation;
    updateWebOrientation();
    ui::View::animateWithDuration(ui::ViewController::kRotationDuration, [this] { sizeToFitOrientation(true); });
}

void VekOauthViewController::updateWebOrientation() {
    // Both landscape directions give the same value, 90; portrait removes the attribute.
    webView_->stringByEvaluatingJavaScriptFromString(isLandscape(orientation_)
                                                         ? "document.body.setAttribute('orientation', 90);"
                                                         : "document.body.removeAttribute('orientation');");
}

void VekOauthViewController::growWebViewOverTitleBar(int direction) {
    // With a 10-point border and a bar of 25, dx is 20 and dy is 45. A page at (11, 35) of 418 by
    // 254 becomes (-9, -10) of 458 by 299, its bottom edge still at 289. Direction -1 applies the
    // same amounts backwards and restores the frame, provided the bar height has not changed in
    // between.
    const double dx = direction * (kPadding + kBorderWidth);
    const double dy = direction * (kPadding + kBorderWidth + titleLabel_->frame().size.height);
    const ui::Rect frame = webView_->frame();
    // Wider by dx on both sides; taller only upwards, over the title bar.
    webView_->setFrame({frame.origin.x - dx, frame.origin.y - dy, frame.size.width + 2 * dx, frame.size.height + dy});
}

void VekOauthViewController::keyboardWillShow(const fnd::Notification&) {
    showingKeyboard_ = true;
    // Only a phone in landscape gives the page the extra room; the flag above is set in every
    // case, as it also holds back rotation.
    if (!isPad() && isLandscape(ui::Application::shared().statusBarOrientation())) growWebViewOverTitleBar(+1);
}

void VekOauthViewController::keyboardWillHide(const fnd::Notification&) {
    showingKeyboard_ = false;
    if (!isPad() && isLandscape(ui::Application::shared().statusBarOrientation())) growWebViewOverTitleBar(-1);
}

// --- page loading ---------------------------------------------------------------

void VekOauthViewController::clearDoubanLoginCookies() {
    auto& jar = net::HTTPCookieStorage::sharedHTTPCookieStorage();
    // Cookies are looked up by address, so the login page and the site root are both asked; one
    // may match cookies that the other does not.
    for (const char* address : {kDoubanLoginURL, kDoubanSiteRoot}) {
        for (const auto& cookie : jar.cookiesForURL(*net::URL::withString(address))) jar.deleteCookie(cookie);
    }
}

bool VekOauthViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                        web::NavigationType) {
    // Done before the page is requested, so the login starts without the cookies of an earlier
    // session.
    if (request.url() && isDoubanLoginPage(*request.url())) clearDoubanLoginCookies();
    showLoadingSpinner();
    return true;
}

void VekOauthViewController::webViewDidFinishLoad(web::WebView& webView) {
    hideLoadingSpinner();
    setTitle(webView.stringByEvaluatingJavaScriptFromString("document.title"));
    // The attribute belongs to the document, so each newly loaded page needs it set again.
    updateWebOrientation();
}

// A page that fails to load stays as it is; the user may close the panel.
void VekOauthViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) {}

// --- drawing --------------------------------------------------------------------

// A translucent grey rounded panel, the blue title bar with its darker
// outline, and a grey outline around the page.
void VekOauthViewController::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    const ui::Rect panel = bounds();
    const double bar = titleLabel_->frame().size.height;
    canvas.saveGState();
    canvas.setLineWidth(1);
    canvas.setFillColor(ui::Color::colorWithWhite(0.3, 0.8));
    canvas.addPath(ui::Path::withRoundedRect(panel, 10));
    canvas.fillPath();

    const ui::Rect header{kBorderWidth, kBorderWidth, panel.size.width - 2 * kBorderWidth, bar};
    canvas.setFillColor(rgb(0.42578125, 0.515625, 0.703125));
    canvas.fillRect(header);
    canvas.setStrokeColor(rgb(0.23, 0.35, 0.6));
    // A one-point line is drawn centred on its path; the half-point inset puts it wholly inside
    // the rectangle's edge.
    canvas.strokeRect(header.insetBy(0.5, 0.5));

    // One point larger than the web view on each side and at the bottom. With a panel 300 wide and
    // a 10-point border it runs from 10 to 290, while the page runs from 11 to 289, so the outline
    // is not covered by the page.
    const ui::Rect page{kBorderWidth, kBorderWidth + bar, panel.size.width - 2 * kBorderWidth,
                        webView_->frame().size.height + 1};
    canvas.setStrokeColor(ui::Color::colorWithWhite(0.3, 1));
    canvas.strokeRect(page.insetBy(0.5, 0.5));
    canvas.restoreGState();
}
