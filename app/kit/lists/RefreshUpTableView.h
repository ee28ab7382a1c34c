#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class TableView;
}  // namespace ui

// A passive pull-down header: the owning list turns its arrow and runs its
// spinner; the view itself watches nothing.
class RefreshUpTableView : public ui::View {
public:
    // initWithFrame: the header with its arrow, text and spinner.
    static std::shared_ptr<RefreshUpTableView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "RefreshUpTableView"; }

    // The arrow follows `angle` (radians) up to 3.14; beyond it the text
    // asks the user to let go. Not moving turns the arrow back.
    void startMovingAnimation(bool moving, float angle);
    // The table is not used.
    void startLoadingAnimation(bool loading, ui::TableView* tableView);

    const std::shared_ptr<ui::ImageView>& moveImage() const { return moveImage_; }
    const std::shared_ptr<ui::Label>& reportLabel() const { return reportLabel_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

    static constexpr float kReleaseAngle = 3.14f;

protected:
    explicit RefreshUpTableView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> moveImage_;
    std::shared_ptr<ui::Label> reportLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};
