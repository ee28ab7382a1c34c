#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/text/AttributedString.h"

class QVModuleMedia;

// Turns a parsed-detail reply into one attributed string: a line break, the
// title (22 points, centred, 10 points before), the line "来源：…\t日期：…"
// (14 points, centred), a dotted separator line, then the body's paragraphs
// (split at "</p>"; 18 points, indented 50 on the first line and 14 after,
// lines ending at 306). A paragraph that is exactly the "ref" of a picture
// or video becomes one space with a run delegate of the media's size, and
// the media's location is that character's index. One parser serves one
// reply; it owns the media it reads.
class QVNewsParser {
public:
    static constexpr double kTitleSize = 22;
    static constexpr double kSourceSize = 14;
    static constexpr double kBodySize = 18;

    QVNewsParser();

    // The text's look: font name, colour, stroke colour and stroke width.
    const std::string& font() const { return font_; }
    const ui::Color& color() const { return color_; }
    const ui::Color& strokeColor() const { return strokeColor_; }
    float strokeWidth() const { return strokeWidth_; }

    ui::AttributedString attrStringFromMarkup(const base::Value& reply);
    const std::vector<std::shared_ptr<QVModuleMedia>>& medias() const { return medias_; }

private:
    void readMedia(const base::Value& reply);
    std::shared_ptr<QVModuleMedia> mediaWithRef(const std::string& ref) const;
    ui::TextAttributes textAttributes(double size, const ui::ParagraphStyle& style) const;
    void appendBody(ui::AttributedString& out, const std::string& body) const;

    std::string font_ = "ArialMT";
    ui::Color color_ = ui::Color::blackColor();
    ui::Color strokeColor_ = ui::Color::whiteColor();
    float strokeWidth_ = 0;
    std::vector<std::shared_ptr<QVModuleMedia>> medias_;
};
