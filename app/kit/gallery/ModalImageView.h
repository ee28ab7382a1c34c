#pragma once

// A full-screen overlay that shows one picture in a frame over a dark
// background, growing from a tenth of its size, and goes away when tapped
// anywhere. A picture never exceeds 260 × 360 points and keeps its
// proportions.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class ModalImageView : public ui::View {
public:
    static constexpr double kMaxWidth = 260;
    static constexpr double kMaxHeight = 360;
    static constexpr double kFrameMargin = 30;
    static constexpr double kGrowDuration = 0.6;

    static std::shared_ptr<ModalImageView> create(const ui::Rect& frame);
    // initWithFrame: the view with its four parts.
    static std::shared_ptr<ModalImageView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ModalImageView"; }

    // Nothing for no image.
    void showImage(const ui::ImagePtr& image);
    void fullBtnPressed();

    // The setters replace the stored pointer only; the view shown stays.
    const std::shared_ptr<ui::ImageView>& bottonImageView() const { return bottonImageView_; }
    void setBottonImageView(std::shared_ptr<ui::ImageView> value) { bottonImageView_ = std::move(value); }
    const std::shared_ptr<ui::Button>& fullButton() const { return fullButton_; }
    void setFullButton(std::shared_ptr<ui::Button> value) { fullButton_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& boundImageView() const { return boundImageView_; }
    void setBoundImageView(std::shared_ptr<ui::ImageView> value) { boundImageView_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& upImageView() const { return upImageView_; }
    void setUpImageView(std::shared_ptr<ui::ImageView> value) { upImageView_ = std::move(value); }

    // The size a picture of `size` is shown at.
    static ui::Size fittedSize(ui::Size size);

protected:
    explicit ModalImageView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> bottonImageView_;
    std::shared_ptr<ui::Button> fullButton_;
    std::shared_ptr<ui::ImageView> boundImageView_;
    std::shared_ptr<ui::ImageView> upImageView_;
};
