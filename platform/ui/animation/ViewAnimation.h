#pragma once

namespace ui {

class View;

namespace animation {
// Called by the animatable setters of views (frame, bounds, center,
// transform, alpha, background colour): inside an animation block, the view
// joins the block and counts it as in flight until its completion.
void noteChange(View& view);
}  // namespace animation

}  // namespace ui
