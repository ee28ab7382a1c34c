#pragma once

#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}

namespace ui {

// Shows an image, or cycles through animation images (UIImageView). Image
// views take no touches by default. The image is placed by contentMode.
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(const Rect& frame = {});
    // initWithImage: — the frame takes the image's point size.
    static std::shared_ptr<ImageView> createWithImage(ImagePtr image, ImagePtr highlighted = nullptr);
    ~ImageView() override;
    std::string className() const override { return "UIImageView"; }

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);

    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images) { animationImages_ = std::move(images); }
    // 0 means the platform default: one thirtieth of a second per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    int animationRepeatCount() const { return repeatCount_; }  // 0: for ever
    void setAnimationRepeatCount(int n) { repeatCount_ = n; }
    void startAnimating();
    void stopAnimating();
    // True from startAnimating() until stopAnimating() or the last repeat ended.
    // While animating, a timer marks the view for display at each frame, so
    // that a window showing it draws the next image.
    bool isAnimating() const;
    // The image showing now: the animation frame by the virtual clock while
    // animating, else the (highlighted) image.
    ImagePtr displayedImage() const;
    std::size_t currentAnimationFrame() const;

    // Where the displayed image is drawn in the bounds.
    Rect imageRect() const;

    Size sizeThatFits(Size size) const override;
    bool drawsContent() const override { return true; }
    void drawRect(Canvas& canvas, const Rect& rect) override;
    std::string describeContent() const override;

protected:
    explicit ImageView(const Rect& frame);

private:
    double cycleDuration() const;
    void stopFrameTimer();
    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    base::Date animationStart_;
    std::shared_ptr<rt::Timer> frameTimer_;
};

}  // namespace ui
