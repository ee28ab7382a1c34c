#include "app/disclose/screens/DiscloseViews.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace disclose_views {

std::shared_ptr<ui::Label> makeLabel(const char* name, const ui::Rect& frame, double fontSize,
                                     const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(colour);
    // Clear on every system: before 7 a label starts white, which would box
    // the text over the card images.
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

std::shared_ptr<ui::ImageView> makePicture(const char* name, const ui::Rect& frame, const char* imageName) {
    auto picture = ui::ImageView::create(frame);
    picture->setName(name);
    picture->setImage(ui::Image::imageNamed(imageName));
    return picture;
}

}  // namespace disclose_views
