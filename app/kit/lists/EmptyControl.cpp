/*
 * Builds a placeholder for a list without rows: a picture, a title below it and a button over
 * everything whose tap runs the stored block. The subviews are built once, from the bounds and
 * title given at creation, and no method here lays them out again.
 */
#include "app/kit/lists/EmptyControl.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<EmptyControl> EmptyControl::initWithTitle(const std::string& title, const ui::Rect& frame,
                                                          ClickBlock onClick) {
    return adopt(new EmptyControl(frame, title, std::move(onClick)));
}

// The work is here and not in the constructor because sharedFromThis needs an object that a shared
// pointer already owns.
void EmptyControl::didCreate() {
    ui::View::didCreate();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    setBackgroundColor(ui::Color::clearColor());
    auto plain = ui::View::create({0, 0, w, h});
    plain->setBackgroundColor(ui::Color::clearColor());
    addSubview(plain);
    // The picture has no name yet, so it shows nothing and takes no room.
    auto picture = ui::ImageView::createWithImage(ui::Image::imageNamed(""));
    picture->setCenter({w / 2, h / 2 - 50});
    addSubview(picture);
    const ui::Rect pictureFrame = picture->frame();
    // The title hangs 20 points below the picture's bottom edge. In a view 400 high the picture's
    // centre is at 150; one 40 high would end at 170 and put the title at 190.
    auto label = ui::Label::create({0, pictureFrame.origin.y + pictureFrame.size.height + 20, w, 30});
    label->setName("emptyTitle");
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::rgb255(153, 153, 153));
    label->setFont(ui::Font::fontWithName("Helvetica Neue", 16));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(title_);
    addSubview(label);
    // Added last so that it lies above the other subviews and takes taps anywhere in the view.
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, w, h});
    button->setName("emptyButton");
    button->addTarget(sharedFromThis<EmptyControl>(), &EmptyControl::btnClick, ui::ControlEvent::TouchUpInside);
    addSubview(button);
}

void EmptyControl::btnClick() {
    // Looked up at each tap, so a replaced block takes effect at once; calling an empty
    // std::function would throw.
    if (btnClickBlock_) btnClickBlock_();
}
