/*
 * Lets the user turn through skin pages and apply one. viewDidLoad reads the skin file once into
 * huanFuDic_, then builds the title, the pages and the page control and turns to the chosen skin's
 * page. The skin number ties the parts together: it is the page's position, the preview's file
 * number and the button's tag, so a press reaches changeHuanfu with the skin to write. Turning a
 * page moves the page control alone.
 */
#include "app/settings/skins/HuanFuNewViewController.h"

#include <cmath>

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/banners/VoteidPageControl.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/settings/skins/SkinFile.h"
#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kBarHeight = 44;
constexpr double kBarWidth = 320;
constexpr double kPageControlRise = 50;
// The page control's dots and the gaps between them.
constexpr double kPageDotSize = 7;

}  // namespace

std::shared_ptr<HuanFuNewViewController> HuanFuNewViewController::create() {
    return std::shared_ptr<HuanFuNewViewController>(new HuanFuNewViewController());
}

std::string HuanFuNewViewController::previewImageName(int skin) { return base::format("huanfu_preview_%d.png", skin); }

void HuanFuNewViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    account_frame::extendUnderStatusBar(*view());
    // The bounds may start above 0: with origin y -20 the bar gets height 44 - (-20) = 64 and
    // still ends at y 44.
    const double top = view()->bounds().origin.y;
    const double width = kit::screenWidth();
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));

    auto bar = ui::ImageView::create(ui::Rect(0, top, kBarWidth, kBarHeight - top));
    bar->setName("headBg");
    bar->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    view()->addSubview(bar);
    titleLabel_ = kit::makeBarTitle(ui::Rect(0, 0, kBarWidth, kBarHeight));
    titleLabel_->setName("title");
    titleLabel_->setText(kTitle);
    view()->addSubview(titleLabel_);
    auto back = kit::makeBarButton("back", ui::Rect(0, 0, 50, kBarHeight), "Public-BackBtn.png", "Public-BackBtnOn.png");
    back->setHidden(false);
    back->addTarget(sharedFromThis<HuanFuNewViewController>(), &HuanFuNewViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);

    // Comes before chosenSkin, which looks only in this dictionary.
    huanFuDic_ = skin_file::readFile();
    const int skin = chosenSkin();
    // A number without a name leaves the title set above.
    setCurrentTitle(skin);
    buildPages();

    pageControl_ = VoteidPageControl::create();
    pageControl_->setName("pageControl");
    // With this set, a new page number is drawn when updateCurrentPageDisplay is called, which
    // showPage does.
    pageControl_->setDefersCurrentPageDisplay(true);
    pageControl_->setType(1);
    pageControl_->setOnColor(ui::Color::rgb255(87, 189, 235));
    pageControl_->setOffColor(ui::Color::rgb255(182, 182, 206));
    pageControl_->setIndicatorDiameter(kPageDotSize);
    pageControl_->setIndicatorSpace(kPageDotSize);
    pageControl_->setNumberOfPages(kSkinCount);
    // The control sizes itself to its pages; it is centred at (160, view height - 50).
    pageControl_->setFrame(ui::Rect());
    // Set after the frame, since centring depends on the size the control has taken.
    pageControl_->setCenter(ui::Point(kBarWidth / 2, pageControlCentreY()));
    view()->addSubview(pageControl_);
    // A number outside 0 to 2 leaves the first page in view. Skin 2 on a width of 320 gives offset
    // 640; moving the offset in code ends no deceleration, so the page control is set by hand.
    if (skin >= 0 && skin < kSkinCount) {
        pagesView_->setContentOffset(ui::Point(skin * width, 0));
        showPage(skin);
    }
}

void HuanFuNewViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void HuanFuNewViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void HuanFuNewViewController::buildPages() {
    const double width = kit::screenWidth();
    // The pages fill the space between the bar and the page control.
    const double height = pageControlCentreY() - kBarHeight - 10;
    // For a view 568 high the control's centre is at 518, so the pages are 518 - 44 - 10 = 464
    // high and end 10 above that centre.
    pagesView_ = ui::ScrollView::create(ui::Rect(0, kBarHeight, width, height));
    pagesView_->setName("pagesView");
    pagesView_->setPagingEnabled(true);
    pagesView_->setShowsHorizontalScrollIndicator(false);
    pagesView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<HuanFuNewViewController>()));
    // A view loaded again (after a memory warning) lists its own pages only.
    myArray_.clear();
    for (int skin = 0; skin < kSkinCount; ++skin) {
        auto page = DisplayHuanFuView::create(ui::Rect(skin * width, 0, width, height));
        page->huanFuImage()->setImage(ui::Image::imageNamed(previewImageName(skin)));
        // changeHuanfu reads the skin from this tag.
        page->huanFuButton()->setTag(skin);
        page->setDelegate(std::weak_ptr<DisplayHuanFuViewDelegate>(sharedFromThis<HuanFuNewViewController>()));
        pagesView_->addSubview(page);
        myArray_.push_back(page);
    }
    pagesView_->setContentSize(ui::Size(width * kSkinCount, height));
    view()->addSubview(pagesView_);
}

double HuanFuNewViewController::pageControlCentreY() {
    return view()->bounds().size.height - kPageControlRise;
}

void HuanFuNewViewController::setCurrentTitle(int skin) {
    if (auto name = skin_file::skinName(skin)) titleLabel_->setText(*name);
}

void HuanFuNewViewController::popSuperView() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

int HuanFuNewViewController::chosenSkin() const {
    // A file without "Key" (or one that did not read) counts as skin 0.
    const base::Value* chosen = huanFuDic_.find(skin_file::kKey);
    // The number is stored as text, so "2" becomes 2 here.
    return chosen ? static_cast<int>(chosen->intValue()) : 0;
}

void HuanFuNewViewController::changeHuanfu(ui::Button& sender) {
    if (sender.tag() == chosenSkin()) return;
    // Written before the notification goes out, so an observer that reads the file finds the new
    // skin.
    skin_file::writeSkin(static_cast<int>(sender.tag()));
    fnd::NotificationCenter::defaultCenter().postNotificationName(skin_file::kThemeDidChangeNotification);
    popSuperView();
}

void HuanFuNewViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = scrollView.bounds().size.width;
    if (width <= 0) return;
    // Rounds to the nearest page: offset 639.6 on width 320 is 1.99875, which a plain cast would
    // turn into page 1 instead of 2.
    showPage(static_cast<int>(std::lround(scrollView.contentOffset().x / width)));
}

void HuanFuNewViewController::showPage(int skin) {
    pageControl_->setCurrentPage(skin);
    pageControl_->updateCurrentPageDisplay();
}
