/*
 * Builds a placeholder screen from a class name, a line of detail and the opener's values.
 * Creation only stores them; viewDidLoad stacks three centred labels in the content view, and the
 * back button chooses between a pop and a dismissal.
 */
#include "app/kit/nav/NotBuiltYetViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<NotBuiltYetViewController> NotBuiltYetViewController::create(std::string screenClassName,
                                                                             std::string detail,
                                                                             base::Dictionary properties) {
    // The constructor is protected, which std::make_shared could not reach, so the object is made
    // with new inside this member.
    return std::shared_ptr<NotBuiltYetViewController>(
        new NotBuiltYetViewController(std::move(screenClassName), std::move(detail), std::move(properties)));
}

std::shared_ptr<ui::Label> NotBuiltYetViewController::makeLabel(const std::string& name, const std::string& text,
                                                                double y, double height, double fontSize) {
    // Twenty points stay free on each side: a screen 320 wide gives a label 280 wide.
    auto label = ui::Label::create(ui::Rect(20, y, kit::screenWidth() - 40, height));
    label->setName(name);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(label);
    return label;
}

void NotBuiltYetViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    // The rows do not overlap: they span 60 to 108, 110 to 170 and 180 to 204.
    classNameLabel_ = makeLabel("className", screenClassName_, 60, 48, 17);
    classNameLabel_->setTextColor(ui::Color::blackColor());
    detailLabel_ = makeLabel("detail", detail_, 110, 60, 14);
    detailLabel_->setTextColor(ui::Color::grey255(102));
    auto notBuilt = makeLabel("notBuiltYet", kNotBuiltYetText, 180, 24, 15);
    notBuilt->setTextColor(ui::Color::grey255(153));
}

void NotBuiltYetViewController::backBtnClicked(ui::Button& sender) {
    auto navigation = navigationController();
    // A pop needs a screen beneath this one; alone in the stack, or as its root, this screen is
    // dismissed instead.
    if (navigation && navigation->viewControllers().size() > 1 && navigation->viewControllers().front().get() != this) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    dismissViewControllerAnimated(ui::Animated::Yes);
}
