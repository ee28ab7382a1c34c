/*
 * Builds a picture view under a button of the same size, from an image at hand or from an address.
 * Both factories hand the new object to shared ownership before calling build(), which needs a
 * weak pointer to it. A tap goes from the button through deleteButtonPressed() to the delegate;
 * the view does not remove itself.
 */
#include "app/disclose/viewer/Disclose_CustomImage.h"

#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<Disclose_CustomImage> Disclose_CustomImage::initWithFrame(const ui::Rect& frame,
                                                                          const ui::ImagePtr& image) {
    auto thumbnail = adopt(new Disclose_CustomImage(frame));
    auto picture = ui::ImageView::create(ui::Rect(0, 0, frame.size.width, frame.size.height));
    picture->setImage(image);
    thumbnail->build(picture);
    return thumbnail;
}

std::shared_ptr<Disclose_CustomImage> Disclose_CustomImage::initWithFrame(const ui::Rect& frame,
                                                                          const std::string& address) {
    auto thumbnail = adopt(new Disclose_CustomImage(frame));
    auto picture = ui::ImageView::create(ui::Rect(0, 0, frame.size.width, frame.size.height));
    thumbnail->build(picture);
    sdk::setImageWithURL(picture, thumbnailAddress(address), ui::Image::imageNamed(kPlaceholder));
    return thumbnail;
}

void Disclose_CustomImage::build(const std::shared_ptr<ui::ImageView>& picture) {
    discloseImage_ = picture;
    discloseImage_->setName("discloseImage");
    addSubview(discloseImage_);
    deleteButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    deleteButton_->setName("deleteButton");
    deleteButton_->setFrame(ui::Rect(0, 0, bounds().size.width, bounds().size.height));
    // The button belongs to this view, so a strong pointer in its action would keep both alive for
    // good.
    const std::weak_ptr<Disclose_CustomImage> weak = sharedFromThis<Disclose_CustomImage>();
    deleteButton_->addAction(
        "deleteButtonPressed",
        base::guard(weak, [](Disclose_CustomImage& self, ui::Control&, const ui::Event*) { self.deleteButtonPressed(); }),
        ui::ControlEvent::TouchUpInside);
    // Added after the picture, so it lies on top and receives the taps.
    addSubview(deleteButton_);
}

std::optional<std::string> Disclose_CustomImage::getTelInfor(std::string_view address) {
    // Positions count UTF-16 units, as the platform's text does.
    const std::u16string units = base::text::toUtf16(address);
    // Tests i before lowering it, so the last index examined is 2 and short or empty text never
    // underflows. "v1.jpg" gives "jpg"; "a.jpg" gives nothing, its dot being at index 1. A dot at
    // the very end gives an empty string.
    for (std::size_t i = units.size(); i-- > 2;) {
        if (units[i] == u'.') return base::text::toUtf8(std::u16string_view(units).substr(i + 1));
    }
    return std::nullopt;
}

std::string Disclose_CustomImage::thumbnailAddress(const std::string& address) {
    // "v1.jpg" becomes "v1.jpg.thumb.jpg", while "a.jpg" becomes "a.jpg.thumb.".
    return address + ".thumb." + getTelInfor(address).value_or(std::string());
}

void Disclose_CustomImage::deleteButtonPressed() {
    // Does nothing once the owner has gone; otherwise the lock keeps it alive during the call.
    if (auto owner = delegate_.lock()) owner->disclose_deleteImage(*this);
}
