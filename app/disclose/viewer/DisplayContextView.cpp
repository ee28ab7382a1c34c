/*
 * Shows one photo in a scroll view and lets a double tap toggle it between the page's size and the
 * image's own size. A photo arrives either ready-made through setImageWithImage or by address
 * through addImage, and both paths end in finishLoad_, which gates the double tap. Each toggle
 * records the new state, tells the delegate, then animates the scroll content and the image frame
 * together.
 */
#include "app/disclose/viewer/DisplayContextView.h"

#include "platform/base/Guard.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<DisplayContextView> DisplayContextView::initWithFrame(const ui::Rect& frame) {
    return adopt(new DisplayContextView(frame));
}

void DisplayContextView::didCreate() {
    ui::View::didCreate();
    // Children use the page's own coordinates, so the origin is zero even when the page itself
    // sits further along a pager, for example at x = 640.
    const ui::Rect whole(0, 0, currentRect_.size.width, currentRect_.size.height);
    contentScrollView_ = ui::ScrollView::create(whole);
    contentScrollView_->setName("contentScrollView");
    contentScrollView_->setBackgroundColor(ui::Color::clearColor());
    contentScrollView_->setShowsHorizontalScrollIndicator(true);
    contentScrollView_->setShowsVerticalScrollIndicator(true);
    addSubview(contentScrollView_);

    imageView_ = ui::ImageView::create(whole);
    imageView_->setName("imageView");
    imageView_->setImage(ui::Image::imageNamed(kPlaceholder));
    contentScrollView_->addSubview(imageView_);

    auto twoTaps = ui::TapGestureRecognizer::create();
    twoTaps->setNumberOfTapsRequired(2);
    twoTaps->addTarget(sharedFromThis<DisplayContextView>(), &DisplayContextView::handleTwoTapGesture);
    addGestureRecognizer(twoTaps);
}

void DisplayContextView::setImageWithImage(const ui::ImagePtr& image) {
    imageView_->setImage(image);
    finishLoad_ = true;
}

void DisplayContextView::addImage(const std::string& address) {
    // The callback holds the page weakly, so a download that ends after the page is gone does not
    // touch it.
    sdk::setImageWithURL(
        imageView_, address, ui::Image::imageNamed(kPlaceholder),
        base::guard(std::weak_ptr<DisplayContextView>(sharedFromThis<DisplayContextView>()),
                    [](DisplayContextView& page, sdk::ImagePtr image, const std::optional<fnd::Error>&,
                       sdk::ImageCacheType, const std::string&) {
                        if (image) {
                            page.imageViewLoadedImage(image);
                        } else {
                            page.imageViewFailedToLoadImage();
                        }
                    }));
}

void DisplayContextView::imageViewLoadedImage(const ui::ImagePtr&) { finishLoad_ = true; }

// Clears the flag even if an earlier picture had set it, so double taps are ignored until a later
// load succeeds.
void DisplayContextView::imageViewFailedToLoadImage() { finishLoad_ = false; }

void DisplayContextView::handleTwoTapGesture(ui::GestureRecognizer&) {
    if (!finishLoad_) return;
    if (changeBool_) {
        changeSmallImage();
    } else {
        changeBigImage();
    }
}

void DisplayContextView::changeBigImage() {
    changeBool_ = true;
    if (auto pager = delegate_.lock()) pager->changeCommentView(*this, true);
    const ui::ImagePtr image = imageView_->image();
    const ui::Size size = image ? image->size() : ui::Size();
    // The content size decides how far the photo scrolls: a 1200x900 image in a 320x480 page
    // leaves 880 points across and 420 down. The closure captures the two views rather than the
    // page, so it does not depend on the page's lifetime.
    ui::View::animateWithDuration(kSwitchDuration, [scroll = contentScrollView_, view = imageView_, size] {
        scroll->setContentSize(size);
        view->setFrame(ui::Rect(0, 0, size.width, size.height));
    });
}

void DisplayContextView::changeSmallImage() {
    changeBool_ = false;
    if (auto pager = delegate_.lock()) pager->changeCommentView(*this, false);
    // With content exactly as large as the page there is nothing left to scroll.
    const ui::Size size = currentRect_.size;
    ui::View::animateWithDuration(kSwitchDuration, [scroll = contentScrollView_, view = imageView_, size] {
        scroll->setContentSize(size);
        view->setFrame(ui::Rect(0, 0, size.width, size.height));
    });
}
