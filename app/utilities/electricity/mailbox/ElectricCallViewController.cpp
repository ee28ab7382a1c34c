/*
 * Lays out a navigation bar and a content view with a picture and a call button, all in code.
 * viewDidLoad measures the status bar offset first, and the bar and the content below it are both
 * placed from that value. The two buttons lead to the system's call prompt and to dismissing the
 * screen.
 */
#include "app/utilities/electricity/mailbox/ElectricCallViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<ElectricCallViewController> ElectricCallViewController::create() {
    // The constructor is private, which std::make_shared cannot reach, so the object is made with
    // new inside the class.
    return std::shared_ptr<ElectricCallViewController>(new ElectricCallViewController());
}

void ElectricCallViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Must be set before initNavigationView, which reads it; at its initial 0 the title and the
    // back button would sit at the very top of the screen.
    iosVerFloat_ = kit::statusBarOffset();
    initNavigationView();

    const double top = iosVerFloat_ + kit::kBarHeight;
    const ui::Size size = view()->bounds().size;
    mainView_ = ui::View::create({0, top, size.width, size.height});
    mainView_->setName("mainView");
    mainView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(mainView_);

    auto picture = ui::ImageView::create({80, 60, 160, 225});
    picture->setName("callPicture");
    picture->setImage(ui::Image::imageNamed("Electric_MainCall.png"));
    mainView_->addSubview(picture);

    callButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    callButton_->setName("callButton");
    // Counted from the top of mainView_, not of the screen: on the screen the button starts at top
    // + 365.
    callButton_->setFrame({55, 365, 210, 40});
    callButton_->setImage(ui::Image::imageNamed("ShuiWu_mainCallBtn_Image.png"), ui::ControlState::Normal);
    callButton_->addTarget(sharedFromThis<ElectricCallViewController>(), &ElectricCallViewController::buttonPressed,
                           ui::ControlEvent::TouchUpInside);
    mainView_->addSubview(callButton_);
}

void ElectricCallViewController::initNavigationView() {
    const double top = iosVerFloat_;
    // The picture starts at 0 and is taller by the offset, so it also fills the strip behind the
    // status bar, while title and button start below that strip.
    auto bar = ui::ImageView::create({0, 0, 320, top + kit::kBarHeight});
    bar->setName("navBar");
    bar->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    view()->addSubview(bar);

    // From x 50 to 270, which leaves 50 points on either side of a 320-point bar; the back button
    // takes the left ones.
    auto title = ui::Label::create({50, top, 220, kit::kBarHeight});
    title->setName("title");
    title->setText(kTitle);
    title->setFont(ui::Font::fontWithName("Arial", 20));
    title->setTextColor(ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(title);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame({0, top, 50, kit::kBarHeight});
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(sharedFromThis<ElectricCallViewController>(), &ElectricCallViewController::popSuperView,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);
}

void ElectricCallViewController::buttonPressed(ui::Button&) {
    ui::Application::shared().openURL(std::string("telprompt:") + kServiceNumber);
}

void ElectricCallViewController::popSuperView(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
