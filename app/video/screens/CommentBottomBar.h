#pragma once

// The 49-point bottom bar of the live channel detail and the on-demand
// list: a background picture, the comment field picture with a transparent
// button over it that opens the comment panel, and the share button. The
// screens differ only in the background and in how far from the right edge
// the field ends and the share button stands.

#include <memory>
#include <string>

namespace ui {
class Button;
class View;
}  // namespace ui

namespace video_comments {

inline constexpr double kBottomBarHeight = 49;

struct BottomBarLayout {
    std::string background;
    double fieldRightInset;  // the field is the width less this, from x 14
    double shareRightInset;  // the share button's x is the width less this
};

struct BottomBar {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Button> write;
    std::shared_ptr<ui::Button> share;
};

// The bar across `width` with its top at `top`.
BottomBar makeBottomBar(double width, double top, const BottomBarLayout& layout);

}  // namespace video_comments
