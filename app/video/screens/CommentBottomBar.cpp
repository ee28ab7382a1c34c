/*
 * Builds the bottom bar as one view and returns it with its two buttons, which have no action yet:
 * the caller has to attach them.
 */
#include "app/video/screens/CommentBottomBar.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace video_comments {

BottomBar makeBottomBar(double width, double top, const BottomBarLayout& layout) {
    BottomBar bar;
    bar.view = ui::View::create(ui::Rect(0, top, width, kBottomBarHeight));
    bar.view->setName("bottomBar");
    auto background = ui::ImageView::create(ui::Rect(0, 0, width, kBottomBarHeight));
    background->setImage(ui::Image::imageNamed(layout.background));
    bar.view->addSubview(background);
    const ui::Rect field(14, 10, width - layout.fieldRightInset, 32);
    auto fieldPicture = ui::ImageView::create(field);
    fieldPicture->setImage(ui::Image::imageNamed("Public_commentMark_Image"));
    bar.view->addSubview(fieldPicture);
    // Takes the picture's frame and is added after it, so it lies on top and gets the touches.
    // With a width of 320 and a fieldRightInset of 70, both run from x 14 to 264.
    bar.write = ui::Button::create(field);
    bar.write->setName("writeComment");
    bar.view->addSubview(bar.write);
    bar.share = ui::Button::create(ui::Rect(width - layout.shareRightInset, 12, 27, 26));
    bar.share->setName("share");
    bar.share->setImage(ui::Image::imageNamed("infoNews_fx.png"), ui::ControlState::Normal);
    bar.view->addSubview(bar.share);
    return bar;
}

}  // namespace video_comments
