#pragma once

// A block of text in a label inside a scroll view. With auto-sizing on (the
// default) each new text resizes the view to the height the text needs at
// the view's width, up to maxHeight (0: no limit); beyond it the text
// scrolls inside a view maxHeight high. The gallery's long caption.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/View.h"

namespace ui {
class Label;
class ScrollView;
}  // namespace ui

class VekTaTextView : public ui::View, public ui::NibAwakable {
public:
    static constexpr double kMeasureHeightLimit = 9999;

    static std::shared_ptr<VekTaTextView> create(const ui::Rect& frame = {});
    // initWithFrame: setupInternal.
    static std::shared_ptr<VekTaTextView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "VekTaTextView"; }

    // A view from an interface file gets the same inner views as one made in
    // code; creation has usually built them already, and they are built once.
    void awakeFromNib() override;

    bool needAutoSizeToFit() const { return needAutoSizeToFit_; }
    // Yes: the label wraps without a line limit; no: one line.
    void setNeedAutoSizeToFit(bool need);
    double maxHeight() const { return maxHeight_; }
    void setMaxHeight(double height) { maxHeight_ = height; }

    const std::string& text() const;
    void setText(std::string text);
    void setText(std::string text, ui::Animated animated);
    const ui::Font& font() const;
    void setFont(const ui::Font& font);
    const ui::Color& textColor() const;
    void setTextColor(const ui::Color& color);

    // The height the text needs in the label's font wrapped to `width`.
    double heightForText(const std::string& text, double width) const;

    // The setters replace the stored pointer only; the view shown stays.
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    void setScrollView(std::shared_ptr<ui::ScrollView> value) { scrollView_ = std::move(value); }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    void setLabel(std::shared_ptr<ui::Label> value) { label_ = std::move(value); }

protected:
    explicit VekTaTextView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    void setupInternal();
    void applyText(std::string text);

    bool needAutoSizeToFit_ = true;
    double maxHeight_ = 0;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> label_;
};
