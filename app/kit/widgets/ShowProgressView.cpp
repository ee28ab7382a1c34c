/*
 * Lays out and paints a horizontal bar. The rectangles are derived from one another at each draw,
 * outline from bounds, track from outline and filled part from track, so no layout is stored. Both
 * size setters replace the height they are given, which leaves the caller the position and width.
 */
#include "app/kit/widgets/ShowProgressView.h"

#include <algorithm>

#include "platform/ui/canvas/Canvas.h"

std::shared_ptr<ShowProgressView> ShowProgressView::initWithFrame(const ui::Rect& frame) {
    return adopt(new ShowProgressView(frame));
}

std::shared_ptr<ShowProgressView> ShowProgressView::create(const ui::Rect& frame) { return initWithFrame(frame); }

void ShowProgressView::didCreate() {
    ui::View::didCreate();
    // The constructor placed the frame as given; the bar's own rule applies.
    setFrame(frame());
    setBackgroundColor(ui::Color::clearColor());
}

void ShowProgressView::setFrame(const ui::Rect& frame) {
    ui::View::setFrame({frame.origin, {frame.size.width, kHeight}});
}

void ShowProgressView::setBounds(const ui::Rect& bounds) {
    ui::View::setBounds({bounds.origin, {bounds.size.width, kHeight}});
}

void ShowProgressView::setProgress(float progress) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    setNeedsDisplay();
}

ui::Rect ShowProgressView::outlineRect() const { return bounds().insetBy(1, 1); }

// Bounds of 100 x 22 give an outline of 98 x 20 and a track of 92 x 14.
ui::Rect ShowProgressView::trackRect() const { return outlineRect().insetBy(3, 3); }

ui::Rect ShowProgressView::filledRect() const {
    const ui::Rect track = trackRect();
    const double width = track.size.width * progress_;
    // A progress of 0.25 on a 92-point track fills 23 points. The test keeps a bar too narrow for
    // its insets from giving a negative width.
    return {track.origin, {width > 0 ? width : 0, track.size.height}};
}

void ShowProgressView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    canvas.saveGState();
    canvas.setShouldAntialias(ui::Antialias::On);
    canvas.setLineWidth(2);
    canvas.setStrokeColor(outerColor_);
    canvas.strokeRect(outlineRect());
    canvas.setFillColor(emptyColor_);
    canvas.fillRect(trackRect());
    canvas.setFillColor(innerColor_);
    // Painted after the track, which would otherwise cover it when the empty colour is opaque.
    canvas.fillRect(filledRect());
    canvas.restoreGState();
}
