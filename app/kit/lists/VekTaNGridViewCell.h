#pragma once

#include <memory>
#include <string>

#include "app/kit/lists/VekTaNGridBaseCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A grid cell with an image view, a text label and a background that
// cross-fades to a selected background. The cell makes none of these
// itself: they come from its interface file, a subclass or the data source.
class VekTaNGridViewCell : public VekTaNGridBaseCell {
public:
    static constexpr const char* kClassName = "VekTaNGridViewCell";
    static std::shared_ptr<VekTaNGridViewCell> create(const ui::Rect& frame = {});
    // initWithFrame:
    static std::shared_ptr<VekTaNGridViewCell> initWithFrame(const ui::Rect& frame);
    // initWithCoder: the cell as an interface file makes it, nothing more;
    // the platform builds interface files in code, so the frame stands for
    // the coder.
    static std::shared_ptr<VekTaNGridViewCell> initWithCoder(const ui::Rect& frame);
    std::string className() const override { return kClassName; }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void setImageView(std::shared_ptr<ui::ImageView> view) { imageView_ = std::move(view); }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    void setTextLabel(std::shared_ptr<ui::Label> label) { textLabel_ = std::move(label); }

    bool selected() const { return selected_; }
    // Animated.
    void setSelected(bool selected);
    // Stores the state and cross-fades the backgrounds (0.5 s when animated).
    void setSelected(bool selected, bool animated);

    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    // Takes the bounds, no touches and the present state; sits at the back.
    void setBackgroundView(std::shared_ptr<ui::View> view);
    const std::shared_ptr<ui::View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    // As the background, just above it.
    void setSelectedBackgroundView(std::shared_ptr<ui::View> view);

    static constexpr double kSelectionFadeDuration = 0.5;

protected:
    using VekTaNGridBaseCell::VekTaNGridBaseCell;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> textLabel_;
    bool selected_ = false;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::View> selectedBackgroundView_;
};
