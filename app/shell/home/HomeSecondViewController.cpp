/*
 * Builds a panel of module tiles over a dimmed picture and hands taps on to the dispatcher.
 * viewDidLoad() reads the picture, title and module list once and creates the whole view tree from
 * them, so a setter called later changes the field but not the screen. The order in which the
 * subviews are added decides what is seen and what gets a touch: picture, dimming, full-size close
 * button, then the panel. Appearing and disappearing report the page to the analytics under the
 * same class name.
 */
#include "app/shell/home/HomeSecondViewController.h"

#include "app/shell/dispatch/HomePushModel.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<HomeSecondViewController> HomeSecondViewController::create() {
    // The object is owned by a shared_ptr from the start, which sharedFromThis() in viewDidLoad()
    // and toPushNextPage() depends on.
    return std::shared_ptr<HomeSecondViewController>(new HomeSecondViewController());
}

void HomeSecondViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    const ui::Rect frame = root->frame();
    const ui::Rect whole(0, 0, frame.size.width, frame.size.height);
    const auto fill = ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight;

    bgImageView_ = ui::ImageView::create(whole);
    bgImageView_->setName("bgImageView");
    bgImageView_->setImage(bgImage_);
    bgImageView_->setAutoresizingMask(fill);
    root->addSubview(bgImageView_);

    auto dim = ui::View::create(whole);
    dim->setName("dim");
    dim->setBackgroundColor(ui::Color::blackColor());
    dim->setAlpha(0.5);
    dim->setAutoresizingMask(fill);
    root->addSubview(dim);

    // The button fills the page but is added before the panel, so it gets the touches beside the
    // panel and the panel lies over it. Added later, it would cover the tiles.
    bgImageButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    bgImageButton_->setName("bgImageButton");
    bgImageButton_->setFrame(whole);
    bgImageButton_->setAutoresizingMask(fill);
    bgImageButton_->addAction(
        "bgImageButtonClick",
        base::guard(std::weak_ptr<HomeSecondViewController>(sharedFromThis<HomeSecondViewController>()),
                    [](HomeSecondViewController& self, ui::Control&, const ui::Event*) { self.bgImageButtonClick(); }),
        ui::ControlEvent::TouchUpInside);
    root->addSubview(bgImageButton_);

    const double contentWidth = frame.size.width - 30;
    contentView_ = ui::View::create(ui::Rect(15, 0, contentWidth, 150));
    contentView_->setName("contentView");
    contentView_->setBackgroundColor(ui::Color::whiteColor());
    // The y of 0 in the frame above is provisional; centring on the page sets the real position.
    contentView_->setCenter(ui::Point(frame.size.width / 2, frame.size.height / 2));
    // It stays centred when the page is resized to where it is shown.
    contentView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin |
                                      ui::AutoresizingMask::FlexibleBottomMargin);
    contentView_->layer().setBorderWidth(1);
    contentView_->layer().setBorderColor(ui::Color::rgb255(228, 228, 228));
    root->addSubview(contentView_);

    topView_ = ui::View::create(ui::Rect(0, 0, contentWidth, 40));
    topView_->setName("topView");
    topView_->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
    contentView_->addSubview(topView_);
    auto title = ui::Label::create(ui::Rect(10, 0, contentWidth - 20, 40));
    title->setName("title");
    title->setBackgroundColor(ui::Color::clearColor());
    title->setFont(ui::Font::boldSystemFontOfSize(15));
    title->setTextColor(ui::Color::blackColor());
    title->setText(modelTitle_);
    topView_->addSubview(title);

    // The panel is 150 high: the title bar takes 0 to 40, and a tile, 10 below this view's top at
    // 60 and 70 high, spans 70 to 140.
    modelView_ = ui::View::create(ui::Rect(0, 60, contentWidth, 70));
    modelView_->setName("modelView");
    modelView_->setBackgroundColor(ui::Color::clearColor());
    contentView_->addSubview(modelView_);

    const double count = static_cast<double>(modelListArray_.size());
    // The space left by the 60-wide tiles is shared among the gaps between them and at both ends.
    // On a page 320 wide the content is 290: four tiles leave gaps of 10 and stand at 10, 80, 150
    // and 220. An empty list divides by 1 and makes no tiles.
    const double gap = (contentWidth - count * 60) / (count + 1);
    const auto delegate = sharedFromThis<HomeSecondViewController>();
    for (std::size_t i = 0; i < modelListArray_.size(); ++i) {
        const base::Dictionary* record = modelListArray_[i].asDictionary();
        // An element that is no record makes no tile, but it still counts for the gap and keeps
        // its column free.
        if (!record) continue;
        const double column = static_cast<double>(i % 4);
        auto tile = SingleHomeModelView::initWithFrame(
            ui::Rect(column * 60 + (column + 1) * gap, static_cast<double>(i / 4) * 70 + 10, 60, 70));
        tile->setDelegate(delegate);
        modelView_->addSubview(tile);
        tile->setLocationModelViewDic(*record);
    }
}

void HomeSecondViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void HomeSecondViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void HomeSecondViewController::bgImageButtonClick() { dismissViewControllerAnimated(ui::Animated::No); }

void HomeSecondViewController::toPushNextPage(const base::Dictionary* record) {
    // A null record is ignored here, whereas the home page answers it by opening the page of all
    // modules.
    if (record) HomePushModel::pushNextControllerWithDic(*record, sharedFromThis<HomeSecondViewController>());
}
