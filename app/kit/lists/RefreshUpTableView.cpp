/*
 * Builds a fixed-position header of arrow, text and spinner, and changes it on two calls from the
 * owning list. startMovingAnimation() sets text and arrow from the pull angle, and
 * startLoadingAnimation() swaps arrow and spinner. Neither call records a state, so the list
 * decides when to make them.
 */
#include "app/kit/lists/RefreshUpTableView.h"

#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {
constexpr const char* kRefreshUpNormalText = "下拉刷新";
constexpr const char* kReleaseText = "松开就可以刷新哦！";
// The arrow's largest turn, in radians as the list passes them.
constexpr double kFullTurn = 3.14;
}  // namespace

std::shared_ptr<RefreshUpTableView> RefreshUpTableView::initWithFrame(const ui::Rect& frame) {
    return adopt(new RefreshUpTableView(frame));
}

void RefreshUpTableView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    moveImage_ = ui::ImageView::create({30, 45, 17, 42});
    moveImage_->setImage(ui::Image::imageNamed("blueArrow.png"));
    addSubview(moveImage_);
    reportLabel_ = ui::Label::create({70, 46, 180, 21});
    reportLabel_->setBackgroundColor(ui::Color::clearColor());
    reportLabel_->setTextColor(ui::Color::blackColor());
    reportLabel_->setTextAlignment(ui::TextAlignment::Center);
    reportLabel_->setText(kRefreshUpNormalText);
    addSubview(reportLabel_);
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    indicator_->setFrame({10, 41, 50, 50});
    // Same centre the frame already gives: 10 + 25 = 35 and 41 + 25 = 66, level with the middle of
    // the arrow (45 + 21).
    indicator_->setCenter({35, 66});
    indicator_->layer().setCornerRadius(6);
    indicator_->setHidden(true);
    addSubview(indicator_);
}

void RefreshUpTableView::startMovingAnimation(bool moving, float angle) {
    // Set first for the two cases that keep it; the release case overwrites it below.
    reportLabel_->setText(kRefreshUpNormalText);
    if (!moving) {
        moveImage_->setTransform(ui::AffineTransform::identity());
    } else if (angle <= kReleaseAngle) {
        // Compared in the precision the angle comes in, so 3.14 itself
        // still counts as not yet far enough.
        moveImage_->setTransform(ui::AffineTransform::makeRotation(static_cast<double>(angle)));
    } else {
        reportLabel_->setText(kReleaseText);
        // The turn is capped here: an angle of 4.0 still draws the arrow at 3.14.
        moveImage_->setTransform(ui::AffineTransform::makeRotation(kFullTurn));
    }
}

void RefreshUpTableView::startLoadingAnimation(bool loading, ui::TableView*) {
    // The text stays as the last startMovingAnimation() call left it.
    moveImage_->setHidden(loading);
    indicator_->setHidden(!loading);
    if (loading) {
        indicator_->startAnimating();
    } else {
        indicator_->stopAnimating();
    }
}
