#pragma once

#include <memory>
#include <string>

#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
}

// A help overlay from the interface file "HelpView": given an image it
// zooms in over the key window (below the 64-point bars) and zooms out and
// leaves when a touch on it ends. Main thread.
class HelpView : public ui::View, public ui::NibAwakable {
public:
    static constexpr const char* kInterfaceFileName = "HelpView";
    static constexpr double kDuration = 0.4;
    // The zoomed-out scale, in single precision as the platform keeps it.
    static constexpr double kHiddenScale = static_cast<double>(0.001f);
    static constexpr const char* kDismissAnimationName = "HelpViewDismiss";

    // The kit's layout: a full-screen view with the image view filling it.
    static void registerInterfaceFileIfNeeded();
    // The first HelpView of the interface file; nothing when it has none.
    static std::shared_ptr<HelpView> loadFromInterfaceFile();
    static std::shared_ptr<HelpView> create(const ui::Rect& frame = {});
    std::string className() const override { return "HelpView"; }

    // A clear background.
    void awakeFromNib() override;
    // Shows the image, joins the key window at scale 0.001 and zooms in to
    // full size over 0.4 s (linear), framed (0, 0, screen width, screen
    // height − 64).
    void setImage(ui::ImagePtr image);
    // The image shown; the image view holds it, this view does not.
    ui::ImagePtr image() const { return image_.lock(); }
    // Zooms out over 0.4 s (linear); leaves its superview when that stops.
    void dismissView();
    void animationDidStop(const std::string& animationID, bool finished);

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;

    const std::shared_ptr<ui::ImageView>& im() const { return im_; }
    void setIm(std::shared_ptr<ui::ImageView> view) { im_ = std::move(view); }

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::ImageView> im_;
    std::weak_ptr<const ui::Image> image_;
};
