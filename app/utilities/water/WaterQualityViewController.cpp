/*
 * Shows notices as lists below a bar and opens the one that is tapped. Both controllers build
 * their views in viewDidLoad, beginning with the screen size and the status-bar allowance that the
 * later frames are computed from, and end it by asking a list for its data. Each is its lists'
 * delegate, and ToPushNextView lets an address through to the next screen after the web check. The
 * water controller keeps two lists stacked in one content view and switches tabs by exchanging
 * their order.
 */
#include "app/utilities/water/WaterQualityViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/water/ShuiWuWebViewController.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/net/URL.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

constexpr double kNoticeTabsHeight = 38;

// The bar of the notice screens: the picture, the title across the full
// width and the back button. Gives the back button.
std::shared_ptr<ui::Button> addNoticeBar(ui::View& onto, double top, const std::string& title, const ui::Color& color,
                                         const std::string& barImage, const std::string& backImage,
                                         const std::string& backImageOn) {
    // The width comes from the view itself, so the view must have its final size before the bar is
    // added.
    const double width = onto.bounds().size.width;
    onto.addSubview(water_look::picture(0, 0, width, top + kit::kBarHeight, barImage));
    auto titleLabel = water_look::label(0, top, width, kit::kBarHeight, title, ui::Font::fontWithName("Arial", 20));
    titleLabel->setName("noticeTitle");
    titleLabel->setTextColor(color);
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    onto.addSubview(titleLabel);
    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setName("noticeBack");
    back->setFrame({0, top, 50, kit::kBarHeight});
    back->setImage(ui::Image::imageNamed(backImage), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed(backImageOn), ui::ControlState::Highlighted);
    // Added after the title, whose frame spans the full width and so covers the same left 50
    // points; this order puts the button on top.
    onto.addSubview(back);
    return back;
}

}  // namespace

// ---- water quality ----

std::shared_ptr<WaterQualityViewController> WaterQualityViewController::create() {
    // The constructor is private, which rules out make_shared. The shared owner made here is
    // needed by sharedFromThis in viewDidLoad and tabButton.
    return std::shared_ptr<WaterQualityViewController>(new WaterQualityViewController());
}

void WaterQualityViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    // Must be set before the tabs are made, because tabButton reads it for their vertical
    // position.
    iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    const ui::Size size = view()->bounds().size;
    const double top = iosVerFloat_;
    auto self = sharedFromThis<WaterQualityViewController>();
    addNoticeBar(*view(), top, "水质公告", water_look::titleBlue(), "Public_navDetail_Image.png",
                 "Public_navDetailBack_Image.png", "Public_navDetailBack_ImageON.png")
        ->addTarget(self, &WaterQualityViewController::popSuperView, ui::ControlEvent::TouchUpInside);
    view()->setBackgroundColor(water_look::background());

    const double tabsTop = top + kit::kBarHeight;
    view()->addSubview(water_look::picture(0, tabsTop, size.width, kNoticeTabsHeight, "Public-TopBlue-Bar.png"));
    const double half = size.width / 2;
    offButton_ = tabButton(kSupplyTag, 0, half, "供水水质");
    outButton_ = tabButton(kDrainageTag, half, half, "排水水质");
    offButton_->setSelected(true);
    // Matches the supply tab selected above: at a width of 320 a tab is 160 wide and the line runs
    // from 20 to 140. Its top of 35.5 plus its height of 2.5 ends exactly at the tabs' 38 points.
    buttonBackground_ = ui::ImageView::create({20, tabsTop + 35.5, half - 40, 2.5});
    buttonBackground_->setName("underline");
    buttonBackground_->setBackgroundColor(water_look::underlineBlue());
    view()->addSubview(buttonBackground_);

    const double contentTop = tabsTop + kNoticeTabsHeight;
    contentView_ = ui::View::create({0, contentTop, size.width, size.height - contentTop});
    contentView_->setBackgroundColor(water_look::background());
    view()->addSubview(contentView_);
    // The drainage list is added first and the supply list second, both filling the same bounds,
    // so the supply list covers the other. buttonPressed relies on these two being at index 0 and
    // 1 of the content view. The drainage list is not asked for data until its tab is tapped.
    nextDrainageView_ = DrainageQualityView::create(contentView_->bounds());
    nextDrainageView_->setName("drainageList");
    nextDrainageView_->setDelegate(self);
    contentView_->addSubview(nextDrainageView_);
    drainageView_ = DrainageQualityView::create(contentView_->bounds());
    drainageView_->setName("supplyList");
    drainageView_->setDelegate(self);
    contentView_->addSubview(drainageView_);
    drainageView_->starRequestData("1");
}

// Makes a tab, wires it to buttonPressed and adds it to the view. The tag is what buttonPressed
// later tells the tabs apart by.
std::shared_ptr<ui::Button> WaterQualityViewController::tabButton(long tag, double x, double width,
                                                                  const std::string& title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTag(tag);
    button->setFrame({x, iosVerFloat_ + kit::kBarHeight, width, kNoticeTabsHeight});
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    button->setTitleColor(water_look::titleBlue(), ui::ControlState::Selected);
    button->addTarget(sharedFromThis<WaterQualityViewController>(), &WaterQualityViewController::buttonPressed,
                      ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    return button;
}

void WaterQualityViewController::buttonPressed(ui::Button& button) {
    const ui::Rect tab = button.frame();
    const ui::Rect line = buttonBackground_->frame();
    // The animation block holds the underline weakly, so it neither keeps the view alive nor
    // touches it once it is gone.
    std::weak_ptr<ui::ImageView> underline = buttonBackground_;
    ui::View::animateWithDuration(0.05, [underline, tab, line] {
        // Keeps the line's height on the screen and takes the rest from the tapped tab, 20 points
        // in at both sides: a drainage tab at 160 and 160 wide gives a line from 180 to 300.
        if (auto view = underline.lock()) view->setFrame({tab.origin.x + 20, line.origin.y, tab.size.width - 40, 2.5});
    });
    // The exchange below flips whichever list is in front. Without this return, a second tap on
    // the selected tab would bring up the wrong list and leave the tabs disagreeing with it.
    if (button.isSelected()) return;
    const bool supply = button.tag() == kSupplyTag;
    offButton_->setSelected(supply);
    outButton_->setSelected(!supply);
    contentView_->layer().addAnimation(
        ui::LayerAnimation::transition(ui::transition::kFade, ui::transition::kFromLeft, 0.1), "animation");
    contentView_->exchangeSubviewAtIndex(0, 1);
    // The list that comes to the front is asked again at each switch, not just the first time.
    if (supply) drainageView_->starRequestData("1");
    else nextDrainageView_->starRequestData("2");
}

void WaterQualityViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

// The link decides whether anything happens: without a web address no screen is made. Title and
// date count only when they are texts, so a number in either field reaches the page as empty.
void WaterQualityViewController::ToPushNextView(const base::Value& row) {
    const std::string link = water_look::rowText(row, "detail");
    if (!water_look::isWebAddress(link)) return;
    auto page = ShuiWuWebViewController::create();
    page->setLoadStr(link);
    page->setTitleStr(water_look::plainText(row, "title"));
    page->setDateValue(water_look::plainText(row, "date"));
    presentViewController(page, ui::Animated::Yes);
}

// ---- power outage ----

std::shared_ptr<ElectricQualityViewController> ElectricQualityViewController::create() {
    return std::shared_ptr<ElectricQualityViewController>(new ElectricQualityViewController());
}

void ElectricQualityViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    const ui::Size size = view()->bounds().size;
    const double top = iosVerFloat_;
    addNoticeBar(*view(), top, "停电公告", ui::Color::whiteColor(), "Public-NarBar-Image.png", "Public-BackBtn.png",
                 "Public-BackBtn.png")
        ->addTarget(sharedFromThis<ElectricQualityViewController>(), &ElectricQualityViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    view()->setBackgroundColor(water_look::background());
    contentView_ = ui::View::create({0, top + kit::kBarHeight, size.width, size.height - 65});
    contentView_->setBackgroundColor(water_look::background());
    view()->addSubview(contentView_);
    tingDianView_ = ElectricQualityView::create(contentView_->bounds());
    tingDianView_->setDelegate(sharedFromThis<ElectricQualityViewController>());
    contentView_->addSubview(tingDianView_);
    tingDianView_->starRequestData("1");
}

void ElectricQualityViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

// Receives the address itself, not a whole row as the water screen does. A value that is not a
// text becomes empty, which the web check refuses.
void ElectricQualityViewController::ToPushNextView(const base::Value& link) {
    const std::string address = link.isString() ? link.stringValue() : std::string();
    if (!water_look::isWebAddress(address)) return;
    base::Dictionary properties;
    // The detail screen is made by name, so the address travels as a property under this key
    // instead of through a setter.
    properties.set("linkURL", base::Value(address));
    presentViewController(ScreenTable::makeScreen(kDetailScreen, properties), ui::Animated::Yes);
}
