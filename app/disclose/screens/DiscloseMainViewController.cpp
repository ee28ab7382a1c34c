/*
 * Fetches the categories and builds from the reply a strip of title buttons and a list page for
 * each category. viewDidLoad lays out the fixed parts and posts the request; withOpt stores the
 * reply, and buidChannelScroller then measures the names, adds titles and pages and marks the
 * first. Taps and page swipes both go through switchChannel, which tells them apart by differIn_,
 * while boolNow_ keeps the page turn made by a tap from coming back as a swipe. curChannelId_
 * holds the chosen button's tag and currentPage_ the page index, and the two have to move
 * together.
 */
#include "app/disclose/screens/DiscloseMainViewController.h"

#include <cmath>

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/disclose/mine/UserCenter_MyDiscloseController.h"
#include "app/disclose/posting/SendDiscloseViewController.h"
#include "app/disclose/screens/DiscloseInforListView.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/network/NullSafe.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/runloop/Perform.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kBarHeight = 44;
constexpr double kStripTitleHeight = 40;
// The strip's inset from each side of the screen; the arrows sit there.
constexpr double kStripInset = 12;
// Room around each title in the strip.
constexpr double kTitleGap = 40;
constexpr double kNarrowestTitle = 49;
// The indicator ends at 37 + 2.5 = 39.5, just inside the strip scroller's height of 40.
constexpr double kIndicatorTop = 37;
constexpr double kIndicatorHeight = 2.5;
constexpr double kPostingSize = 76;
// A swiped title ending past this mark scrolls the strip on; the strip's
// new offset puts the following title (or the strip's end) at the second.
constexpr double kFollowMark = 290;
constexpr double kFollowEnd = 296;

// A category name's width on one line of height 16, of any width, cut at
// the end of the line.
double nameWidth(const std::string& name, double fontSize) {
    return ui::TextMetrics::sizeWithFont(name, ui::Font::systemFontOfSize(fontSize), ui::Size(ui::kCGFloatMax, 16),
                                         ui::LineBreakMode::TruncateTail)
        .width;
}

// A title's width in the strip, and the indicator's under it, from the
// title measured at 15 points.
double titleButtonWidth(double w15) { return w15 + 20 < kNarrowestTitle ? kNarrowestTitle : w15 + kTitleGap; }
// Both widths switch at the same point: a name measuring 28 gets 49 for title and indicator (28 +
// 20 is below 49), while one measuring 30 gets a title of 70 and an indicator of 50.
double indicatorWidth(double w15) { return w15 + 20 < kNarrowestTitle ? kNarrowestTitle : w15 + 20; }

ui::Color chosenTitleColor() { return ui::Color::rgb255(77, 188, 230); }

std::shared_ptr<ui::ImageView> makeArrow(const char* name, const ui::Rect& frame, const char* imageName) {
    auto arrow = ui::ImageView::create(frame);
    arrow->setName(name);
    arrow->setImage(ui::Image::imageNamed(imageName));
    // Arrows start hidden; they appear once the measured titles turn out wider than the strip, or
    // when the strip is scrolled.
    arrow->setHidden(true);
    return arrow;
}

}  // namespace

std::shared_ptr<DiscloseMainViewController> DiscloseMainViewController::create() {
    // The constructor is protected, so std::make_shared could not reach it. The object must be
    // owned by a shared_ptr from the start because viewDidLoad calls sharedFromThis.
    return std::shared_ptr<DiscloseMainViewController>(new DiscloseMainViewController());
}

DiscloseMainViewController::~DiscloseMainViewController() {
    // request_ is still null if the view was never loaded.
    if (request_) request_->setDelegateMainDisclose();
}

void DiscloseMainViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    buildBar();
    // The strip's background goes in before channelScroller_, so that the titles lie over it.
    buildStrip();
    imageBool_ = false;
    boolNow_ = true;
    differIn_ = 0;
    currentPage_ = 0;

    const double width = view()->bounds().size.width;
    channelScroller_ = ui::ScrollView::create(
        ui::Rect(kStripInset, ios7Hight_ + kBarHeight, width - 2 * kStripInset, kStripTitleHeight));
    channelScroller_->setName("channelScroller");
    channelScroller_->setShowsHorizontalScrollIndicator(false);
    channelScroller_->setShowsVerticalScrollIndicator(false);
    channelScroller_->setPagingEnabled(false);
    channelScroller_->setDelegate(sharedFromThis<DiscloseMainViewController>());
    view()->addSubview(channelScroller_);

    contentScroller_ =
        ui::ScrollView::create(ui::Rect(0, ios7Hight_ + kBarHeight + kStripHeight, width, pageHeight()));
    contentScroller_->setName("contentScroller");
    contentScroller_->setShowsHorizontalScrollIndicator(false);
    contentScroller_->setShowsVerticalScrollIndicator(false);
    contentScroller_->setPagingEnabled(true);
    contentScroller_->setDelegate(sharedFromThis<DiscloseMainViewController>());
    view()->addSubview(contentScroller_);

    // A view loaded again (after a memory warning) asks for the categories
    // anew: its pages replace those of the view that was unloaded.
    channelArray_.clear();
    pages_.clear();
    request_ = SendPublicNetworkRequest::initWithTarget(this, sharedFromThis<DiscloseMainViewController>());
    requestChannelData();
    // Added after contentScroller_, so that the button lies over the pages.
    buildPostingButton();
}

void DiscloseMainViewController::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void DiscloseMainViewController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void DiscloseMainViewController::buildBar() {
    // The screen owns the button and the button owns its action, so a strong pointer in the action
    // would keep the screen alive for good.
    const std::weak_ptr<DiscloseMainViewController> weak = sharedFromThis<DiscloseMainViewController>();
    // Tag 1: back dismisses the navigation controller the screen was
    // presented in.
    leftButton_->setTag(1);
    leftButton_->setHidden(false);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    navBackView_->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    rightButton_->setHidden(false);
    rightButton_->setImage(ui::Image::imageNamed("Disclose-PersonBTN.png"), ui::ControlState::Normal);
    rightButton_->setImage(ui::Image::imageNamed("Disclose-PersonBTNON.png"), ui::ControlState::Highlighted);
    rightButton_->addAction("rightButtonPressed",
                            base::guard(weak, [](DiscloseMainViewController& self, ui::Control&,
                                                 const ui::Event*) { self.rightButtonPressed(); }),
                            ui::ControlEvent::TouchUpInside);
}

void DiscloseMainViewController::buildStrip() {
    const double width = view()->bounds().size.width;
    const double top = ios7Hight_ + kBarHeight;
    auto background = ui::ImageView::create(ui::Rect(0, top, width, kStripHeight));
    background->setName("stripBackground");
    background->setImage(ui::Image::imageNamed("Public-TopBlue-Bar.png"));
    view()->addSubview(background);
    // Each arrow fits the 12-point inset beside the scroller: on a 320-point view the right one
    // spans 308 to 317 and the left one 3 to 12, while the scroller covers 12 to 308.
    rightImage_ = makeArrow("rightImage", ui::Rect(width - 12, top + 10, 9, 16), "Violation-rightArrow.png");
    view()->addSubview(rightImage_);
    leftImage_ = makeArrow("leftImage", ui::Rect(3, top + 10, 9, 16), "Violation-leftarrow.png");
    view()->addSubview(leftImage_);
}

void DiscloseMainViewController::buildPostingButton() {
    const ui::Size size = view()->bounds().size;
    sendDisButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    sendDisButton_->setName("sendDisButton");
    // Centred, with 86 - 76 = 10 points left below it; on a 320 by 480 view the button sits at
    // (122, 394).
    sendDisButton_->setFrame(
        ui::Rect((size.width - kPostingSize) / 2, size.height - 86, kPostingSize, kPostingSize));
    sendDisButton_->setImage(ui::Image::imageNamed("Disclose-MyBTN.png"), ui::ControlState::Normal);
    sendDisButton_->setImage(ui::Image::imageNamed("Disclose-MyBTNON.png"), ui::ControlState::Highlighted);
    sendDisButton_->addAction(
        "sendDisButtonPressed",
        base::guard(std::weak_ptr<DiscloseMainViewController>(sharedFromThis<DiscloseMainViewController>()),
                    [](DiscloseMainViewController& self, ui::Control&, const ui::Event*) {
                        self.sendDisButtonPressed();
                    }),
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(sendDisButton_);
}

double DiscloseMainViewController::pointAt(std::size_t index) const {
    // The index must be below the category count and getChannelSize must have run, or at() throws.
    return base::text::floatValue(pointArray_.at(index));
}

double DiscloseMainViewController::everyAt(std::size_t index) const {
    return base::text::floatValue(everyArray_.at(index));
}

double DiscloseMainViewController::pageHeight() {
    // What is left below the bar and the strip: a 480-point view with ios7Hight_ at 20 gives 480 -
    // 44 - 20 - 38 = 378.
    return view()->bounds().size.height - kBarHeight - ios7Hight_ - kStripHeight;
}

// On a 320-point view this is 296, the same number as kFollowEnd, so there a title placed at that
// mark starts right at the strip's edge.
double DiscloseMainViewController::stripWidth() { return view()->bounds().size.width - 2 * kStripInset; }

// ---- categories ----

void DiscloseMainViewController::requestChannelData() {
    request_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), kCategoryPath);
    // Both withOpt overloads compare this type and ignore replies that carry another one.
    request_->doPostAsyncConnnect_RequestWithType(kCategoryRequestType);
}

void DiscloseMainViewController::withOpt(PublicHttpNetworkRequest& request, const base::Value& info) {
    if (request.requestType() != kCategoryRequestType) return;
    const base::Array* categories = info.findArray("data");
    // A reply without a "data" array leaves the strip and the pages unbuilt and shows no toast.
    if (!categories) return;
    for (const base::Value& category : *categories) {
        // Only records can name a category and its page.
        if (category.asDictionary()) channelArray_.push_back(category);
    }
    // Runs even when no category was kept; the empty case is dealt with inside.
    buidChannelScroller();
}

void DiscloseMainViewController::withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>&) {
    if (request.requestType() != kCategoryRequestType) return;
    sdk::Toast::show(kFailureToast);
}

// Fills the two arrays that the title buttons and followStrip read, so it has to run before
// either. Names measuring 68 and 34 give widths "68.000000" and "34.000000" and starts "0.000000"
// and "108.000000", since each slot is the name plus 40.
void DiscloseMainViewController::getChannelSize() {
    pointArray_.clear();
    everyArray_.clear();
    double start = 0;
    for (const base::Value& category : channelArray_) {
        const double width = nameWidth(stringObjectForKey(category, "name"), 17);
        pointArray_.push_back(base::format("%f", width));
        everyArray_.push_back(base::format("%f", start));
        start += width + kTitleGap;
    }
    const std::size_t count = channelArray_.size();
    // The count is tested first because count - 1 would wrap around on an empty list. In the
    // example above the last name ends at 108 + 34 = 142, which fits a 296-point strip, so no
    // arrow shows and imageBool_ stays false.
    if (count > 0 && everyAt(count - 1) + pointAt(count - 1) > stripWidth()) {
        rightImage_->setHidden(false);
        imageBool_ = true;
    }
    // Created for an empty list too, because buidChannelScroller touches it before it checks for
    // categories.
    buttonBackground_ = ui::ImageView::create();
    buttonBackground_->setName("buttonBackground");
    if (!channelArray_.empty()) {
        buttonBackground_->setFrame(ui::Rect(10, kIndicatorTop, kNarrowestTitle, kIndicatorHeight));
    }
    buttonBackground_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
    buttonBackground_->setHidden(true);
    channelScroller_->addSubview(buttonBackground_);
}

void DiscloseMainViewController::buidChannelScroller() {
    getChannelSize();
    buttonBackground_->setHidden(false);
    // The code below indexes size() - 1, which would wrap around for an empty list.
    if (channelArray_.empty()) return;
    double lastW15 = 0;
    for (std::size_t i = 0; i < channelArray_.size(); ++i) {
        const std::string name = stringObjectForKey(channelArray_[i], "name");
        lastW15 = nameWidth(name, 15);
        addTitleButton(i, name, lastW15);
        // Each pass overwrites the frame of the pass before, and highlight below finally puts the
        // indicator under the first title.
        buttonBackground_->setFrame(ui::Rect(10, kIndicatorTop, indicatorWidth(lastW15), kIndicatorHeight));
        // The dereference relies on withOpt having kept only entries that are dictionaries.
        addPage(i, *channelArray_[i].asDictionary());
    }
    const double width = view()->bounds().size.width;
    // lastW15 still holds the last name's width here. A last slot starting at 108 with a name of
    // 30 gives 108 + 30 + 40 = 178, the right edge of its 70-point button.
    channelScroller_->setContentSize(
        ui::Size(everyAt(channelArray_.size() - 1) + lastW15 + kTitleGap, kStripTitleHeight));
    contentScroller_->setContentSize(ui::Size(width * static_cast<double>(channelArray_.size()), pageHeight()));
    // The first category starts chosen, the indicator under its title.
    if (auto first = titleButton(0)) highlight(*first);
}

void DiscloseMainViewController::addTitleButton(std::size_t index, const std::string& name, double w15) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName("title" + std::to_string(index));
    button->setAdjustsImageWhenHighlighted(false);
    button->titleLabel()->setFont(ui::Font::fontWithName("Helvetica", 17));
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    button->setTitle(name, ui::ControlState::Normal);
    // The start comes from widths measured at 17 points and the button's own width from the
    // measure at 15, so the next slot need not begin exactly where this button ends.
    button->setFrame(ui::Rect(everyAt(index), 0, titleButtonWidth(w15), kStripTitleHeight));
    // The tag is the way back to the category: switchChannel and followStrip subtract
    // kFirstTitleTag, so tag 13 means index 2.
    button->setTag(kFirstTitleTag + static_cast<long>(index));
    button->addAction(
        "switchChannel",
        base::guard(std::weak_ptr<DiscloseMainViewController>(sharedFromThis<DiscloseMainViewController>()),
                    [](DiscloseMainViewController& self, ui::Control& sender, const ui::Event*) {
                        self.switchChannel(static_cast<ui::Button&>(sender));
                    }),
        ui::ControlEvent::TouchUpInside);
    // Gives highlight a previous button to reset, and replaces one left from an earlier load.
    if (index == 0) selectButtpn_ = button;
    channelScroller_->addSubview(button);
}

void DiscloseMainViewController::addPage(std::size_t index, const base::Dictionary& category) {
    const double width = view()->bounds().size.width;
    // Pages lie side by side one screen width apart, matching the offsets switchChannel sets: on a
    // 320-point view page 2 starts at 640.
    auto page = DiscloseInforListView::initWithFrame(
        ui::Rect(static_cast<double>(index) * width, 0, width, pageHeight()), category);
    page->setName("page" + std::to_string(index));
    page->setSuper_Controll(sharedFromThis<DiscloseMainViewController>());
    contentScroller_->addSubview(page);
    pages_.push_back(page);
}

std::shared_ptr<ui::Button> DiscloseMainViewController::titleButton(std::size_t index) const {
    // The scroller does not exist until the view has loaded.
    if (!channelScroller_) return nullptr;
    return std::dynamic_pointer_cast<ui::Button>(
        channelScroller_->viewWithTag(kFirstTitleTag + static_cast<long>(index)));
}

// ---- choosing a category ----

void DiscloseMainViewController::switchChannel(ui::Button& button) {
    // A tap on the title already chosen changes nothing, neither the strip nor the pages.
    if (button.tag() == curChannelId_) return;
    const double w15 = nameWidth(button.titleForState(ui::ControlState::Normal).value_or(""), 15);
    const bool swiped = differIn_ == 1;
    // The block captures locals by reference, so it has to run before this method returns. Only a
    // swipe moves the strip, as a tapped title is already on screen.
    ui::View::animateWithDuration(kSwitchDuration, [&] {
        if (swiped) followStrip(button, w15);
        highlight(button);
    });
    if (!swiped) {
        // The pages turn without feeding back into the strip.
        boolNow_ = false;
        const auto index = static_cast<std::int32_t>(button.tag() - kFirstTitleTag);
        // Moving the offset can call scrollViewDidScroll, so boolNow_ must be false by now. Since
        // loadScrollViewWithPage then returns early, currentPage_ is recorded by hand below. Tag
        // 13 gives index 2 and, on a 320-point view, offset 640.
        contentScroller_->setContentOffset(ui::Point(view()->bounds().size.width * index, 0));
        currentPage_ = index;
        rt::performAfterDelay(sharedFromThis<DiscloseMainViewController>(), "changeboolNow",
                              [](DiscloseMainViewController& self) { self.changeboolNow(); }, kFollowPause);
    }
    // Cleared for the next call, which would otherwise take a tap for a swipe and leave the pages
    // where they are.
    differIn_ = 0;
}

void DiscloseMainViewController::highlight(ui::Button& button) {
    const ui::Rect frame = button.frame();
    // Takes the button's full frame width, which replaces the narrower indicatorWidth set while
    // the strip was being built.
    buttonBackground_->setFrame(ui::Rect(frame.origin.x, kIndicatorTop, frame.size.width, kIndicatorHeight));
    curChannelId_ = button.tag();
    // The old title goes black before the new one is coloured. For the first category both are the
    // same button, and the reverse order would leave it black.
    if (selectButtpn_) selectButtpn_->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    button.setTitleColor(chosenTitleColor(), ui::ControlState::Normal);
    selectButtpn_ = button.sharedFromThis<ui::Button>();
}

void DiscloseMainViewController::loadScrollViewWithPage(std::size_t page) {
    // Scroll callbacks arrive many times during one swipe; only the one that first reports a new
    // page gets through.
    if (!boolNow_ || static_cast<std::int32_t>(page) == currentPage_) return;
    // By tag, so that of two categories with one name the swiped one lights.
    if (auto button = titleButton(page)) {
        // Must be set before the call, since switchChannel reads it to choose between moving the
        // strip and turning the pages.
        differIn_ = 1;
        switchChannel(*button);
    }
    currentPage_ = static_cast<std::int32_t>(page);
}

void DiscloseMainViewController::followStrip(const ui::Button& button, double w15) {
    const auto index = static_cast<std::size_t>(button.tag() - kFirstTitleTag);
    const double offset = channelScroller_->contentOffset().x;
    // Where the chosen title ends, seen from the strip's left edge.
    const double end = everyAt(index) + pointAt(index) - offset;
    const bool last = index + 1 == channelArray_.size();
    // The title ends near or beyond the right edge, so the strip moves on to the left.
    if (end > kFollowMark) {
        if (last) {
            // On a 320-point view this is the furthest offset: content 700 wide gives 700 - 296 =
            // 404.
            setStripOffset(channelScroller_->contentSize().width - kFollowEnd);
            showArrows(true, false);
        } else {
            // A title far out of view brings the next slot to 296: starting at 432 and 90 wide at
            // offset 0, it ends at 522, above 80 + 330 = 410 for a 15-point width of 80, so the
            // offset becomes 562 - 296 = 266. A nearer one, ending at 306, moves the strip by its
            // own width plus the gap, 90 + 40 = 130. index + 1 exists because the last title took
            // the other branch.
            setStripOffset(end > w15 + kFollowMark + kTitleGap ? everyAt(index + 1) - kFollowEnd
                                                                : offset + pointAt(index) + kTitleGap);
            leftImage_->setHidden(false);
        }
    }
    // The title starts close to the left edge or lies before it, so the strip moves back.
    if (end < w15 + kTitleGap) {
        if (index == 0) {
            setStripOffset(0);
            // When all titles fit, there is nothing to scroll to and the arrows stay as they are.
            if (channelScroller_->contentSize().width > stripWidth()) showArrows(false, true);
        } else {
            const double x = button.frame().origin.x;
            // Take a title at x 108, 34 wide. At offset 300 it ends at -158, below -108, so the
            // strip jumps to 108 and the title sits at the edge. At offset 120 it ends at 22, so
            // the strip goes back to 120 - 34 - 10 = 76 and the title shows at 32.
            setStripOffset(end < -x ? x : offset - pointAt(index) - 10);
            rightImage_->setHidden(false);
        }
    }
}

void DiscloseMainViewController::setStripOffset(double x) {
    // followStrip does not check the range of its results: offset 20 with a 34-point title asks
    // for 20 - 34 - 10 = -24, hence the pass through clampedOffset.
    channelScroller_->setContentOffset(channelScroller_->clampedOffset(ui::Point(x, 0)), ui::Animated::Yes);
}

void DiscloseMainViewController::showArrows(bool left, bool right) {
    leftImage_->setHidden(!left);
    rightImage_->setHidden(!right);
}

// ---- scrolling ----

void DiscloseMainViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Both scrollers report to this delegate, and moving the strip must not choose a category.
    if (&scrollView != contentScroller_.get() || channelArray_.empty()) return;
    const double width = scrollView.bounds().size.width;
    // The page changes at the halfway point: with a width of 320, offset 159 gives page 0 and
    // offset 160 gives page 1.
    const double page = std::floor((scrollView.contentOffset().x - width / 2) / width) + 1;
    // Compared as doubles before the cast, because a pull before the first page gives a negative
    // number (offset -200 gives -1) that size_t cannot hold. A zero width at offset 0 gives NaN,
    // which fails the test as well.
    if (page >= 0 && page <= static_cast<double>(channelArray_.size()) - 1) {
        loadScrollViewWithPage(static_cast<std::size_t>(page));
    }
}

void DiscloseMainViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // imageBool_ is false when the titles fit the strip, and then no arrow is wanted.
    if (&scrollView != channelScroller_.get() || !imageBool_) return;
    const bool atStart = scrollView.contentOffset().x == 0;
    // At the very start only the right arrow shows; anywhere else, even midway, only the left one.
    showArrows(!atStart, atStart);
}

// ---- the signed-in entries ----

void DiscloseMainViewController::rightButtonPressed() {
    pushSignedIn([] { return UserCenter_MyDiscloseController::create(); });
}

void DiscloseMainViewController::sendDisButtonPressed() {
    pushSignedIn([] { return SendDiscloseViewController::create(); });
}

bool DiscloseMainViewController::isSignedIn() const {
    auto user = InforResource::getPersonalInfo();
    // Having a stored user is not enough; the record also needs a usable id.
    return user && user->hasUsableUserId();
}

// Takes a factory rather than a finished screen, so that nothing is built when the user is signed
// out or there is no navigation controller to push onto.
void DiscloseMainViewController::pushSignedIn(const std::function<std::shared_ptr<ui::ViewController>()>& makeScreen) {
    if (!isSignedIn()) {
        // The user taps the entry again once signed in.
        presentSignIn();
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(makeScreen(), ui::Animated::Yes);
}

void DiscloseMainViewController::presentSignIn() {
    account::presentSignIn(sharedFromThis<DiscloseMainViewController>(),
                           {.featureLayout = false, .sizedToPresenter = false, .afterSignIn = {}});
}
