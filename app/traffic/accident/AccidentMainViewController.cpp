/*
 * Leads a user through a four-step accident report and, on a second tab, to the progress of
 * earlier cases. The steps are panels laid over each other on the first pager page: each is built
 * when first reached, faded in over the one before and faded out on the way back, so its entries
 * survive. Each forward move passes a check: opening hours and sign-in before step 2, photos and
 * address before step 3, plates and phones before step 4. Meanwhile a stored or newly arrived
 * position is turned into an address on a worker thread, and the result lands in currentAddress_,
 * which steps 2 and 4 display. The tab strip and the pager drive each other, with differIn_ and
 * boolNow_ keeping a move by one from being taken for a move by the other.
 */
#include "app/traffic/accident/AccidentMainViewController.h"

#include <cmath>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/traffic/accident/AccidentFourView.h"
#include "app/traffic/accident/AccidentHelpViewController.h"
#include "app/traffic/accident/AccidentIMGView.h"
#include "app/traffic/accident/AccidentThreeView.h"
#include "app/traffic/client/RankingPostData.h"
#include "app/util/Utility.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLRequest.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/location/LocationManager.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebView.h"

namespace {

const ui::Color kAccidentBlue = ui::Color::rgb255(87, 189, 235);
const ui::Color kAccidentGrey = ui::Color::rgb255(248, 248, 248);
const ui::Color kAccidentRed = ui::Color::rgb255(247, 77, 105);
constexpr double kAccidentFade = 0.3;
constexpr double kTabStripWidth = 296;
constexpr double kTabHeight = 40;
// Space from the end of one tab title to the start of the next; it also pads the button widths and
// the end of the strip.
constexpr double kTabGap = 58;
constexpr const char* kHoursAlertMessage = "非工作时间段请拨打110报警";
constexpr const char* kPlateError = "请输入正确的车牌号";
constexpr const char* kPhoneError = "请输入正确的手机号";

std::shared_ptr<ui::Label> accidentLabel(ui::View& parent, const ui::Rect& frame, const std::string& text,
                                         const ui::Font& font) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(font);
    parent.addSubview(label);
    return label;
}

// A line of step 1 with the given UTF-16 range in red.
void accidentConditionLine(ui::View& parent, double y, const std::string& text, std::size_t redFrom,
                           std::size_t redLength) {
    auto label = accidentLabel(parent, ui::Rect(10, y, 300, 20), text, ui::Font::systemFontOfSize(15));
    // A zero length means no red at all: the line keeps the plain text and font set by
    // accidentLabel.
    if (redLength == 0) return;
    ui::AttributedString styled(text);
    // The styled text gets its font over the full length first, then the red on its part. The
    // range counts UTF-16 units, not the bytes of the std::string, so callers measure with
    // utf16Length.
    styled.addFont(ui::Font::systemFontOfSize(15), 0, styled.length());
    styled.addForegroundColor(kAccidentRed, redFrom, redLength);
    label->setAttributedText(styled);
}

std::shared_ptr<ui::Button> accidentStepButton(ui::View& parent, const ui::Rect& frame, const std::string& title,
                                               const char* normal, const char* highlighted) {
    auto button = ui::Button::create(frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::imageNamed(normal), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::imageNamed(highlighted), ui::ControlState::Highlighted);
    parent.addSubview(button);
    return button;
}

// Changes the alpha and nothing else: a panel faded to 0 stays in its page with its contents. A
// null view is ignored, so callers may pass a step that was never built. The block holds its own
// shared pointer, which keeps the view alive until it has run.
void accidentFade(const std::shared_ptr<ui::View>& view, double alpha) {
    if (!view) return;
    ui::View::animateWithDuration(kAccidentFade, [view, alpha] { view->setAlpha(alpha); });
}

}  // namespace

// The position of a slot here is also its index in imageURs_, so the order of the two must stay in
// step. The tag doubles as the button's tag and the saved photo's file name. The last flag marks
// the photos that comeToThreeView insists on: the first four, not the last two.
const std::array<AccidentMainViewController::PhotoSlot, 6> AccidentMainViewController::kSlots = {{
    {11, "前景照片", "Traffic_Accident_Photo1.png", "Traffic_Accident_PhotoBack1.png", true},
    {22, "后景照片", "Traffic_Accident_Photo2.png", "Traffic_Accident_PhotoBack2.png", true},
    {33, "碰撞部位", "Traffic_Accident_Photo3.png", "Traffic_Accident_PhotoBack3.png", true},
    {44, "强制险信息", "Traffic_Accident_Photo4.png", "", true},
    {55, "双方行驶证", "Traffic_Accident_Photo6.png", "", false},
    {66, "补充", "Traffic_Accident_Photo6.png", "", false},
}};

// The object has to be owned by a shared_ptr from the start, because viewDidLoad and many other
// methods call sharedFromThis.
std::shared_ptr<AccidentMainViewController> AccidentMainViewController::create() {
    return std::shared_ptr<AccidentMainViewController>(new AccidentMainViewController());
}

// The fix timer may still be scheduled on the run loop when the screen goes, so it is stopped
// here.
AccidentMainViewController::~AccidentMainViewController() {
    if (fixWait_) fixWait_->invalidate();
}

// The file name is the bare slot tag without an extension: slot 11 is saved as "11" in the
// documents directory.
std::string AccidentMainViewController::photoFilePath(long tag) {
    return fnd::documentsDirectory() + "/" + std::to_string(tag);
}

// The pager begins at y 40, under the tab strip, and this height ends it 40 points above the
// bottom: a content view 460 high gives 380. It reads baseContentView_, so it can't be used before
// the base class has loaded its views.
double AccidentMainViewController::pagerHeight() const { return baseContentView_->bounds().size.height - 80; }

// ---- loading ----

void AccidentMainViewController::viewDidLoad() {
    // The base class must load first: the bar, its buttons and baseContentView_ are used below
    // without being created here.
    BaseOfBelvoViewController::viewDidLoad();
    // Every load starts a blank case. With the photo entries emptied, comeToThreeView asks for the
    // required photos again, and without an address it refuses until a lookup has finished.
    currentAddress_.clear();
    for (auto& address : imageURs_) address.clear();
    deletePhotoFiles();

    geocodesearch_ = sdk::GeoCodeSearch::create();
    navBackView_->setBackgroundColor(kAccidentBlue);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    leftButton_->setTag(static_cast<long>(kit::BackTag::Dismiss));
    leftButton_->setHidden(false);
    rightButton_->setTitle(std::string("帮助"), ui::ControlState::Normal);
    rightButton_->setHidden(false);
    auto self = sharedFromThis<AccidentMainViewController>();
    rightButton_->addTarget(self, &AccidentMainViewController::pushHelpView, ui::ControlEvent::TouchUpInside);

    imageBool_ = false;
    // differIn_ tells switchChannel who called: 0 for a tab, which must move the pager itself, 1
    // for a swipe, which has already moved it.
    differIn_ = 0;
    currentPage_ = 0;
    // While boolNow_ is false, loadScrollViewWithPage records the page but switches no tab.
    boolNow_ = true;
    curChannelId_ = -1;
    myArray_ = {{"1", "获取事故编号"}, {"2", "查看事故进度"}};
    bottomListArray_.clear();

    upScrollView_ = ui::ScrollView::create(ui::Rect(12, 0, kTabStripWidth, kTabHeight));
    upScrollView_->setName("accidentTabStrip");
    upScrollView_->setTag(kTabStripTag);
    upScrollView_->setPagingEnabled(true);
    upScrollView_->setShowsHorizontalScrollIndicator(false);
    upScrollView_->setShowsVerticalScrollIndicator(false);
    upScrollView_->setBounces(false);
    upScrollView_->setBackgroundColor(ui::Color::whiteColor());
    upScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    baseContentView_->addSubview(upScrollView_);

    myScrollView_ = ui::ScrollView::create(ui::Rect(0, kTabHeight, kPageWidth, pagerHeight()));
    myScrollView_->setName("accidentPager");
    myScrollView_->setPagingEnabled(true);
    myScrollView_->setShowsHorizontalScrollIndicator(false);
    myScrollView_->setShowsVerticalScrollIndicator(false);
    myScrollView_->setUserInteractionEnabled(true);
    myScrollView_->setBackgroundColor(ui::Color::whiteColor());
    myScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    baseContentView_->addSubview(myScrollView_);

    // The order matters: initUpData fills the two scroll views made above with tabs and pages, and
    // step 1 then goes onto the first page. locate comes after them because it lays its progress
    // display over the finished screen.
    initUpData();
    reloadAccidentCodeView1();
    locate();
    // Presenting needs the page in a window: the sign-in comes as it first appears.
    signInOnAppearance_ = InforResource::signedInUserId().empty();
}

void AccidentMainViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    geocodesearch_->setDelegate(std::weak_ptr<sdk::GeoCodeSearchDelegate>(sharedFromThis<AccidentMainViewController>()));
    // An answer that came while the sign-in covered the screen was dropped.
    if (awaitingAddress_) geocodeStoredPosition();
}

void AccidentMainViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    // From here an answer finds no delegate. awaitingAddress_ then stays true, which is what makes
    // viewWillAppear repeat the lookup on return.
    geocodesearch_->setDelegate({});
}

void AccidentMainViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    if (signInOnAppearance_) {
        // Cleared before presenting, because this method runs again when the sign-in closes. A
        // user who closes it without signing in is therefore not asked again at once, only when a
        // step needs it.
        signInOnAppearance_ = false;
        presentSignInWhenSignedOut();
    }
}

void AccidentMainViewController::viewDidDisappear(bool animated) {
    BaseOfBelvoViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void AccidentMainViewController::viewDidUnload() {
    BaseOfBelvoViewController::viewDidUnload();
    // Every view kept here lived in the view just released. Kept, the steps,
    // the underline and the progress list would be faded in or filled off
    // screen after the next load instead of being built in the new view.
    firScrollView_.reset();
    secScrollView_.reset();
    threeScrollView_.reset();
    fourScrollView_.reset();
    customerIMGView_.reset();
    locationLabel_.reset();
    bottomListArray_.clear();
    necessarysView_.reset();
    upScrollView_.reset();
    myScrollView_.reset();
    buttonBackground_.reset();
    tabButtons_.clear();
    myTableView_.reset();
    refreshHeaderView_.reset();
    footView_.reset();
    publicProgress_.reset();
}

// Returns true when the user was signed out and the sign-in is now shown; callers must then stop
// what they were doing. Nothing resumes by itself afterwards, so the user has to press the button
// or tab again.
bool AccidentMainViewController::presentSignInWhenSignedOut() {
    if (!InforResource::signedInUserId().empty()) return false;
    account::presentSignIn(sharedFromThis<AccidentMainViewController>());
    return true;
}

void AccidentMainViewController::leftButtonPressed(ui::Button& sender) {
    // The notification goes out before the base class handles the tap, whose tag is
    // BackTag::Dismiss, so listeners hear it ahead of the dismissal.
    leftBTNClick();
    BaseOfBelvoViewController::leftButtonPressed(sender);
}

void AccidentMainViewController::leftBTNClick() {
    // The module's other pages stop their broadcast and timers on this.
    fnd::NotificationCenter::defaultCenter().postNotificationName(kDismissMoreNotification);
}

void AccidentMainViewController::pushHelpView() {
    auto navigation = navigationController();
    // Outside a navigation stack there is nothing to push onto, and the help button does nothing.
    if (!navigation) return;
    navigation->pushViewController(AccidentHelpViewController::create(), ui::Animated::Yes);
}

// ---- tabs and pager ----

void AccidentMainViewController::initUpData() { addChannleList(myArray_); }

// Works in two passes: it measures the titles to find each tab's start, then rebuilds the tabs and
// pages from those numbers. With two titles 90 wide, the starts are 0 and 0 + 90 + 58 = 148; the
// second ends at 238, within the strip's 296, so imageBool_ is false and the strip never needs
// scrolling.
void AccidentMainViewController::addChannleList(const std::vector<std::pair<std::string, std::string>>& channels) {
    const ui::Font tabFont = ui::Font::systemFontOfSize(15);
    pointArray_.clear();
    everyArray_.clear();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const double width = ui::TextMetrics::sizeWithFont(channels[i].second, tabFont, ui::Size(1000, 16),
                                                           ui::LineBreakMode::Clip)
                                 .width;
        pointArray_.push_back(width);
        everyArray_.push_back(i == 0 ? 0 : everyArray_[i - 1] + pointArray_[i - 1] + kTabGap);
    }
    // The code below takes the first and last entries of the lists, which would be undefined on
    // empty ones.
    if (channels.empty()) return;
    imageBool_ = everyArray_.back() + pointArray_.back() > kTabStripWidth;

    // Over copies: removing a subview shortens the list being walked.
    for (const auto& subview : std::vector(upScrollView_->subviews())) subview->removeFromSuperview();
    for (const auto& subview : std::vector(myScrollView_->subviews())) subview->removeFromSuperview();
    // No tab has the tag -1, so the switchChannel call at the end can't take its early return for
    // a tab that is already selected.
    curChannelId_ = -1;
    bottomListArray_.clear();
    tabButtons_.clear();
    // The underline is kept across rebuilds. The loop above has just taken it out of the strip
    // with the other subviews, so it is added again in either case.
    if (!buttonBackground_) {
        buttonBackground_ = ui::ImageView::create(ui::Rect(10, 37, pointArray_[0], 2.5));
        buttonBackground_->setName("accidentTabUnderline");
        buttonBackground_->setBackgroundColor(kAccidentBlue);
    }
    upScrollView_->addSubview(buttonBackground_);
    buttonBackground_->setHidden(true);

    auto self = sharedFromThis<AccidentMainViewController>();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // A title under 29 points wide gets a button of 49. Any other gets its width plus the gap,
        // so that neighbours touch: a title of 90 gives a button from 0 to 148, where the next one
        // starts.
        const double width = pointArray_[i] + 20 < 49 ? 49 : pointArray_[i] + kTabGap;
        auto button = ui::Button::create(ui::Rect(everyArray_[i], 0, width, kTabHeight));
        button->setName("accidentTab" + channels[i].first);
        button->setTitle(channels[i].second, ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::fontWithName("Helvetica", 15));
        button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
        button->setAdjustsImageWhenHighlighted(false);
        // switchChannel subtracts kFirstTabTag again to get the index into everyArray_ and
        // bottomListArray_, so tags must run on without gaps.
        button->setTag(kFirstTabTag + static_cast<long>(i));
        button->addTarget(self, &AccidentMainViewController::switchChannel, ui::ControlEvent::TouchUpInside);
        upScrollView_->addSubview(button);
        tabButtons_.push_back(button);

        auto page = ui::ScrollView::create(ui::Rect(static_cast<double>(i) * kPageWidth, 0, kPageWidth, pagerHeight()));
        page->setName("accidentPage" + channels[i].first);
        page->setBackgroundColor(kAccidentGrey);
        page->setTag(0);
        // The page is only kept here. switchChannel adds it to the pager when its tab is first
        // selected.
        bottomListArray_.push_back(page);
    }
    upScrollView_->setContentSize(ui::Size(everyArray_.back() + pointArray_.back() + kTabGap, kTabHeight));
    myScrollView_->setContentSize(ui::Size(static_cast<double>(channels.size()) * kPageWidth, pagerHeight()));
    buttonBackground_->setHidden(false);
    // Selecting the first tab through the normal path colours it, places the underline and adds
    // its page to the pager.
    switchChannel(*tabButtons_.front());
}

// Returns null for a tag no tab has, such as the -1 that stands for no selection.
std::shared_ptr<ui::Button> AccidentMainViewController::tabButton(long tag) const {
    for (const auto& button : tabButtons_) {
        if (button->tag() == tag) return button;
    }
    return nullptr;
}

// The single place where a tab becomes selected. It is reached by a tap, by a swipe through
// loadScrollViewWithPage, and by addChannleList for the first tab.
void AccidentMainViewController::switchChannel(ui::Button& sender) {
    const long tag = sender.tag();
    if (tag == curChannelId_) {
        sender.setTitleColor(kAccidentBlue, ui::ControlState::Normal);
        return;
    }
    if (tag == kProgressTabTag) {
        if (presentSignInWhenSignedOut()) {
            // The refusal comes before curChannelId_, the colours and the underline change, so the
            // first tab is still the selected one and just the pager has to go back, which matters
            // after a swipe.
            myScrollView_->setContentOffset(ui::Point(0, 0));
            // Reset after the offset change: that move can call back into loadScrollViewWithPage,
            // which sets differIn_ to 1, and the next tap would then not move the pager.
            differIn_ = 0;
            return;
        }
        // Called on every change to the progress tab, not just the first, but not when the tab
        // tapped is already selected.
        reloadAccidentCodeViewHistory();
    }
    const std::size_t index = static_cast<std::size_t>(tag - kFirstTabTag);
    // Keep the selected tab in view (this screen's two tabs always fit).
    if (imageBool_) {
        // Scrolls to the tab's start but never beyond the end of the strip: with a start of 400
        // and a content width of 600 the offset is min(400, 600 - 296) = 304. The max below keeps
        // it from going negative.
        const double x = std::min(everyArray_[index], upScrollView_->contentSize().width - kTabStripWidth);
        upScrollView_->setContentOffset(ui::Point(std::max(0.0, x), 0), ui::Animated::Yes);
    }
    // The old tab is looked up by curChannelId_, so this has to run before the new tag is stored.
    // On the first selection there is no old tab and nothing is recoloured.
    if (auto previous = tabButton(curChannelId_)) previous->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    curChannelId_ = tag;
    sender.setTitleColor(kAccidentBlue, ui::ControlState::Normal);

    // A tap jumps the pager to its page. The scroll callbacks of that jump must not count as a
    // swipe, so boolNow_ is held false and changeboolNow releases it 0.1 seconds later. After a
    // swipe the pager is left alone, as the user's finger is still moving it.
    if (differIn_ == 0) {
        boolNow_ = false;
        myScrollView_->setContentOffset(ui::Point(static_cast<double>(index) * kPageWidth, 0));
        rt::performAfterDelay(sharedFromThis<AccidentMainViewController>(), "changeboolNow",
                              [](AccidentMainViewController& self) { self.changeboolNow(); }, 0.1);
    }
    // Back to the tap setting: the next call counts as a tap unless loadScrollViewWithPage marks
    // it as a swipe first.
    differIn_ = 0;

    necessarysView_ = bottomListArray_[index];
    necessarysView_->setFrame(ui::Rect(static_cast<double>(index) * kPageWidth, 0, kPageWidth, pagerHeight()));
    // Added on the first visit; later visits find the page already in the pager with its contents.
    if (necessarysView_->superview() != myScrollView_) myScrollView_->addSubview(necessarysView_);
    // The underline is as wide as the button, not the title, and ends at 39.5, just inside the
    // 40-point strip.
    buttonBackground_->setFrame(ui::Rect(everyArray_[index], 37, sender.frame().size.width, 2.5));
}

void AccidentMainViewController::changeboolNow() { boolNow_ = true; }

void AccidentMainViewController::loadScrollViewWithPage(long page) {
    // Taken before the switch, so a switch that sends the pager back (tab 2
    // refused to a signed-out user) leaves the page it was sent back to.
    const long previous = currentPage_;
    // The page is recorded even when the next line returns. After a tap has moved the pager, later
    // scroll events on that page are then no change and switch nothing.
    currentPage_ = page;
    if (!boolNow_ || page == previous) return;
    // at() throws for a page outside the list; scrollViewDidScroll checks the range before
    // calling.
    const std::string& title = myArray_.at(static_cast<std::size_t>(page)).second;
    // The tab is found by its title, so two channels must not share one: the first match would be
    // chosen for both.
    for (const auto& button : tabButtons_) {
        auto shown = button->titleForState(ui::ControlState::Normal);
        if (shown && *shown == title) {
            // Must be set before the call, so that switchChannel does not jump the pager in the
            // middle of the swipe.
            differIn_ = 1;
            switchChannel(*button);
            break;
        }
    }
}

void AccidentMainViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The screen is the delegate of several scroll views and tells them apart by address.
    if (&scrollView == myScrollView_.get()) {
        const double width = scrollView.frame().size.width;
        // The page changes when half of the next one is in view. At a width of 320, an offset of
        // 159 gives floor(-1 / 320) + 1 = 0 and an offset of 160 gives 0 + 1 = 1.
        const long page = static_cast<long>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
        // Pulling the pager past either end can give a page of -1 or one beyond the last, and
        // neither has a tab. With two pages 320 wide, an offset of 480 gives 2 and is ignored.
        if (page >= 0 && page < static_cast<long>(myArray_.size())) loadScrollViewWithPage(page);
    } else if (myTableView_ && &scrollView == myTableView_.get()) {
        // Relies on the refresh header existing whenever the table does; viewDidUnload drops both
        // together.
        refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
    }
}

void AccidentMainViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    // The end of every drag this screen hears (the list's, the pager's, the
    // tab strip's) goes to the list's header once it exists; the header
    // starts a reload only for a scroll view pulled below its top by the
    // trigger distance, which the sideways pager and strip never are.
    if (refreshHeaderView_) refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

// ---- step 1: the conditions ----

void AccidentMainViewController::reloadAccidentCodeView1() {
    // Builds step 1 anew on each call and lays it on the first page, so it belongs to the load of
    // the view, not to going back from step 2.
    auto page = firstPage();
    firScrollView_ = ui::ScrollView::create(ui::Rect(0, 0, kPageWidth, pagerHeight()));
    firScrollView_->setName("accidentStep1");
    firScrollView_->setTag(kStepOneTag);
    firScrollView_->setBackgroundColor(kAccidentGrey);
    // 100 points more than the visible height lets the panel scroll, so the lower button can be
    // reached on a short screen.
    firScrollView_->setContentSize(ui::Size(kPageWidth, pagerHeight() + 100));
    page->addSubview(firScrollView_);
    ui::View& panel = *firScrollView_;

    accidentLabel(panel, ui::Rect(10, 20, 300, 30), "第一步：是否满足快撤条件", ui::Font::boldSystemFontOfSize(17));
    const std::string first = "1、Belvo市区范内";
    // The red starts where the first part ends. That part is 11 UTF-16 units long, so units 11 and
    // 12, "两车", turn red.
    accidentConditionLine(panel, 62, first + "两车事故；", base::text::utf16Length(first), 2);
    const std::string prefix = RankingPostData::platePrefix();
    const std::string second = "2、双方车辆为";
    // The plate prefix is the red part: it starts at unit 7, after the fixed words, and its length
    // is measured because the text comes from RankingPostData.
    accidentConditionLine(panel, 87, second + prefix + "牌照；", base::text::utf16Length(second), base::text::utf16Length(prefix));
    accidentConditionLine(panel, 112, "3、车能动、人未伤、无饮酒吸毒；", 0, 0);
    accidentConditionLine(panel, 137, "4、驾驶证、行驶证、交强险有效；", 0, 0);
    accidentConditionLine(panel, 167, "处理时间：07：00-19.00", 0, 0);
    const std::string note = "注：伪造现场、虚构事实，将被依法追究责任";
    accidentConditionLine(panel, 192, note, 0, base::text::utf16Length(note));

    auto self = sharedFromThis<AccidentMainViewController>();
    auto go = accidentStepButton(panel, ui::Rect(15, 240, 290, 50), "满足以上条件，继续",
                                 "Traffic_Accident_Main_BTN1.png", "Traffic_Accident_Main_BTN1ON.png");
    go->setName("accidentContinue");
    go->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    go->addTarget(self, &AccidentMainViewController::comeToSecView, ui::ControlEvent::TouchUpInside);
    auto call = accidentStepButton(panel, ui::Rect(15, 308, 290, 50), "不满足以上条件，请拨打110报警处理",
                                   "Traffic_Accident_Main_BTN2.png", "Traffic_Accident_Main_BTN2ON.png");
    call->setName("accidentCall110");
    call->addTarget(self, &AccidentMainViewController::ClickPhoneBTN, ui::ControlEvent::TouchUpInside);
}

// The step 1 gate: within the hours it opens step 2, outside them it offers the emergency call.
// Only the hour of the current time is compared.
void AccidentMainViewController::comeToSecView() {
    const auto now = fnd::Calendar::currentCalendar().components(
        fnd::CalendarUnit::Year | fnd::CalendarUnit::Month | fnd::CalendarUnit::Day | fnd::CalendarUnit::Hour |
            fnd::CalendarUnit::Minute | fnd::CalendarUnit::Second,
        rt::now());
    // A missing hour reads as 0, which falls outside the hours and leads to the alert.
    const int hour = now.hour.value_or(0);
    if (hour >= 7 && hour <= 19) {
        reloadAccidentCodeView2();
        return;
    }
    // Kept in a member so that clickedButtonAtIndex can recognise its own alert among others.
    hoursAlert_ = ui::AlertView::create("提示", kHoursAlertMessage,
                                        std::weak_ptr<ui::AlertViewDelegate>(sharedFromThis<AccidentMainViewController>()),
                                        "确定", {"取消"});
    hoursAlert_->show();
}

void AccidentMainViewController::clickedButtonAtIndex(ui::AlertView& alertView, long index) {
    if (&alertView != hoursAlert_.get()) return;
    // The reset may release the alert, so alertView must not be touched after it; the index is a
    // plain copy. Button 0 dials and any other just closes the alert.
    hoursAlert_.reset();
    if (index == 0) dial110();
}

void AccidentMainViewController::ClickPhoneBTN() { dial110(); }

// Shared by the button on step 1 and the out-of-hours alert. The web view is made on the first
// call and kept in a member for later ones.
void AccidentMainViewController::dial110() {
    // An off-screen web view hands the "tel:" address to the system, which asks to confirm the call.
    if (!phoneCallWebView_) phoneCallWebView_ = web::WebView::create(ui::Rect(0, 0, 0, 0));
    phoneCallWebView_->loadRequest(net::URLRequest::requestWithURL(net::URL::withString("tel:110")));
}

// ---- step 2: location and photos ----

void AccidentMainViewController::reloadAccidentCodeView2() {
    // Checked on every entry, before a panel is built or shown. After signing in, the user presses
    // the continue button again.
    if (presentSignInWhenSignedOut()) return;
    // A panel built earlier is shown again as it was left, with its photos.
    if (secScrollView_) {
        accidentFade(secScrollView_, 1);
        return;
    }
    // The two buttons at the bottom end at y 650, below the visible part on a 568-point screen, so
    // the content needs this extra height to scroll to them.
    const double extra = ui::Screen::mainScreen().bounds().size.height == 568 ? 270 : 370;
    secScrollView_ = ui::ScrollView::create(ui::Rect(0, 0, kPageWidth, pagerHeight()));
    secScrollView_->setName("accidentStep2");
    secScrollView_->setTag(kStepTwoTag);
    secScrollView_->setBackgroundColor(kAccidentGrey);
    secScrollView_->setContentSize(ui::Size(kPageWidth, pagerHeight() + extra));
    firstPage()->addSubview(secScrollView_);
    ui::ScrollView& panel = *secScrollView_;

    accidentLabel(panel, ui::Rect(10, 15, 300, 30), "第二步：开启定位，拍照", ui::Font::boldSystemFontOfSize(17));
    locationLabel_ = accidentLabel(panel, ui::Rect(10, 45, 280, 50), "", ui::Font::systemFontOfSize(17));
    locationLabel_->setName("accidentLocation");
    locationLabel_->setTextColor(ui::Color::grayColor());
    locationLabel_->setNumberOfLines(2);
    // Passing the address back to its own setter fills the new label, since the lookup may have
    // finished before step 2 existed. The parameter is a copy, so moving it back into the member
    // is harmless.
    setCurrentAddress(currentAddress_);

    auto self = sharedFromThis<AccidentMainViewController>();
    auto locate = ui::Button::create(ui::Rect(panel.frame().size.width - 36, 40, 36, 30));
    locate->setName("accidentLocate");
    locate->setBackgroundImage(ui::Image::imageNamed("Traffic_Accident_Location_BTN"), ui::ControlState::Normal);
    locate->addTarget(self, &AccidentMainViewController::startLocationServer, ui::ControlEvent::TouchUpInside);
    panel.addSubview(locate);

    auto note = accidentLabel(panel, ui::Rect(10, 100, 300, 40), "注：请确保您所拍摄的照片中能清晰显示车牌号码",
                              ui::Font::systemFontOfSize(16));
    note->setTextColor(kAccidentRed);
    note->setNumberOfLines(2);
    addSlotButtons(panel);

    auto back = accidentStepButton(panel, ui::Rect(10, 600, 135, 50), "上一步", "Traffic_Accident_Main_BTN2.png",
                                   "Traffic_Accident_Main_BTN2ON.png");
    back->setName("accidentStep2Back");
    back->addTarget(self, &AccidentMainViewController::popToFirstView, ui::ControlEvent::TouchUpInside);
    auto next = accidentStepButton(panel, ui::Rect(170, 600, 135, 50), "确定", "Traffic_Accident_Main_BTN1.png",
                                   "Traffic_Accident_Main_BTN1ON.png");
    next->setName("accidentStep2Next");
    next->addTarget(self, &AccidentMainViewController::comeToThreeView, ui::ControlEvent::TouchUpInside);
}

// Lays the slots out in two columns and three rows, 150 points apart. Slot index 3 goes to x 170
// and y 150 + 1 * 150 = 300. The last row starts at 450 and its labels end at 587, clear of the
// buttons at 600.
void AccidentMainViewController::addSlotButtons(ui::ScrollView& panel) {
    auto self = sharedFromThis<AccidentMainViewController>();
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const PhotoSlot& slot = kSlots[i];
        const double x = i % 2 == 0 ? 10 : 170;
        const double y = 150 + static_cast<double>(i / 2) * 150;
        auto button = ui::Button::create(ui::Rect(x, y, 140, 106));
        button->setName("accidentSlot" + std::to_string(slot.tag));
        button->setTag(slot.tag);
        // A saved photo takes precedence, and a missing or unreadable file falls back to the
        // slot's placeholder.
        auto photo = ui::Image::imageWithContentsOfFile(photoFilePath(slot.tag));
        button->setBackgroundImage(photo ? photo : ui::Image::imageNamed(slot.placeholder), ui::ControlState::Normal);
        button->addTarget(self, &AccidentMainViewController::comeToSystemPhotoView, ui::ControlEvent::TouchUpInside);
        panel.addSubview(button);
        auto label = accidentLabel(panel, ui::Rect(x, y + 117, 140, 20), slot.label, ui::Font());
        label->setTextAlignment(ui::TextAlignment::Center);
    }
}

// Returns null before step 2 is built or when no slot has the tag. The cast skips other subviews
// that happen to carry the same tag, since labels and buttons are siblings in the panel.
std::shared_ptr<ui::Button> AccidentMainViewController::slotButton(long tag) const {
    if (!secScrollView_) return nullptr;
    for (const auto& subview : secScrollView_->subviews()) {
        if (subview->tag() != tag) continue;
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview)) return button;
    }
    return nullptr;
}

void AccidentMainViewController::popToFirstView() { accidentFade(secScrollView_, 0); }

// Photos are checked before the address, and one alert is shown at a time. A case without slots 55
// and 66 passes; one without any of the first four does not.
void AccidentMainViewController::comeToThreeView() {
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        if (kSlots[i].required && imageURs_[i].empty()) {
            ui::AlertView::create("系统提示", "请拍全照片。", {}, "确定")->show();
            return;
        }
    }
    // A failed lookup stores its error text in currentAddress_ like an address, so both that text
    // and the empty string of an unfinished lookup have to be refused.
    if (currentAddress_.empty() || currentAddress_ == kGeocodeErrorText) {
        ui::AlertView::create("系统提示", "定位失败，请重新定位", {}, "确定")->show();
        return;
    }
    reloadAccidentCodeView3();
}

// ---- step 3: the two parties ----

void AccidentMainViewController::reloadAccidentCodeView3() {
    // The panel is kept after its first use, so plates and phones typed earlier are still there
    // after a trip back to step 2.
    if (threeScrollView_) {
        accidentFade(threeScrollView_, 1);
        return;
    }
    threeScrollView_ = AccidentThreeView::loadFromInterfaceFile(this);
    // If the interface file gives no panel, the user stays on step 2 and the next press tries
    // again.
    if (!threeScrollView_) return;
    threeScrollView_->setBackgroundColor(kAccidentGrey);
    threeScrollView_->setFrame(ui::Rect(0, 0, kPageWidth, pagerHeight()));
    threeScrollView_->setContentSize(ui::Size(kPageWidth, pagerHeight() + 100));
    firstPage()->addSubview(threeScrollView_);
    auto self = sharedFromThis<AccidentMainViewController>();
    for (const auto& field : threeScrollView_->fields()) field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    // Registered once per screen, not per panel: the observer is the screen itself, and a second
    // registration after a reload would move the panel twice per notification. While no panel
    // exists, keyboardHeightChanged returns at once.
    if (!observesKeyboard_) {
        fnd::NotificationCenter::defaultCenter().addObserver(self, &AccidentMainViewController::keyboardHeightChanged,
                                                             ui::kKeyboardWillChangeFrameNotification);
        observesKeyboard_ = true;
    }
    threeScrollView_->sureBTN()->addTarget(self, &AccidentMainViewController::comeToFourView,
                                           ui::ControlEvent::TouchUpInside);
    threeScrollView_->popBTN()->addTarget(self, &AccidentMainViewController::popSecondView,
                                          ui::ControlEvent::TouchUpInside);
}

void AccidentMainViewController::popSecondView() { accidentFade(threeScrollView_, 0); }

// Measures from the screen view's frame, not from where the panel is now, so raises replace each
// other: 63 followed by 113 leaves the panel 113 up, not 176. The panel also takes the screen
// view's size.
void AccidentMainViewController::raiseThreePanel(double by) {
    auto panel = threeScrollView_;
    ui::Rect frame = view()->frame();
    frame.origin.y -= by;
    ui::View::animateWithDuration(kAccidentFade, [panel, frame] {
        panel->setFrame(frame);
        panel->setContentSize(ui::Size(kPageWidth, frame.size.height + 150));
    });
}

// The return key walks through the fields in order: first plate, first phone, second plate, second
// phone. The lower two also raise the panel, and the last one closes the keyboard.
bool AccidentMainViewController::textFieldShouldReturn(ui::TextField& field) {
    if (!threeScrollView_) return true;
    const auto& fields = threeScrollView_->fields();
    if (&field == fields[0].get()) {
        fields[1]->becomeFirstResponder();
    } else if (&field == fields[1].get()) {
        fields[2]->becomeFirstResponder();
        raiseThreePanel(63);
    } else if (&field == fields[2].get()) {
        fields[3]->becomeFirstResponder();
        raiseThreePanel(113);
    } else if (&field == fields[3].get()) {
        field.resignFirstResponder();
        // The keyboard goes: the panel comes back down with the screen, or
        // the top of step 3 would stay out of sight above the pager.
        auto screenView = view();
        auto panel = threeScrollView_;
        ui::View::animateWithDuration(kAccidentFade, [screenView, panel] {
            ui::Rect frame = screenView->frame();
            frame.origin = ui::Point(0, 0);
            screenView->setFrame(frame);
            ui::Rect panelFrame = panel->frame();
            panelFrame.origin = ui::Point(0, 0);
            panel->setFrame(panelFrame);
        });
    }
    return true;
}

void AccidentMainViewController::keyboardHeightChanged(const fnd::Notification& notification) {
    if (!threeScrollView_) return;
    std::shared_ptr<ui::TextField> edited;
    for (const auto& field : threeScrollView_->fields()) {
        // The edited field decides how much room there is; a keyboard raised by anything else
        // leaves the panel alone.
        if (field->isEditing()) edited = field;
    }
    if (!edited) return;
    // A frame the notification lacks reads as the zero rectangle.
    const auto begin =
        ui::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameBeginUserInfoKey).value_or(ui::Rect::zero());
    const auto end =
        ui::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey).value_or(ui::Rect::zero());
    // The room between the field's lower edge and the page's end. In a page 400 high, a field at y
    // 150 with height 30 leaves 220; a keyboard 250 high coming up then gives an offset of 220 -
    // 250 = -30, and one of 200 gives 0.
    const double space = pagerHeight() - edited->frame().origin.y - edited->frame().size.height;
    double offset = 0;
    if (begin.origin.y >= pagerHeight()) {
        // Coming up from off-screen: raise by what does not fit.
        offset = end.size.height > space ? space - end.size.height : 0;
    } else if (begin.size.height != end.size.height) {
        // The keyboard changes height while it is up. From 216 to 252 the offset is -36, unless
        // the taller of the two still fits in the room below the field.
        offset = std::max(begin.size.height, end.size.height) <= space ? 0 : begin.size.height - end.size.height;
    } else if (begin == end) {
        const double left = space - end.size.height;
        // The view's own y is taken off here because it is added back with the frame below, so the
        // panel ends exactly at the shortfall, or at 0 when the keyboard fits.
        offset = (left > 0 ? 0 : left) - view()->frame().origin.y;
    }
    auto panel = threeScrollView_;
    ui::Rect frame = view()->frame();
    frame.origin.y += offset;
    ui::View::animateWithDuration(kAccidentFade, [panel, frame] {
        panel->setFrame(frame);
        panel->setContentSize(ui::Size(kPageWidth, frame.size.height + 150));
    });
}

void AccidentMainViewController::showAlertView(const std::string& message) {
    ui::AlertView::create("消息", message, {}, "确定")->show();
}

// Called from the button on step 3, so threeScrollView_ is set. Plates must have exactly five
// UTF-16 units, which counts a Chinese character as one, where its UTF-8 bytes would count as
// three.
void AccidentMainViewController::comeToFourView() {
    const auto& fields = threeScrollView_->fields();
    const bool plateA = base::text::utf16Length(fields[0]->text()) == 5;
    const bool phoneA = Utility::validateUserPhone(fields[1]->text());
    const bool plateB = base::text::utf16Length(fields[2]->text()) == 5;
    const bool phoneB = Utility::validateUserPhone(fields[3]->text());
    // The first failing check puts the focus into its field and says why.
    const auto refuse = [this](const std::shared_ptr<ui::TextField>& field, const char* message) {
        field->becomeFirstResponder();
        showAlertView(message);
    };
    // Checked in the order of the fields on the panel, so the user is sent to the topmost wrong
    // one, one message at a time.
    if (!plateA) return refuse(fields[0], kPlateError);
    if (!phoneA) return refuse(fields[1], kPhoneError);
    if (!plateB) return refuse(fields[2], kPlateError);
    if (!phoneB) return refuse(fields[3], kPhoneError);
    reloadAccidentCodeView4();
}

// ---- step 4: confirmation ----

void AccidentMainViewController::reloadAccidentCodeView4() {
    // An existing page is only faded in again; the photos and texts below are refreshed on both
    // paths, because the user may have gone back and changed them.
    if (fourScrollView_) {
        accidentFade(fourScrollView_, 1);
    } else {
        fourScrollView_ = AccidentFourView::loadFromInterfaceFile(this);
        // Without a panel the user stays on step 3, and the code below, which fills the panel, is
        // never reached.
        if (!fourScrollView_) return;
        const double extra = ui::Screen::mainScreen().bounds().size.height == 568 ? 250 : 350;
        fourScrollView_->setBackgroundColor(kAccidentGrey);
        fourScrollView_->setFrame(ui::Rect(0, 0, kPageWidth, pagerHeight()));
        fourScrollView_->setContentSize(ui::Size(kPageWidth, pagerHeight() + extra));
        auto self = sharedFromThis<AccidentMainViewController>();
        fourScrollView_->sureBTN()->addTarget(self, &AccidentMainViewController::requestSubmitData,
                                              ui::ControlEvent::TouchUpInside);
        fourScrollView_->popBTN()->addTarget(self, &AccidentMainViewController::popThreeView,
                                             ui::ControlEvent::TouchUpInside);
        firstPage()->addSubview(fourScrollView_);
    }
    // The photos as saved now: one taken or retaken since the page was built
    // is the one the case sends.
    fourScrollView_->showSavedPhotos();
    // Step 3 must have been built: its fields are the source of the four labels, in the same
    // order.
    const auto& fields = threeScrollView_->fields();
    fourScrollView_->fourLabel1()->setText(fields[0]->text());
    fourScrollView_->fourLabel2()->setText(fields[1]->text());
    fourScrollView_->fourLabel3()->setText(fields[2]->text());
    fourScrollView_->fourLabel4()->setText(fields[3]->text());
    fourScrollView_->fourAddressLabel()->setText(currentAddress_);
}

void AccidentMainViewController::popThreeView() { accidentFade(fourScrollView_, 0); }

// ---- locating ----

void AccidentMainViewController::startLocationServer() { locate(); }

// Used by the first load and by the locate button of step 2. It starts a position request, puts up
// the progress display and leaves the rest to reloadLocationAddress. With location services off or
// access denied it stops at an alert, leaving the address as it was.
void AccidentMainViewController::locate() {
    if (!sdk::LocationManager::locationServicesEnabled() ||
        sdk::LocationManager::authorizationStatus() == sdk::AuthorizationStatus::Denied) {
        ui::AlertView::create("提示", "您还未开启定位，请开启定位！", {}, "确定")->show();
        return;
    }
    locak_ = QvbvLocalMagnder::init();
    locak_->startLocationServices();
    // Pressing locate again replaces the old progress display, or several would lie over each
    // other and hideProgress would reach just the newest.
    if (publicProgress_) publicProgress_->removeFromSuperview();
    publicProgress_ = sdk::ProgressHUD::create(baseContentView_->frame());
    publicProgress_->setName("accidentProgress");
    view()->addSubview(publicProgress_);
    publicProgress_->show(ui::Animated::Yes);
    // Last, so that the progress display is there for whichever outcome hides it.
    reloadLocationAddress();
}

// Cancels what an earlier run was waiting for, then either looks up the stored position at once or
// waits for the first fix. That wait ends in fixArrived or in fixWaitEnded, and whichever comes
// first disarms the other.
void AccidentMainViewController::reloadLocationAddress() {
    // Numbers the runs so that a late timer can be recognised: one started in run 1 finds
    // locateRun_ at 2 after another press and does nothing.
    const std::uint64_t run = ++locateRun_;
    if (fixWait_) fixWait_->invalidate();
    fixWait_.reset();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Without this, a second press during the wait would register the screen twice and a single
    // fix would start two lookups.
    centre.removeObserver(weak_from_this(), QvbvLocalMagnder::kNotification);
    // Any stored position is used straight away, even though a new fix has just been asked for.
    if (fnd::UserDefaults::standardUserDefaults()->objectForKey(QvbvLocalMagnder::kStoreKey)) {
        geocodeStoredPosition();
        return;
    }
    // Nothing stored yet: wait, within a bound, for the fix just asked for
    // rather than looking up latitude 0, longitude 0.
    auto self = sharedFromThis<AccidentMainViewController>();
    centre.addObserver(self, &AccidentMainViewController::fixArrived, QvbvLocalMagnder::kNotification);
    // The guard holds the screen weakly, so a pending timer neither keeps it alive nor calls into
    // it after it is gone.
    fixWait_ = rt::Timer::scheduledTimer(
        kFixWaitSeconds, rt::Repeats::No,
        base::guard(std::weak_ptr<AccidentMainViewController>(self), [run](AccidentMainViewController& screen, rt::Timer&) {
            if (run == screen.locateRun_) screen.fixWaitEnded();
        }));
}

void AccidentMainViewController::fixArrived(const fnd::Notification&) {
    // One fix is enough: later notifications must not start lookups the user did not ask for.
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this(), QvbvLocalMagnder::kNotification);
    if (fixWait_) fixWait_->invalidate();
    fixWait_.reset();
    geocodeStoredPosition();
}

void AccidentMainViewController::fixWaitEnded() {
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this(), QvbvLocalMagnder::kNotification);
    fixWait_.reset();
    hideProgress();
    // The error text takes the place of the address, so step 2 shows it and comeToThreeView
    // refuses to go on until a new try succeeds.
    setCurrentAddress(kGeocodeErrorText);
}

// The lookup runs on a detached thread: it reads the stored position as it
// is then and starts the search, whose answer comes on the main loop. The
// position reaches the screen on the main loop before that answer.
void AccidentMainViewController::geocodeStoredPosition() {
    const std::weak_ptr<AccidentMainViewController> weak = sharedFromThis<AccidentMainViewController>();
    // Stays true until an answer arrives or the search fails to start. viewWillAppear reads it to
    // repeat a lookup whose answer was lost.
    awaitingAddress_ = true;
    // The thread gets a weak pointer to the screen and its own copy of the search pointer, so it
    // never reads members from off the main thread and does not keep the screen alive.
    rt::Thread::detach([weak, search = geocodesearch_] {
        std::string lat = "0";
        std::string lng = "0";
        // If the entry is missing or is not a dictionary, the zeros above stand and the lookup
        // runs for latitude 0, longitude 0.
        const auto stored = fnd::UserDefaults::standardUserDefaults()->objectForKey(QvbvLocalMagnder::kStoreKey);
        if (stored && stored->asDictionary()) {
            lat = (*stored)[QvbvLocalMagnder::kLatitudeKey].description();
            lng = (*stored)[QvbvLocalMagnder::kLongitudeKey].description();
        }
        const sdk::LocationCoordinate2D where{base::Value(lat).floatValue(), base::Value(lng).floatValue()};
        // Members are written on the main queue, never on this thread, and not at all if the
        // screen has gone by then.
        rt::DispatchQueue::main()->async(base::guard(weak, [lat, lng](AccidentMainViewController& self) {
            self.lat_ = lat;
            self.lng_ = lng;
        }));
        // True means the search has started and onGetReverseGeoCodeResult will finish the job.
        // False means no answer will come, so the block below has to end the wait and record the
        // failure itself.
        if (search->reverseGeoCode(where)) return;
        rt::DispatchQueue::main()->async(base::guard(weak, [](AccidentMainViewController& self) {
            self.awaitingAddress_ = false;
            self.hideProgress();
            self.setCurrentAddress(kGeocodeErrorText);
        }));
    });
}

void AccidentMainViewController::onGetReverseGeoCodeResult(sdk::GeoCodeSearch&, const sdk::ReverseGeoCodeResult& result,
                                                           sdk::SearchErrorCode error) {
    awaitingAddress_ = false;
    hideProgress();
    if (error != sdk::SearchErrorCode::NoError) {
        setCurrentAddress(kGeocodeErrorText);
        return;
    }
    const auto& detail = result.addressDetail;
    // The parts are joined without separators: district "D", street "S", number "8" and a nearby
    // place "P" give "DS8(P)". If all are empty, so is the address, and comeToThreeView treats it
    // as not located.
    std::string address = detail.district + detail.streetName + detail.streetNumber;
    // Without a nearby place the address goes without the bracketed name.
    if (!result.poiList.empty()) address += "(" + result.poiList.front().name + ")";
    setCurrentAddress(address);
}

// Each change of address after the load goes through here, so that the stored text and the label
// on step 2 agree. Before step 2 is built there is no label and the text is just kept.
void AccidentMainViewController::setCurrentAddress(std::string address) {
    currentAddress_ = std::move(address);
    // Step 2 shows the address the case will carry.
    if (locationLabel_) locationLabel_->setText("当前位置：" + currentAddress_);
}

void AccidentMainViewController::showProgress() {
    // Shows the display that locate made last. Before a first successful start, or after the view
    // was unloaded, there is none and nothing happens.
    if (publicProgress_) publicProgress_->show(ui::Animated::Yes);
}

void AccidentMainViewController::hideProgress() {
    // Hides the display but keeps the object, so showProgress can bring the same one back.
    if (publicProgress_) publicProgress_->hide(ui::Animated::Yes);
}
