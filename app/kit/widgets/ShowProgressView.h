#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

// The flat result bar of votes: always 22 points high, an outline, an empty
// track and the filled share. Main thread.
class ShowProgressView : public ui::View {
public:
    static constexpr double kHeight = 22;

    static std::shared_ptr<ShowProgressView> create(const ui::Rect& frame = {});
    // init: initWithFrame with an empty frame.
    static std::shared_ptr<ShowProgressView> init() { return initWithFrame({}); }
    // initWithFrame: clear, light grey rings, no empty colour.
    static std::shared_ptr<ShowProgressView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ShowProgressView"; }

    // Frames and bounds keep their height at 22.
    void setFrame(const ui::Rect& frame) override;
    void setBounds(const ui::Rect& bounds) override;

    float progress() const { return progress_; }
    // Limited to 0 … 1; redraws.
    void setProgress(float progress);
    // The colours only store: the bar shows them at its next redraw.
    const ui::Color& innerColor() const { return innerColor_; }
    void setInnerColor(const ui::Color& c) { innerColor_ = c; }
    const ui::Color& outerColor() const { return outerColor_; }
    void setOuterColor(const ui::Color& c) { outerColor_ = c; }
    const ui::Color& emptyColor() const { return emptyColor_; }
    void setEmptyColor(const ui::Color& c) { emptyColor_ = c; }

    // The bounds inset by 1 (stroked 2 wide), the track 3 further in, and
    // the track's share.
    ui::Rect outlineRect() const;
    ui::Rect trackRect() const;
    ui::Rect filledRect() const;

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    using ui::View::View;
    void didCreate() override;

private:
    float progress_ = 0;
    ui::Color innerColor_ = ui::Color::lightGrayColor();
    ui::Color outerColor_ = ui::Color::lightGrayColor();
    ui::Color emptyColor_ = ui::Color::clearColor();
};
