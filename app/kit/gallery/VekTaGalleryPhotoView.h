#pragma once

// A zoomable page that shows one gallery picture with a spinner while it
// loads. A double tap zooms in three times around the tapped point (or back
// out); a single tap is reported to the photo delegate 0.5 s later, unless a
// second tap turns it into a double tap first. Built with an action, the same
// class is a tile of a thumbnail grid: no zooming, and a clear button over
// the whole tile runs the action.
//
// The film viewer's pages differ in three points, set through the variant:
// bottom content mode, tiles that zoom up to 3, and a report when two
// fingers come down together.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/scroll/ScrollView.h"

namespace rt {
class Timer;
}
namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
}  // namespace ui

class VekTaGalleryPhotoView;

class VekTaGalleryPhotoViewDelegate {
public:
    virtual ~VekTaGalleryPhotoViewDelegate() = default;
    virtual void didTapPhotoView(VekTaGalleryPhotoView& view) = 0;
    // Two fingers came down together (film pages only).
    virtual void TowTouchPressed() {}
};

class VekTaGalleryPhotoView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    enum class Variant { Gallery, Film };
    using TileAction = std::function<void(ui::Button& sender)>;

    static constexpr double kMaximumZoomScale = 3.0;
    static constexpr double kSingleTapDelay = 0.5;
    static constexpr double kTileDecelerationRate = 0.85;

    // A page.
    static std::shared_ptr<VekTaGalleryPhotoView> create(const ui::Rect& frame, Variant variant = Variant::Gallery);
    // initWithFrame: a zoomable page.
    static std::shared_ptr<VekTaGalleryPhotoView> initWithFrame(const ui::Rect& frame,
                                                                Variant variant = Variant::Gallery);
    // A grid tile whose button runs `action` on touch-up-inside.
    static std::shared_ptr<VekTaGalleryPhotoView> createTile(const ui::Rect& frame, TileAction action,
                                                             Variant variant = Variant::Gallery);
    // initWithFrame:target:action: a grid tile; the action stands for the target and selector.
    static std::shared_ptr<VekTaGalleryPhotoView> initWithFrame(const ui::Rect& frame, TileAction action,
                                                                Variant variant = Variant::Gallery);
    ~VekTaGalleryPhotoView() override;
    std::string className() const override { return "VekTaGalleryPhotoView"; }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activity() const { return activity_; }
    // Only on tiles.
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    bool isZoomed() const { return isZoomed_; }
    // The pending single-tap report, or none.
    const std::shared_ptr<rt::Timer>& tapTimer() const { return tapTimer_; }

    std::shared_ptr<VekTaGalleryPhotoViewDelegate> photoDelegate() const { return photoDelegate_.lock(); }
    void setPhotoDelegate(std::weak_ptr<VekTaGalleryPhotoViewDelegate> d) { photoDelegate_ = std::move(d); }

    void setFrame(const ui::Rect& frame) override;
    void resetZoom();
    // Stops and removes the spinner (the page is going away).
    void killActivityIndicator();
    // A width × height image of black at alpha 0.4; none for an empty size.
    static ui::ImagePtr createHighlightImageWithFrame(const ui::Rect& frame);
    void handleTap();

    // The rectangle a double tap at `point` zooms to (page coordinates).
    ui::Rect zoomRectForPoint(ui::Point point) const;

    // Touches.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;

    // Its own scroll delegate.
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override;
    void scrollViewDidEndZooming(ui::ScrollView&, ui::View* view, double scale) override;

protected:
    VekTaGalleryPhotoView(const ui::Rect& frame, Variant variant, TileAction action);
    void didCreate() override;

private:
    void cancelPendingTap();
    bool isTile() const { return static_cast<bool>(tileAction_); }

    Variant variant_;
    TileAction tileAction_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ActivityIndicatorView> activity_;
    std::shared_ptr<ui::Button> button_;
    bool isZoomed_ = false;
    std::shared_ptr<rt::Timer> tapTimer_;
    std::weak_ptr<VekTaGalleryPhotoViewDelegate> photoDelegate_;
};
