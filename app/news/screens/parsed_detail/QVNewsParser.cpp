/*
 * Builds the article's attributed string and, along the way, records where each picture or video
 * belongs in it. Media records are read from the reply first, then the heading is written, and the
 * body last, where a part that names a record becomes a placeholder character. The caller takes
 * the string from attrStringFromMarkup and the located records from medias(). Both must stay
 * together, because the locations are indices into that string.
 */
#include "app/news/screens/parsed_detail/QVNewsParser.h"

#include "app/network/NullSafe.h"
#include "app/news/models/QVModuleMedia.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"

namespace {

constexpr std::string_view kParsedParagraphEnd = "</p>";
constexpr std::string_view kParsedImagePrefix = "<!--IMG#";
constexpr std::string_view kParsedVideoPrefix = "<!--VIDEO#";
// Tabs and ideographic spaces under a dotted underline: the rule between the
// heading and the body.
constexpr std::string_view kParsedSeparator =
    "\n\t\t\u3000\u3000\t\t\u3000\u3000\u3000\t\t\t\t\t\t\n";
// The dot pattern with no line kind of its own.
constexpr int kParsedSeparatorUnderline = 0x100;

// An absent key counts as 0, so a record without sizes gets a zero-sized placeholder.
std::int64_t parsedIntegerOf(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    return value ? value->intValue() : 0;
}

// The markers are dropped and whatever follows the last one is always a part, even when empty:
// "a</p>b</p>" gives "a", "b" and "".
std::vector<std::string> splitAtParsedParagraphEnds(const std::string& body) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = body.find(kParsedParagraphEnd); at != std::string::npos; at = body.find(kParsedParagraphEnd, from)) {
        parts.push_back(body.substr(from, at - from));
        from = at + kParsedParagraphEnd.size();
    }
    parts.push_back(body.substr(from));
    return parts;
}

}  // namespace

QVNewsParser::QVNewsParser() = default;

// Appends pictures first, then videos, each in the order of the reply; elements that are not
// dictionaries are skipped. Videos take their size from "imgwidth" and "imgheight", the size of
// their cover picture, where pictures use "width" and "height".
void QVNewsParser::readMedia(const base::Value& reply) {
    for (const auto& element : arrayObjectForKey(reply, "img")) {
        const base::Dictionary* record = element.asDictionary();
        if (!record) continue;
        auto image = std::make_shared<QVModuleNewsImages>();
        image->ref = stringObjectForKey(*record, "ref");
        image->width = parsedIntegerOf(*record, "width");
        image->height = parsedIntegerOf(*record, "height");
        image->imgurl = stringObjectForKey(*record, "imgurl");
        medias_.push_back(std::move(image));
    }
    for (const auto& element : arrayObjectForKey(reply, "video")) {
        const base::Dictionary* record = element.asDictionary();
        if (!record) continue;
        auto video = std::make_shared<QVModuleNewsVideo>();
        video->ref = stringObjectForKey(*record, "ref");
        video->playurl_ios = stringObjectForKey(*record, "playurl_ios");
        video->width = parsedIntegerOf(*record, "imgwidth");
        video->height = parsedIntegerOf(*record, "imgheight");
        video->imgurl = stringObjectForKey(*record, "imgurl");
        medias_.push_back(std::move(video));
    }
}

std::shared_ptr<QVModuleMedia> QVNewsParser::mediaWithRef(const std::string& ref) const {
    // The whole text must be equal, and if two records share a ref the first one wins, so a
    // picture comes before a video.
    for (const auto& media : medias_) {
        if (media->ref == ref) return media;
    }
    return nullptr;
}

// Stroke width is left out here; appendBody adds it for the body text, so the heading lines carry
// only the stroke colour.
ui::TextAttributes QVNewsParser::textAttributes(double size, const ui::ParagraphStyle& style) const {
    ui::TextAttributes attributes;
    attributes.foregroundColor = color_;
    attributes.font = ui::Font::fontWithName(font_, size);
    attributes.strokeColor = strokeColor_;
    attributes.paragraphStyle = style;
    return attributes;
}

// A missing "title", "source" or "date" reads as empty text.
ui::AttributedString QVNewsParser::attrStringFromMarkup(const base::Value& reply) {
    // The records have to exist before the body is appended, because appendBody looks them up by
    // ref.
    readMedia(reply);
    ui::AttributedString out("\n");

    ui::ParagraphStyle heading;
    heading.alignment = ui::TextAlignment::Center;
    heading.paragraphSpacingBefore = 10;
    out.append(ui::AttributedString(stringObjectForKey(reply, "title"), textAttributes(kTitleSize, heading)));
    const std::string sourceLine = base::format("\n来源：%@\t日期：%@", stringObjectForKey(reply, "source"),
                                                stringObjectForKey(reply, "date"));
    out.append(ui::AttributedString(sourceLine, textAttributes(kSourceSize, heading)));

    ui::TextAttributes rule;
    rule.foregroundColor = ui::Color::lightGrayColor();
    rule.underlineStyle = kParsedSeparatorUnderline;
    ui::ParagraphStyle ruleStyle;
    ruleStyle.firstLineHeadIndent = 12;
    ruleStyle.paragraphSpacing = 20;
    rule.paragraphStyle = ruleStyle;
    out.append(ui::AttributedString(std::string(kParsedSeparator), rule));

    // A missing body gives no paragraphs; an empty one is one empty part.
    if (const base::Value* body = reply.find("body"); body && body->asString()) appendBody(out, *body->asString());
    return out;
}

// Although const, this changes the media records: their location is written through the shared
// pointers.
void QVNewsParser::appendBody(ui::AttributedString& out, const std::string& body) const {
    ui::ParagraphStyle paragraph;
    paragraph.headIndent = 14;
    paragraph.firstLineHeadIndent = 50;
    paragraph.lineSpacing = 8;
    paragraph.paragraphSpacing = 14;
    paragraph.tailIndent = 306;
    ui::TextAttributes text = textAttributes(kBodySize, paragraph);
    text.strokeWidth = strokeWidth_;

    for (const std::string& part : splitAtParsedParagraphEnds(body)) {
        // The prefix must open the part; a marker after a space or line break is treated as
        // ordinary text. A part with the prefix but no matching record leaves just its closing
        // line break, so the raw marker is not shown.
        if (base::text::hasPrefix(part, kParsedImagePrefix) || base::text::hasPrefix(part, kParsedVideoPrefix)) {
            if (auto media = mediaWithRef(part)) {
                // The length is read before the space is appended, which makes it the index of
                // that space: with 120 characters so far, the location is 120 and the length then
                // becomes 121.
                media->location = static_cast<std::int64_t>(out.length());
                ui::TextAttributes placeholder;
                // The run delegate gives the single space the record's width and height, so the
                // layout keeps a gap for the picture view that is later laid over it.
                placeholder.runDelegate = ui::RunDelegate{static_cast<double>(media->height), 0,
                                                          static_cast<double>(media->width), media};
                out.append(ui::AttributedString(" ", placeholder));
            }
        } else if (part.empty()) {
            out.append(ui::AttributedString("\n"));
        } else {
            out.append(ui::AttributedString(part, text));
        }
        // Every part ends with a line break, so an empty part yields two: "a</p></p>b" becomes
        // "a", one break, two more breaks, "b" and a final break.
        out.append(ui::AttributedString("\n"));
    }
}
