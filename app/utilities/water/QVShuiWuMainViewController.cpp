/*
 * Lays out the water menu over two pictures and turns a button tap into a pushed screen or an
 * alert. viewDidLoad wires the buttons to buttonClicked, which chooses by the button's tag. New
 * screens go through pushScreen and so need a navigation controller around the menu, while back
 * leaves by dismissal.
 */
#include "app/utilities/water/QVShuiWuMainViewController.h"

#include "app/kit/frame/QVAlertView.h"
#include "app/utilities/water/QVShuiWuNewsListViewController.h"
#include "app/utilities/water/ShuiWuNotilViewController.h"
#include "app/utilities/water/WaterLook.h"
#include "app/utilities/water/WaterMenu.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<QVShuiWuMainViewController> QVShuiWuMainViewController::create() {
    return std::shared_ptr<QVShuiWuMainViewController>(new QVShuiWuMainViewController());
}

void QVShuiWuMainViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    titleBarView_->setTitle("水务");
    titleBarView_->setBackButtonImage("Public-BackBtn");
    titleBarView_->setBackgroundColor(ui::Color::rgb255(92, 190, 233));
    const ui::Size size = contentView_->bounds().size;
    // Added first, because later subviews are drawn on top: the logo, the buttons and the footer
    // must lie above this picture.
    contentView_->addSubview(water_look::picture(0, 0, size.width, size.height, "ShuiWu_mainBack_Image.png"));
    contentView_->addSubview(water_look::picture(96, 60, 128, 130, "ShuiWu_Logo_Image.png"));
    auto buttons = water_menu::addButtons(*contentView_, {{{45, 228}, {93, 288}, {180, 288}, {228, 228}}});
    for (const auto& button : buttons) {
        button->addTarget(sharedFromThis<QVShuiWuMainViewController>(), &QVShuiWuMainViewController::buttonClicked,
                          ui::ControlEvent::TouchUpInside);
    }
    contentView_->addSubview(water_menu::footer(size.width, size.height));
}

void QVShuiWuMainViewController::buttonClicked(ui::Button& button) {
    switch (button.tag()) {
        case water_menu::kInformationTag:
        case water_menu::kReportTag: {
            auto tabs = QVShuiWuNewsListViewController::create();
            // The type goes in before the push, since the tabs are chosen from it. kInformationTag
            // gives type 1 with its four channels, and kReportTag gives type 4 with two.
            tabs->setType(button.tag() == water_menu::kInformationTag ? QVShuiWuNewsListViewController::kNewsType
                                                                      : QVShuiWuNewsListViewController::kQualityType);
            pushScreen(tabs);
            break;
        }
        case water_menu::kQueryTag: QVAlertView::showWithTitle("提示", kComingSoon, {}, std::nullopt, "确定"); break;
        case water_menu::kOutletsTag: pushScreen(ShuiWuNotilViewController::create()); break;
        // A tag outside the four menu entries does nothing.
        default: break;
    }
}

void QVShuiWuMainViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    // Without a navigation controller the new screen is simply released and the menu stays in
    // place.
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

void QVShuiWuMainViewController::backBtnClicked(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
