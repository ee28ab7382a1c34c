#pragma once

// One page of the tip-off photo viewer: a photo that fits the page, and
// that a double tap switches to its own full size (scrollable) and back.
// The page tells its pager of every switch, so the pager can return a page
// left at full size to fitting when the user turns away from it.

#include <memory>
#include <string>

#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class ScrollView;
}  // namespace ui

class DisplayContextView;

class DisplayContextViewDelegate {
public:
    virtual ~DisplayContextViewDelegate() = default;
    virtual void changeCommentView(DisplayContextView& page, bool changeBool) = 0;
};

class DisplayContextView : public ui::View {
public:
    static constexpr const char* kPlaceholder = "default_174_130.png";
    static constexpr double kSwitchDuration = 0.1;

    static std::shared_ptr<DisplayContextView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "DisplayContextView"; }

    // Shows the picture; the page counts as loaded from now on.
    void setImageWithImage(const ui::ImagePtr& image);
    // Loads the picture at the address over the placeholder; the page
    // counts as loaded once it has arrived.
    void addImage(const std::string& address);
    // The image view's load callbacks: loaded, or failed.
    void imageViewLoadedImage(const ui::ImagePtr& image);
    void imageViewFailedToLoadImage();
    void changeBigImage();
    void changeSmallImage();
    void handleTwoTapGesture(ui::GestureRecognizer& recognizer);

    std::shared_ptr<DisplayContextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DisplayContextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    // The page's frame, kept from creation.
    const ui::Rect& currentRect() const { return currentRect_; }
    // Whether the photo is at full size.
    bool changeBool() const { return changeBool_; }
    bool finishLoad() const { return finishLoad_; }

protected:
    explicit DisplayContextView(const ui::Rect& frame) : ui::View(frame), currentRect_(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ScrollView> contentScrollView_;
    ui::Rect currentRect_;
    bool changeBool_ = false;
    bool finishLoad_ = false;
    std::weak_ptr<DisplayContextViewDelegate> delegate_;
};
