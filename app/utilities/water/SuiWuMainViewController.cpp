/*
 * Lays out the water menu screen in code and routes its taps. Loading the view sizes it, stores
 * the status-bar offset and then stacks the pictures, the bar, the menu buttons and the footer,
 * later ones lying over earlier ones. The stored offset shifts both the bar and the menu, so it
 * has to be set before either is placed. The menu buttons share one handler, which chooses the
 * screen to present by tag.
 */
#include "app/utilities/water/SuiWuMainViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/water/ShuiWuNotilViewController.h"
#include "app/utilities/water/WaterLook.h"
#include "app/utilities/water/WaterMenu.h"
#include "platform/net/URL.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<SuiWuMainViewController> SuiWuMainViewController::create() {
    return std::shared_ptr<SuiWuMainViewController>(new SuiWuMainViewController());
}

void SuiWuMainViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    // Set before initNavigationView, which reads the member for the bar's height and the title's
    // position. With an offset of 20 the mark picture starts at y 120 and the outer buttons at
    // 295; with 0 they start at 100 and 275.
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    const ui::Size size = view()->bounds().size;
    view()->setBackgroundColor(water_look::background());
    view()->addSubview(water_look::picture(0, 0, size.width, size.height, "ShuiWu_mainBack_Image.png"));
    initNavigationView();
    view()->addSubview(water_look::picture(97, 100 + ios7Hight_, 126, 131, "ShuiWu_mainMark_Image.png"));
    const double top = ios7Hight_;
    auto buttons = water_menu::addButtons(*view(), {{{45, 275 + top}, {93, 335 + top}, {179, 335 + top}, {227, 275 + top}}});
    for (const auto& button : buttons) {
        // sharedFromThis needs the controller to be owned by a shared_ptr already, which create()
        // sees to.
        button->addTarget(sharedFromThis<SuiWuMainViewController>(), &SuiWuMainViewController::buttonPressed,
                          ui::ControlEvent::TouchUpInside);
    }
    view()->addSubview(water_menu::footer(size.width, size.height));
}

void SuiWuMainViewController::initNavigationView() {
    const double width = view()->bounds().size.width;
    // The picture starts at y 0 and is taller by the offset, so it also fills the strip behind the
    // status bar; the title and the back button start below that strip.
    view()->addSubview(water_look::picture(0, 0, width, kit::kBarHeight + ios7Hight_, "Public-NarBar-Image.png"));
    auto title = water_look::label(0, ios7Hight_, width, kit::kBarHeight, "Norvekt水务", ui::Font::fontWithName("Arial", 20));
    title->setName("menuTitle");
    title->setTextColor(ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);
    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setName("menuBack");
    back->setFrame({0, ios7Hight_, 50, kit::kBarHeight});
    back->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<SuiWuMainViewController>(), &SuiWuMainViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);
}

void SuiWuMainViewController::buttonPressed(ui::Button& button) {
    switch (button.tag()) {
        case water_menu::kQueryTag: presentWebPage(); break;
        case water_menu::kOutletsTag: presentViewController(ShuiWuNotilViewController::create(), ui::Animated::Yes); break;
        default: break;
    }
}

void SuiWuMainViewController::presentWebPage() {
    // Host and path are joined as plain text with nothing put between them: the path brings its
    // own leading slash.
    auto browser = BrwWebViewController::initWithURL(
        net::URL::withString(ServerSettings::value(ServerSettings::kWaterWebHost) + kWebPagePath));
    browser->setSelectBool(true);
    browser->setIs_come_where(6);
    auto navigation = ui::NavigationController::create(browser);
    // The first branch tints this one bar only, while the second changes a setting the
    // application's bars share. Either way the look is settled before the controller is presented.
    if (kit::statusBarOverlaps()) {
        navigation->navigationBar()->setTintColor(ui::Color::rgb255(245, 245, 245).colorWithAlphaComponent(0.5));
    } else {
        customNavigationBackground("Public_navDetail_Image.png");
    }
    presentViewController(navigation, ui::Animated::Yes);
}

void SuiWuMainViewController::customNavigationBackground(const std::string& imageName) {
    ui::NavigationBar::appearance().backgroundImage = ui::Image::imageNamed(imageName);
}

void SuiWuMainViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }
