/*
 * Builds a screen whose bar pieces all sit inside one container, currentNavView_, instead of
 * directly on the screen's view. viewDidLoad makes the background picture and passes it to
 * buildScreen, which calls initNavigationView for the bar and adds the HUD after it.
 */
#include "app/kit/frame/BaseOfDravinViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "platform/ui/image/Image.h"

std::shared_ptr<BaseOfDravinViewController> BaseOfDravinViewController::initWithNibName(std::string nibName) {
    return std::shared_ptr<BaseOfDravinViewController>(new BaseOfDravinViewController(std::move(nibName)));
}

std::shared_ptr<BaseOfDravinViewController> BaseOfDravinViewController::create(std::string nibName) { return initWithNibName(std::move(nibName)); }

void BaseOfDravinViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    backgroudImage_ = ui::ImageView::create(backgroundFrame());
    buildScreen(ui::Color::grey255(248), backgroudImage_, HudParent::Screen);
}

void BaseOfDravinViewController::initNavigationView() {
    makeBar("Public-BackBtn.png");
    // Needs makeBar first, for the frame. That frame starts at (0, 0), so the pieces keep their
    // screen positions inside this container.
    currentNavView_ = ui::View::create(navBackView_->frame());
    currentNavView_->setName("nav");
    view()->addSubview(currentNavView_);

    navBackView_->setImage(ui::Image::imageNamed("Public-NarBar-Image"));
    currentNavView_->addSubview(navBackView_);
    currentNavView_->addSubview(titleLabel_);
    currentNavView_->addSubview(leftButton_);
    rightButton_->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    currentNavView_->addSubview(rightButton_);

    const double width = kit::screenWidth();
    // Half a point high and ending on the bar's bottom edge: with an offset of 20 it runs from
    // 63.5 to 64.
    auto line = KTGeneralControl::createImageView(ui::Rect(0, ios7Hight_ + 43.5, width, 0.5), "");
    line->setName("barLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    currentNavView_->addSubview(line);
}
