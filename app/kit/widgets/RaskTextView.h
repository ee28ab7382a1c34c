#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/textinput/TextView.h"

namespace fnd {
struct Notification;
}

// A text view that draws a placeholder while it is empty (the feedback
// screen). The placeholder shows when a placeholder and a placeholder colour
// are set and the text is empty; typing (its own did-change notification),
// setText and a new placeholder re-evaluate that (a new colour alone does
// not), and the view redraws when the answer changes. Main thread.
class RaskTextView : public ui::TextView {
public:
    // initWithFrame: and initWithCoder: (from an interface file) alike:
    // observes its own did-change notification, takes the default
    // placeholder colour and draws no placeholder yet. The platform builds
    // interface files in code, so the frame stands for the coder.
    static std::shared_ptr<RaskTextView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<RaskTextView> initWithCoder(const ui::Rect& frame) { return initWithFrame(frame); }
    static std::shared_ptr<RaskTextView> create(const ui::Rect& frame = {}) { return initWithFrame(frame); }
    std::string className() const override { return "RaskTextView"; }

    void setText(std::string text) override;
    const std::string& placeholder() const { return placeholder_; }
    // Only a different text changes anything.
    void setPlaceholder(std::string placeholder);
    const std::optional<ui::Color>& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(std::optional<ui::Color> color);
    bool shouldDrawPlaceholder() const { return shouldDrawPlaceholder_; }

    // Where the placeholder is drawn: the bounds less 8 points on each side.
    ui::Rect placeholderRect() const;
    // After the text view's own drawing (the renderer's), the placeholder in
    // its colour and the view's font.
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

    static ui::Color defaultPlaceholderColor() { return ui::Color::colorWithWhite(0.702, 1); }

protected:
    using ui::TextView::TextView;
    void didCreate() override;

private:
    void updateShouldDrawPlaceholder();
    void textChanged(const fnd::Notification& notification);

    std::string placeholder_;
    std::optional<ui::Color> placeholderColor_;
    bool shouldDrawPlaceholder_ = false;
};
