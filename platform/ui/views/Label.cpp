/*
 * Measures, places and draws a label's text. Every measurement goes through layoutIn(), which
 * handles plain and attributed text; textLayout() then moves the lines to their place in the
 * bounds, and drawing uses those positions. Nothing is cached, so each call works from the current
 * properties, and setters only have to mark the view for display.
 */
#include "platform/ui/views/Label.h"

#include <algorithm>
#include <sstream>

#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"

namespace ui {

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    // Before iOS 7 labels came with a white background; from 7 on, none.
    if (DeviceProfile::current().systemVersionFloat() < 7.0) {
        View::setBackgroundColor(Color::whiteColor());
    }
}

std::shared_ptr<Label> Label::create(const Rect& frame) { return adopt(new Label(frame)); }

// Setting what a label already shows changes nothing on screen (labels a
// timer refreshes with the same text cost no frame).
void Label::setText(std::string text) {
    // The same string still counts as a change while attributed text is set, because its
    // attributes have to go.
    if (text == text_ && !attributed_) return;
    text_ = std::move(text);
    attributed_.reset();
    setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    // The string is copied out before the move below empties the argument.
    text_ = text ? text->string() : std::string();
    attributed_ = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& c) {
    if (c == textColor_) return;
    textColor_ = c;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int n) {
    // Negative counts become 0.
    numberOfLines_ = std::max(0, n);
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode m) {
    lineBreakMode_ = m;
    setNeedsDisplay();
}

Font Label::effectiveFont() const {
    // Shrinking is for one-line labels only; otherwise the font is used as set.
    if (!adjustsFontSize_ || numberOfLines_ != 1) {
        return font_;
    }
    // A scale factor wins over the fixed minimum: a 20 point font with factor 0.5 may shrink to 10
    // points, whatever minimumFontSize_ says.
    double minimum = minimumScaleFactor_ > 0 ? font_.pointSize() * minimumScaleFactor_ : minimumFontSize_;
    return font_.fontWithSize(TextMetrics::fittingFontSize(text_, font_, bounds().size.width, minimum));
}

Color Label::effectiveTextColor() const {
    if (highlighted_ && highlightedTextColor_) return *highlightedTextColor_;
    // Dims relative to the colour's own alpha, so 0.5 becomes 0.22. A highlighted colour, when
    // set, is returned above without dimming.
    if (!enabled_) return textColor_.colorWithAlphaComponent(textColor_.alpha() * 0.44);
    return textColor_;
}

TextLayout Label::layoutIn(Size box, const Font& font, int lines) const {
    if (attributed_) {
        const AttributedString& a = *attributed_;
        // One line height serves the whole text: that of the tallest font among the runs, and at
        // least that of the label's font.
        double lineHeight = font.lineHeight();
        for (const auto& run : a.runs()) {
            if (run.attributes.font) lineHeight = std::max(lineHeight, run.attributes.font->lineHeight());
        }
        // The lambda returns a reference, so the font must live outside it. Each call overwrites
        // the last, and a returned font holds only until the next call.
        Font scratch;
        FontAt fontAt = [&](std::size_t offset) -> const Font& {
            auto attrs = a.attributesAtByte(offset);
            scratch = attrs.font ? *attrs.font : font;
            return scratch;
        };
        return TextMetrics::layout(text_, fontAt, lineHeight, box, lineBreakMode_, lines);
    }
    return TextMetrics::layout(text_, font, box, lineBreakMode_, lines);
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) {
        return Size();
    }
    // A one-line label, or a width of 0 or less, is measured without a width limit.
    double width = numberOfLines_ == 1 || size.width <= 0 ? kFloatMax : size.width;
    // For labels of several lines the preferred width replaces the caller's width, even when the
    // caller's is smaller.
    if (numberOfLines_ != 1 && preferredMaxLayoutWidth_ > 0) width = preferredMaxLayoutWidth_;
    int lines = numberOfLines_ == 1 ? 0 : numberOfLines_;
    // One line measures unwrapped; "\n" in a one-line label reads as a space.
    return layoutIn(Size(width, kFloatMax), font_, numberOfLines_ == 1 ? 1 : lines).size;
}

TextLayout Label::textLayout() const {
    Rect b = bounds();
    Font font = effectiveFont();
    TextLayout layout = layoutIn(b.size, font, numberOfLines_);
    // A 20 point high text in 40 point high bounds starts 10 points down. Text taller than the
    // bounds makes this offset negative and overflows equally at top and bottom.
    double top = b.origin.y + (b.size.height - layout.size.height) / 2;
    for (TextLine& line : layout.lines) {
        double x = b.origin.x;
        if (alignment_ == TextAlignment::Center) x += (b.size.width - line.width) / 2;
        if (alignment_ == TextAlignment::Right) x += b.size.width - line.width;
        // The layout's own vertical offset is kept, so the lines stay stacked as measured.
        line.origin = Point(x, top + line.origin.y);
    }
    return layout;
}

// The result sits at the rectangle's origin, with neither centring nor alignment applied. The font
// is still fitted to the label's own width, not to the one passed in.
Rect Label::textRectForBounds(const Rect& b, int lines) const {
    TextLayout layout = layoutIn(b.size, effectiveFont(), lines);
    return Rect(b.origin.x, b.origin.y, layout.size.width, layout.size.height);
}

void Label::drawRect(Canvas& canvas, const Rect& rect) { drawTextInRect(canvas, rect); }

void Label::drawTextInRect(Canvas& canvas, const Rect&) {
    Font font = effectiveFont();
    TextLayout layout = textLayout();
    for (const TextLine& line : layout.lines) {
        // The shadow goes first so that the text covers it.
        if (shadowColor_) {
            canvas.drawTextLine(line.text, line.origin + Point(shadowOffset_.width, shadowOffset_.height), font,
                                *shadowColor_);
        }
        canvas.drawTextLine(line.text, line.origin, font, effectiveTextColor());
    }
}

std::string Label::describeContent() const {
    std::ostringstream out;
    // Reports the colour as set, not the one effectiveTextColor() would draw with.
    out << "text=\"" << text_ << "\" font=" << font_.description() << " color=" << textColor_.hex();
    if (numberOfLines_ != 1) out << " lines=" << numberOfLines_;
    if (alignment_ != TextAlignment::Left) out << " align=" << static_cast<int>(alignment_);
    return out.str();
}

}  // namespace ui
