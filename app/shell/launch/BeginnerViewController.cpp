/*
 * Builds a paged picture guide entirely in code and closes it on request. Loading the view lays
 * down a paging scroll view, a hidden page indicator and one picture page per index, then a title
 * bar if the source string asks for it. That string is read only during loading, so it has to be
 * set before the view is first used. The button on the last page and the one in the title bar both
 * end in close(). Page pictures are chosen by the screen's mode in pixels, while the layout is
 * measured in points.
 */
#include "app/shell/launch/BeginnerViewController.h"

#include "app/kit/banners/VoteidPageControl.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/shell/ShellPictures.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// With the status bar overlapping, the title starts 20 points down, so the bar is 20 + 50 = 70
// high; otherwise the title starts at 0 and the bar is just its 50.
constexpr double kGuideBarHeight7 = 70;
constexpr double kGuideBarHeight = 50;
constexpr double kGuideTitleHeight = 50;

// An exact match with width first: a mode given as 1136 x 640 does not match 640 x 1136 and would
// end up with the "960" pictures.
bool isModeSize(const ui::Size& a, double width, double height) { return a.width == width && a.height == height; }

}  // namespace

// ---- one page ----

std::shared_ptr<BeginnerView> BeginnerView::create(const ui::Rect& frame) {
    return adopt(new BeginnerView(frame));
}

void BeginnerView::didCreate() {
    ui::View::didCreate();
    imageView_ = ui::ImageView::create(bounds());
    imageView_->setName("guidePicture");
    addSubview(imageView_);
    backBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backBtn_->setName("guideClose");
    backBtn_->setFrame(bounds());
    backBtn_->setHidden(true);
    // Added after the picture so that it lies above it and takes the taps once buildPages unhides
    // it.
    addSubview(backBtn_);
}

// ---- the guide ----

std::shared_ptr<BeginnerViewController> BeginnerViewController::initWithNibName(const std::string& nibName) {
    // On a screen 568 points high the caller's name is dropped in favour of kNibName568.
    return std::shared_ptr<BeginnerViewController>(
        new BeginnerViewController(isScreen568PointsHigh() ? kNibName568 : nibName));
}

std::shared_ptr<BeginnerViewController> BeginnerViewController::create(const std::string& nibName) {
    return initWithNibName(nibName);
}

std::string BeginnerViewController::pageImageFormat(const ui::Size& modeSize) {
    if (isModeSize(modeSize, 640, 1136)) return "1136-%d.png";
    if (isModeSize(modeSize, 750, 1334)) return "750-%d.png";
    if (isModeSize(modeSize, 1242, 2208)) return "1242-%d.png";
    return "960-%d.png";
}

// The format must hold exactly one %d, filled with the zero-based page: 750 x 1334 and page 2 give
// "750-2.png".
std::string BeginnerViewController::pageImageName(const ui::Size& modeSize, int page) {
    return base::format(pageImageFormat(modeSize).c_str(), page);
}

void BeginnerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    // The root gets its size first, because the scroll view and the indicator below are measured
    // from it.
    root->setFrame(ui::Screen::mainScreen().bounds());

    myScrollView_ = ui::ScrollView::create(ui::Rect(0, 0, kit::screenWidth(), root->frame().size.height));
    myScrollView_->setName("guidePages");
    myScrollView_->setShowsHorizontalScrollIndicator(false);
    myScrollView_->setShowsVerticalScrollIndicator(false);
    myScrollView_->setPagingEnabled(true);
    myScrollView_->setDelegate(sharedFromThis<BeginnerViewController>());
    root->addSubview(myScrollView_);

    // The indicator's carrier stands in for the interface file's view; the
    // indicator stays hidden.
    myView_ = ui::View::create(ui::Rect(0, root->frame().size.height - 40, root->frame().size.width, 40));
    myView_->setName("guideIndicator");
    myView_->setUserInteractionEnabled(false);
    root->addSubview(myView_);
    myPageControl_ = VoteidPageControl::create();
    myPageControl_->setNumberOfPages(kPageCount);
    myPageControl_->setCurrentPage(0);
    myPageControl_->setIndicatorDiameter(7);
    myPageControl_->setIndicatorSpace(7);
    myPageControl_->setHidden(true);
    myView_->addSubview(myPageControl_);

    buildPages();
    // Comes after the scroll view is in place, so the bar lies over the pages and stays put while
    // they move.
    if (sourceStr_ == kFromSettings) buildTitleBar();
}

void BeginnerViewController::buildPages() {
    // A view loaded again (after a memory warning) holds its own pages only.
    pages_.clear();
    // Pages take the scroll view's own size, so one paging step moves by exactly one page.
    const ui::Size page = myScrollView_->frame().size;
    const ui::Size mode = ui::Screen::mainScreen().currentModeSize();
    // The controller holds the pages and they hold their buttons, so an action with a strong
    // reference would keep the controller alive in a cycle.
    auto weak = std::weak_ptr<BeginnerViewController>(sharedFromThis<BeginnerViewController>());
    for (int i = 0; i < kPageCount; ++i) {
        // Pages sit side by side: at a width of 375, page 3 starts at 1125.
        auto beginner = BeginnerView::create(ui::Rect(i * page.width, 0, page.width, page.height));
        beginner->setName(base::format("guidePage%d", i));
        beginner->imageView()->setImage(bundlePictureNamed(pageImageName(mode, i)));
        if (i == kPageCount - 1) {
            beginner->backBtn()->setHidden(false);
            beginner->backBtn()->addAction(
                "close", base::guard(weak, [](BeginnerViewController& self, ui::Control&, const ui::Event*) {
                    self.close();
                }),
                ui::ControlEvent::TouchUpInside);
        }
        myScrollView_->addSubview(beginner);
        pages_.push_back(std::move(beginner));
    }
    // The content ends with the last page: five pages of 375 make 1875, so the furthest resting
    // offset is 1500, where page 4 starts.
    myScrollView_->setContentSize(ui::Size(kPageCount * page.width, page.height));
}

// The title and the button are added to the root, not to the bar, so their frames are in the
// root's coordinates and each carries the status bar offset itself.
void BeginnerViewController::buildTitleBar() {
    const bool ios7 = kit::statusBarOverlaps();
    const double width = kit::screenWidth();
    auto root = view();
    titleBar_ = ui::View::create(ui::Rect(0, 0, width, ios7 ? kGuideBarHeight7 : kGuideBarHeight));
    titleBar_->setName("guideTitleBar");
    titleBar_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
    root->addSubview(titleBar_);

    auto title = ui::Label::create(ui::Rect(0, ios7 ? 20 : 0, width, kGuideTitleHeight));
    title->setName("guideTitle");
    title->setText(kTitle);
    title->setFont(ui::Font::fontWithName("Arial", 20));
    title->setTextColor(ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(title);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("guideBack");
    // Centres the 44-point button in the 50-point title row, with 3 points above and below; the
    // overlap adds 20 to the top, giving 23.
    backButton_->setFrame(ui::Rect(0, ios7 ? 23 : 3, 50, 44));
    backButton_->setImage(bundlePictureNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    backButton_->setImage(bundlePictureNamed("Public-BackBtnON.png"), ui::ControlState::Highlighted);
    auto weak = std::weak_ptr<BeginnerViewController>(sharedFromThis<BeginnerViewController>());
    backButton_->addAction(
        "close",
        base::guard(weak, [](BeginnerViewController& self, ui::Control&, const ui::Event*) { self.close(); }),
        ui::ControlEvent::TouchUpInside);
    // Added after the title, whose label spans the full width and would otherwise lie over the
    // button.
    root->addSubview(backButton_);
}

void BeginnerViewController::close() { dismissViewControllerAnimated(ui::Animated::Yes); }

void BeginnerViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The name must stay the same as in viewWillDisappear, so that the begin and the end belong to
    // one page view.
    sdk::AppAnalytics::beginLogPageView("BeginnerViewController");
}

void BeginnerViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView("BeginnerViewController");
}
