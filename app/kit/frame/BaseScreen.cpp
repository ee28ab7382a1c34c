/*
 * Loads the screen view at screen size, then lays out the bar, content view and HUD of the bar
 * screens. A subclass's viewDidLoad calls buildScreen, which calls the subclass's
 * initNavigationView; that one calls makeBar and adds the pieces to a view. ios7Hight_ links the
 * steps: buildScreen sets it, and makeBar and makeBarButtons read it.
 */
#include "app/kit/frame/BaseScreen.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"

namespace kit {

void BaseScreen::loadView() {
    ui::ViewController::loadView();
    sizeViewToScreen(*this);
}

void BarScreen::leftButtonPressed(ui::Button& sender) { leaveByBackTag(*this, sender.tag()); }

void BarScreen::makeBarButtons(double width, const std::string& highlightedBack) {
    const double top = ios7Hight_;
    leftButton_ = makeBarButton("left", ui::Rect(0, top, 50, kBarHeight), "Public-BackBtn.png", highlightedBack);
    // The pointer is to a virtual method, so a subclass's override is what runs. sharedFromThis
    // needs a screen already owned by a shared_ptr, so this can't be called from a constructor.
    leftButton_->addTarget(sharedFromThis<BarScreen>(), &BarScreen::leftButtonPressed, ui::ControlEvent::TouchUpInside);
    rightButton_ = makeBarButton("right", ui::Rect(width - 50, top, 50, kBarHeight));
}

ui::Rect ContentBarScreen::backgroundFrame() const {
    // The view must be loaded by now, as it is in viewDidLoad.
    return ui::Rect(0, 0, screenWidth(), viewIfLoaded()->bounds().size.height);
}

void ContentBarScreen::buildScreen(const ui::Color& background, const std::shared_ptr<ui::ImageView>& backgroundPicture,
                                   HudParent hudParent) {
    auto root = view();
    root->setBackgroundColor(background);
    // Must come before the content view and the bar, which are both placed from it: an offset of
    // 20 starts the content at 64.
    ios7Hight_ = static_cast<float>(adoptStatusBarOffset(*this));
    baseContentView_ = addContentViewBelowBar(*root, ios7Hight_ + kBarHeight);

    backgroundPicture->setName("background");
    root->addSubview(backgroundPicture);

    initNavigationView();

    weatherProgress_ = ProgressPanel::initWithDiscloseView(baseContentView_);
    (hudParent == HudParent::Screen ? root : baseContentView_)->addSubview(weatherProgress_);
    weatherProgress_->setLabelText(kLoadingText);
}

void ContentBarScreen::makeBar(const std::string& highlightedBack) {
    const double top = ios7Hight_;
    const double width = screenWidth();
    navBackView_ = ui::ImageView::create(ui::Rect(0, 0, width, top + kBarHeight));
    navBackView_->setName("navBack");
    titleLabel_ = makeBarTitle(ui::Rect(0, top, width, kBarHeight));
    makeBarButtons(width, highlightedBack);
}

}  // namespace kit
