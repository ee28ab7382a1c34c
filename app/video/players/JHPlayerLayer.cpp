#include "app/video/players/JHPlayerLayer.h"

std::shared_ptr<JHPlayerLayer> JHPlayerLayer::create() { return adopt(new JHPlayerLayer()); }

void JHPlayerLayer::didMoveToSuperview() {
    media::PlayerLayerView::didMoveToSuperview();
    auto parent = superview();
    if (!parent) return;
    // Black behind the picture, edge to edge with the view it lies in, and
    // following that view's size from now on.
    setBackgroundColor(ui::Color::blackColor());
    setFrame(ui::Rect(ui::Point(), parent->bounds().size));
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
}
