/*
 * Fills the screen once, when the view loads, with a horizontal pager of still pictures, and logs
 * a page view from each appearance to the matching disappearance. viewDidLoad runs the base
 * version first, because the title label, left button and content view are used straight after it.
 * The appearance methods touch only the log.
 */
#include "app/traffic/accident/AccidentScrollController.h"

#include "app/kit/frame/BackByTag.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<AccidentScrollController> AccidentScrollController::create() {
    return std::shared_ptr<AccidentScrollController>(new AccidentScrollController());
}

void AccidentScrollController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::blackColor());
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    leftButton_->setHidden(false);

    const ui::Size content = baseContentView_->bounds().size;
    pages_ = ui::ScrollView::create(ui::Rect(0, 0, content.width, content.height));
    pages_->setName("guidePages");
    pages_->setPagingEnabled(true);
    pages_->setBackgroundColor(ui::Color::grey255(248));
    // Four pages of 320 points make the content 1280 wide. Its height equals the scroll view's
    // own, so there is nothing to scroll vertically.
    pages_->setContentSize(ui::Size(320.0 * kPageCount, content.height));
    for (int page = 0; page < kPageCount; ++page) {
        // Positions count from 0 but names and image files count from 1: page 2 sits at x = 640,
        // is named "guidePage3" and shows "accidentScroll3.jpg".
        auto picture = ui::ImageView::create(ui::Rect(320.0 * page, 0, content.width, content.height));
        picture->setName(base::format("guidePage%d", page + 1));
        picture->setImage(ui::Image::imageNamed(base::format("accidentScroll%d.jpg", page + 1)));
        pages_->addSubview(picture);
    }
    baseContentView_->addSubview(pages_);
}

void AccidentScrollController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void AccidentScrollController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    // Must be the same name that viewWillAppear passed, so that the begin and end entries pair up.
    sdk::AppAnalytics::endLogPageView(className());
}
