#pragma once

#include <optional>
#include <string>

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/View.h"

namespace ui {

// A read-only text (UILabel). Measuring and laying out go through
// TextMetrics; the text is centred vertically in the bounds and aligned
// horizontally by textAlignment. Labels take no touches by default.
class Label : public View {
public:
    static std::shared_ptr<Label> create(const Rect& frame = {});
    std::string className() const override { return "UILabel"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Attributed text replaces the plain text (its string becomes text()).
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c);
    const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> c) { highlightedTextColor_ = std::move(c); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode m);
    const std::optional<Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c) { shadowColor_ = std::move(c); setNeedsDisplay(); }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; setNeedsDisplay(); }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjustsFontSize_ = a; setNeedsDisplay(); }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double s) { minimumFontSize_ = s; setNeedsDisplay(); }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double f) { minimumScaleFactor_ = f; setNeedsDisplay(); }
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double w) { preferredMaxLayoutWidth_ = w; }

    // The font actually used: shrunk to fit the width when
    // adjustsFontSizeToFitWidth (one line), never below the minimum.
    Font effectiveFont() const;
    // The colour the text shows in now (highlighted, disabled).
    Color effectiveTextColor() const;
    // Lines as drawn, positioned in the bounds.
    TextLayout textLayout() const;
    // textRectForBounds:limitedToNumberOfLines:.
    Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;

    Size sizeThatFits(Size size) const override;
    bool drawsContent() const override { return true; }
    void drawRect(Canvas& canvas, const Rect& rect) override;
    // drawTextInRect: — the override point for labels that draw differently.
    virtual void drawTextInRect(Canvas& canvas, const Rect& rect);
    std::string describeContent() const override;

protected:
    explicit Label(const Rect& frame);

private:
    TextLayout layoutIn(Size box, const Font& font, int lines) const;

    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFontOfSize(Font::kDefaultLabelSize);
    Color textColor_ = Color::blackColor();
    std::optional<Color> highlightedTextColor_;
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    int numberOfLines_ = 1;
    bool highlighted_ = false;
    bool enabled_ = true;
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
    double minimumScaleFactor_ = 0;
    double preferredMaxLayoutWidth_ = 0;
};

}  // namespace ui
