/*
 * Lays out the search bar once at creation: a picture across the screen holds both the magnifier
 * and the field, so their positions are relative to the picture.
 */
#include "app/kit/widgets/QVSearchBarV.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<QVSearchBarV> QVSearchBarV::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVSearchBarV(frame));
}

void QVSearchBarV::didCreate() {
    ui::View::didCreate();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    setBackgroundColor(ui::Color::grey255(235));

    // Sized from the screen, not from the bar's own frame: at 320 wide the picture runs from 15 to
    // 305.
    fieldImage_ = KTGeneralControl::createImageView({15, 7, width - 30, 30}, "generalSearch");
    // The picture carries the field, so it must pass touches on.
    fieldImage_->setUserInteractionEnabled(true);
    addSubview(fieldImage_);

    searchIcon_ = KTGeneralControl::createImageView({15, 7, 15, 15}, "smallSearch");
    fieldImage_->addSubview(searchIcon_);

    // Starts at 30 to clear the magnifier, which ends there, and reaches the picture's right edge:
    // at 320 wide, 30 + 260 = 290.
    searchT_ = KTGeneralControl::createTextFieldView({30, 0, width - 60, 30},
                                                     std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<QVSearchBarV>()),
                                                     1, 18, ui::Color::colorWithWhite(0.2, 1), kFieldTag);
    fieldImage_->addSubview(searchT_);
}
