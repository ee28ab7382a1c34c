/*
 * Supplies litehtml with what it asks of the platform: text measured and drawn through Pango,
 * backgrounds, borders, markers and pictures painted on a canvas, text split into words, and
 * elements for input tags. Addresses are resolved by host_, which is then asked for the picture or
 * style sheet. Fonts, widths, image sizes and words need no canvas, while the drawing callbacks do
 * nothing unless canvas_ is set. A font handle held by litehtml points to a Font, whose cached
 * Pango layouts serve both measuring and drawing, so a word is painted as it was measured. A
 * FormControl keeps an input's value and passes the text to show to its one FieldText child, which
 * draws through the container.
 */
#include "platform/web/internal/PageContainer.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/base/Text.h"
#include "platform/render/Fonts.h"
#include "platform/render/PinnedPango.h"
#include "platform/ui/app/Screen.h"

namespace web::detail {

namespace {

// The colour channels stay in 0..255, but alpha becomes a fraction: 51 gives 0.2.
ui::Color colourOf(const litehtml::web_color& c) {
    return ui::Color::rgb255(c.red, c.green, c.blue, c.alpha / 255.0);
}

ui::Rect rectOf(const litehtml::position& p) { return ui::Rect(p.x, p.y, p.width, p.height); }

// Testing single bytes works on UTF-8, since no byte of a multi-byte character equals one of
// these. A no-break space is not among them and so stays inside its word.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// ASCII words longer than this are split into pieces of kLongWordPiece.
constexpr std::size_t kLongWord = 64;
// A word of 70 letters becomes four pieces of 16 and one of 6; one of exactly 64 stays whole.
constexpr std::size_t kLongWordPiece = 16;

// True for an empty string. The cast matters where char is signed: bytes from 0x80 up would be
// negative and pass the test.
bool isASCII(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// --- form controls ---------------------------------------------------------------

namespace {

// The grey a placeholder is drawn in, lighter than a value, as browsers draw it.
const litehtml::web_color kPlaceholderColour(0xa0, 0xa0, 0xa0);
// The caret's colour and width.
const ui::Color kCaretColour = ui::Color::rgb255(0x1a, 0x73, 0xe8);
// Also counted in the room a focused text needs, so the caret itself is not pushed out of the
// field.
constexpr double kCaretWidth = 2;
// Shown for an empty control: no width, but a line's height, so an empty
// field is as tall as a filled one.
constexpr const char* kZeroWidthSpace = "\u200b";

// A missing attribute and an empty one give the same result, so callers need only test for an
// empty string.
std::string attributeIn(const litehtml::string_map& attributes, const char* name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
}

// Taking each byte as unsigned char keeps UTF-8 bytes from reaching tolower as negative values,
// for which it is undefined.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// The one text of a form control. Its text changes as a person types; it
// is drawn lighter as a placeholder, and, while its field is focused, with
// the caret after it and shifted left when it is wider than the box, so the
// end being typed stays in view.
class FieldText : public litehtml::el_text {
public:
    FieldText(const std::string& text, const std::shared_ptr<litehtml::document>& doc)
        : el_text(text.c_str(), doc) {}

    // Changes the text in place, so the element keeps its place in the tree. The transformed copy
    // belongs to the old text and is switched off before parse_styles, which makes a new one if a
    // text-transform rule applies and measures the new width with the parent's font.
    void show(const std::string& text, bool placeholder, bool measure) {
        m_text = text;
        m_use_transformed = false;
        placeholder_ = placeholder;
        if (measure) parse_styles(true);
    }
    // Sets the flag without measuring: create() calls it before the text has a parent to take a
    // font from.
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }

    // Font and colour come from the control, not from this text element, so a text whose control
    // or document is gone draws nothing.
    void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override {
        const auto control = std::dynamic_pointer_cast<FormControl>(parent());
        const auto document = get_document();
        if (!control || !document) return;
        litehtml::position pos = m_pos;
        pos.x += x;
        pos.y += y;
        const bool focused = control->isFocused();
        const int room = control->get_position().width;
        // With a text 150 wide and room for 120, 150 + 2 exceeds 120 and the text moves left by
        // 32: it then ends at 118 and the caret fills the last 2. A placeholder is not shifted,
        // since its caret stands at its start.
        if (focused && !placeholder_ && m_size.width + kCaretWidth > room) {
            pos.x -= static_cast<int>(m_size.width + kCaretWidth) - room;
        }
        // The caret lies beyond the text's own box, so a focused field is drawn even when that box
        // misses the clip.
        if (clip && !pos.does_intersect(clip) && !focused) return;
        // The colour is looked up with inheritance and falls back to the document's default when
        // no rule sets one.
        const litehtml::web_color colour =
            placeholder_ ? kPlaceholderColour : control->get_color("color", true, document->get_def_color());
        document->container()->draw_text(hdc, m_use_transformed ? m_transformed_text.c_str() : m_text.c_str(),
                                         control->get_font(), colour, pos);
        if (!focused) return;
        // The caret is not part of litehtml's container interface, hence the cast; another kind of
        // container would draw the text without it. The minimum height of 1 keeps the caret
        // visible for a text measured as having no height.
        if (auto* container = dynamic_cast<PageContainer*>(document->container())) {
            container->drawCaret(placeholder_ ? pos.x : pos.x + m_size.width, pos.y, std::max(m_size.height, 1));
        }
    }

private:
    bool placeholder_ = false;
};

// Style rules written for "input" match on this name.
FormControl::FormControl(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc) { set_tagName("input"); }

// Type, value and placeholder must be set before the FieldText is made, because textToDraw() reads
// all three. The type is lowered once here, so "PASSWORD" in the markup meets the lower-case
// comparisons elsewhere.
std::shared_ptr<FormControl> FormControl::create(const std::shared_ptr<litehtml::document>& doc,
                                                 const litehtml::string_map& attributes) {
    auto control = std::make_shared<FormControl>(doc);
    control->type_ = lowerCase(attributeIn(attributes, "type"));
    if (control->type_.empty()) control->type_ = "text";
    control->value_ = attributeIn(attributes, "value");
    control->placeholder_ = attributeIn(attributes, "placeholder");
    control->text_ = std::make_shared<FieldText>(control->textToDraw(), doc);
    control->text_->setPlaceholder(control->showsPlaceholder());
    control->appendChild(control->text_);
    return control;
}

// Types outside the list, such as "submit", "checkbox" or "date", count as not typed into and so
// never show a placeholder.
bool FormControl::isTextField() const {
    static constexpr std::string_view kTyped[] = {"text", "tel", "password", "email", "number", "search", "url"};
    return std::find(std::begin(kTyped), std::end(kTyped), type_) != std::end(kTyped);
}

// A value of spaces alone is still a value and hides the placeholder.
bool FormControl::showsPlaceholder() const { return value_.empty() && !placeholder_.empty() && isTextField(); }

std::string FormControl::shownText() const {
    const std::string text = textToDraw();
    return text == kZeroWidthSpace ? std::string() : text;
}

// The order of the tests matters. A checkbox or radio button is caught before its value could be
// returned as text, and the placeholder comes before the password case, so an empty password field
// shows its hint in plain letters rather than as bullets.
std::string FormControl::textToDraw() const {
    if (type_ == "submit" && value_.empty()) return "提交";
    if (type_ == "checkbox" || type_ == "radio") return kZeroWidthSpace;
    if (showsPlaceholder()) return placeholder_;
    if (value_.empty()) return kZeroWidthSpace;
    if (type_ != "password") return value_;
    // One bullet for each character a person typed (a letter with its
    // marks, an emoji: one each).
    std::string bullets;
    // The index counts UTF-16 units and jumps to the end of each composed character. For "a"
    // followed by an emoji of two units it goes 0, 1, 3 and adds two bullets.
    for (std::size_t i = 0, n = base::text::utf16Length(value_); i < n;) {
        const std::size_t next = base::text::rangeOfComposedCharacterSequenceAtIndex(value_, i).end();
        // A range that does not move forward would otherwise keep the loop running forever.
        if (next <= i) break;
        i = next;
        bullets += "\u2022";
    }
    return bullets;
}

// The value is stored first because both textToDraw() and showsPlaceholder() read it. The text is
// measured again, but laying out the page around it is left to the caller.
void FormControl::setValue(std::string value) {
    value_ = std::move(value);
    text_->show(textToDraw(), showsPlaceholder(), true);
}

// What a litehtml font handle points to. Size and ascent are kept to place underlines and
// strike-through lines; the map owns one reference to each layout, keyed by its exact text.
struct PageContainer::Font {
    PangoFontDescription* description = nullptr;
    int size = 0;
    int ascent = 0;
    unsigned decoration = 0;
    std::unordered_map<std::string, PangoLayout*> layouts;

    ~Font() {
        for (auto& [text, layout] : layouts) g_object_unref(layout);
        pango_font_description_free(description);
    }
};

// A page holds few fonts but many words; past this many kept layouts a
// font's are dropped and made again as they are needed.
static constexpr std::size_t kKeptLayoutsPerFont = 4096;

// The font map is settled here, because the metrics and layouts below are all made from this one
// context.
PageContainer::PageContainer(ContainerHost host, Fonts fonts) : host_(std::move(host)) {
    pango_ = fonts == Fonts::OwnMap ? render::createPinnedPangoContextWithOwnFontMap()
                                    : render::createPinnedPangoContext();
    // Han characters shared between languages have regional shapes; the language makes Pango
    // prefer the Chinese ones.
    pango_context_set_language(pango_, pango_language_from_string("zh-cn"));
}

// Drops only the container's own reference. Layouts still cached in a Font hold theirs on the
// context, so a font deleted later can still release them.
PageContainer::~PageContainer() { g_object_unref(pango_); }

const litehtml::tchar_t* PageContainer::get_default_font_name() const { return render::kTextFamily; }

// The caller owns the returned handle until it gives it to delete_font. The metrics are filled in
// only when `fm` is given.
litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t*, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    // Every face a rule names is drawn in the app's one family (its
    // fallbacks come from the pinned font setup); weight and style are kept.
    auto font = std::make_unique<Font>();
    // A page can ask for a size of zero, below zero or far too large; the clamp comes before the
    // size is multiplied by PANGO_SCALE as an int.
    font->size = std::clamp(size, 1, kMaxFontSize);
    font->decoration = decoration;
    font->description = pango_font_description_new();
    pango_font_description_set_family(font->description, render::kTextFamily);
    // An absolute size is in device units rather than points, so a 16 px font is passed as 16 ×
    // 1024 = 16384 and does not depend on the resolution.
    pango_font_description_set_absolute_size(font->description, font->size * PANGO_SCALE);
    // CSS and Pango use the same weight scale (400 normal, 700 bold), so clamping is all the
    // conversion needed.
    pango_font_description_set_weight(font->description, static_cast<PangoWeight>(std::clamp(weight, 100, 900)));
    pango_font_description_set_style(font->description,
                                     italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    PangoFontMetrics* metrics = pango_context_get_metrics(pango_, font->description, nullptr);
    const int ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics));
    const int descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    font->ascent = ascent;
    if (fm) {
        fm->ascent = ascent;
        fm->descent = descent;
        // The sum of the two rounded parts, so ascent and descent fill the line exactly: 15 and 4
        // give 19.
        fm->height = ascent + descent;
        // An estimate of half the size, not a measured value; a size of 1 would give 0, so it is
        // kept at 1 or more.
        fm->x_height = std::max(1, font->size / 2);
        // Spaces are otherwise skipped when drawing. A decorated font needs them drawn, or its
        // underline would break between words.
        fm->draw_spaces = decoration != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font.release());
}

// Frees the description and every cached layout with the Font. A null handle does nothing.
void PageContainer::delete_font(litehtml::uint_ptr hFont) { delete reinterpret_cast<Font*>(hFont); }

// The result is borrowed from the cache: it must not be released by the caller, nor kept past a
// later call, which may empty the cache.
PangoLayout* PageContainer::layoutFor(Font& font, const std::string& text) {
    if (auto it = font.layouts.find(text); it != font.layouts.end()) return it->second;
    // The whole cache goes at once: with 4096 texts kept, the next new one empties it and starts
    // again. A text already kept never gets this far.
    if (font.layouts.size() >= kKeptLayoutsPerFont) {
        for (auto& [kept, layout] : font.layouts) g_object_unref(layout);
        font.layouts.clear();
    }
    PangoLayout* layout = pango_layout_new(pango_);
    pango_layout_set_font_description(layout, font.description);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    font.layouts.emplace(text, layout);
    return layout;
}

// Uses the logical extents rather than the ink, so spaces count towards the width. Pango units are
// divided as doubles and then rounded: 10752 / 1024 = 10.5 becomes 11. A missing font or text
// measures 0.
int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    if (!hFont || !text || !*text) return 0;
    PangoRectangle logical;
    pango_layout_get_extents(layoutFor(*reinterpret_cast<Font*>(hFont), text), nullptr, &logical);
    return static_cast<int>(std::lround(logical.width / static_cast<double>(PANGO_SCALE)));
}

// (x, y) is the top left corner of the text, not its baseline. Saving and restoring the cairo
// state keeps the colour set here from reaching later canvas drawing.
void PageContainer::drawString(const std::string& text, litehtml::uint_ptr hFont, litehtml::web_color color,
                               double x, double y) {
    if (!canvas_ || !hFont || text.empty()) return;
    Font& font = *reinterpret_cast<Font*>(hFont);
    auto* cr = static_cast<cairo_t*>(canvas_->nativeHandle());
    PangoLayout* layout = layoutFor(font, text);
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    if (font.decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) {
        // Lines are a sixteenth of the font size thick but at least 1: size 16 gives 1, size 32
        // gives 2. The underline starts one thickness below the baseline, which lies `ascent`
        // under y, and the strike-through sits at 65% of the ascent. Both rectangles go into one
        // path, filled once in the text's colour.
        const double width = text_width(text.c_str(), hFont);
        const double thickness = std::max(1.0, font.size / 16.0);
        if (font.decoration & litehtml::font_decoration_underline) {
            cairo_rectangle(cr, x, y + font.ascent + thickness, width, thickness);
        }
        if (font.decoration & litehtml::font_decoration_linethrough) {
            cairo_rectangle(cr, x, y + font.ascent * 0.65, width, thickness);
        }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void PageContainer::drawCaret(double x, double y, double height) {
    if (!canvas_) return;
    canvas_->saveGState();
    canvas_->setFillColor(kCaretColour);
    canvas_->fillRect(ui::Rect(x, y, kCaretWidth, height));
    canvas_->restoreGState();
}

// The device handle is ignored because drawing goes to canvas_; a null text becomes an empty one,
// which drawString skips.
void PageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos) {
    drawString(text ? text : "", hFont, color, pos.x, pos.y);
}

void PageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
    if (!canvas_) return;
    const ui::Rect box = rectOf(marker.pos);
    if (!marker.image.empty()) {
        const std::string url = host_.resolve(marker.image, marker.baseurl ? marker.baseurl : "");
        if (auto picture = host_.picture(url)) canvas_->drawImage(*picture, box);
        // Returns even when the picture is not available, so no disc or circle is drawn in its
        // place.
        return;
    }
    canvas_->saveGState();
    canvas_->setFillColor(colourOf(marker.color));
    canvas_->setStrokeColor(colourOf(marker.color));
    switch (marker.marker_type) {
        case litehtml::list_style_type_circle:
            canvas_->setLineWidth(1);
            // A stroke is centred on its path, so a line of width 1 needs the ellipse inset by
            // half: in a box 8 wide the path is 7 wide and the stroke just reaches the edges.
            canvas_->strokeEllipseInRect(ui::Rect(box.origin.x + 0.5, box.origin.y + 0.5, box.size.width - 1,
                                                  box.size.height - 1));
            break;
        case litehtml::list_style_type_disc: canvas_->fillEllipseInRect(box); break;
        case litehtml::list_style_type_square: canvas_->fillRect(box); break;
        default: break;  // numbered markers are drawn as text by litehtml
    }
    canvas_->restoreGState();
}

// Only asks the host for the picture and waits for nothing; get_image_size and the drawing methods
// look it up again by the same resolved address.
void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    const std::string url = host_.resolve(src ? src : "", baseurl ? baseurl : "");
    if (!url.empty()) host_.requestPicture(url);
}

// Reports 0 × 0 while the host has no picture for the address, so a layout made before it arrives
// does not know its natural size.
void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
    sz.width = 0;
    sz.height = 0;
    const std::string url = host_.resolve(src ? src : "", baseurl ? baseurl : "");
    if (url.empty()) return;
    if (auto picture = host_.picture(url)) {
        sz.width = static_cast<int>(std::lround(picture->size().width));
        sz.height = static_cast<int>(std::lround(picture->size().height));
    }
}

// Adds to the current path without beginning or painting one, so callers can clip with it or
// combine two. It needs canvas_ to be set. Corners are circular and use only the horizontal radii.
void PageContainer::addRoundedRect(const ui::Rect& r, const litehtml::border_radiuses& radii) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // No radius may exceed half the shorter side, or neighbouring corners would overlap: a radius
    // of 50 in a 100 × 20 box becomes 10.
    const auto clampRadius = [&](int v) { return std::clamp(static_cast<double>(v), 0.0, std::min(w, h) / 2); };
    const double tl = clampRadius(radii.top_left_x), tr = clampRadius(radii.top_right_x);
    const double br = clampRadius(radii.bottom_right_x), bl = clampRadius(radii.bottom_left_x);
    if (tl + tr + br + bl == 0) {
        canvas_->addRect(r);
        return;
    }
    canvas_->moveToPoint(x + tl, y);
    canvas_->addLineToPoint(x + w - tr, y);
    // As y grows downwards, -π/2 points up, 0 right and π/2 down. Each arc therefore begins where
    // the line before it ended and finishes where the next one starts.
    if (tr > 0) canvas_->addArc(x + w - tr, y + tr, tr, -M_PI / 2, 0, 0);
    canvas_->addLineToPoint(x + w, y + h - br);
    if (br > 0) canvas_->addArc(x + w - br, y + h - br, br, 0, M_PI / 2, 0);
    canvas_->addLineToPoint(x + bl, y + h);
    if (bl > 0) canvas_->addArc(x + bl, y + h - bl, bl, M_PI / 2, M_PI, 0);
    canvas_->addLineToPoint(x, y + tl);
    if (tl > 0) canvas_->addArc(x + tl, y + tl, tl, M_PI, 3 * M_PI / 2, 0);
    canvas_->closePath();
}

// Needs canvas_ to be set. Beginning a new path keeps earlier, unpainted shapes out of the fill.
void PageContainer::fillRoundedRect(const ui::Rect& rect, const litehtml::border_radiuses& radii) {
    canvas_->beginPath();
    addRoundedRect(rect, radii);
    canvas_->fillPath();
}

// The two clips intersect: the rounded border box cuts the corners and the clip box limits the
// painted area. The colour goes down first, so it shows through a transparent picture and stands
// alone while the picture is not available.
void PageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
    if (!canvas_ || bg.clip_box.width <= 0 || bg.clip_box.height <= 0) return;
    canvas_->saveGState();
    canvas_->beginPath();
    addRoundedRect(rectOf(bg.border_box), bg.border_radius);
    canvas_->clip();
    canvas_->clipToRect(rectOf(bg.clip_box));
    if (bg.color.alpha > 0) {
        canvas_->setFillColor(colourOf(bg.color));
        canvas_->fillRect(rectOf(bg.clip_box));
    }
    if (!bg.image.empty()) {
        const std::string url = host_.resolve(bg.image, bg.baseurl);
        if (auto picture = url.empty() ? nullptr : host_.picture(url)) drawBackgroundPicture(bg, *picture);
    }
    canvas_->restoreGState();
}

// The picture at its place in its box, repeated as the rule says, tiles
// only where the clip box reaches (a page cannot ask for more tiles than
// its box shows).
void PageContainer::drawBackgroundPicture(const litehtml::background_paint& bg, const ui::Image& image) {
    // A size of 0 in the rule means the picture's natural size. Tiles under one unit are refused
    // below, as the loops advance by w and h.
    const double w = bg.image_size.width > 0 ? bg.image_size.width : image.size().width;
    const double h = bg.image_size.height > 0 ? bg.image_size.height : image.size().height;
    if (w < 1 || h < 1) return;
    const ui::Rect clip = rectOf(bg.clip_box);
    const double x0 = bg.position_x, y0 = bg.position_y;
    const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                         bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                         bg.repeat == litehtml::background_repeat_repeat_y;
    // Steps back by whole tiles to the last tile edge at or before the clip. With x0 = 50, a clip
    // from 15 and tiles 20 wide, ceil(35 / 20) = 2 gives 50 - 40 = 10. When x0 lies left of the
    // clip the count is negative and the start moves right instead: 0 with a clip from 45 gives
    // 40.
    const double firstX = repeatX ? x0 - std::ceil((x0 - clip.minX()) / w) * w : x0;
    const double firstY = repeatY ? y0 - std::ceil((y0 - clip.minY()) / h) * h : y0;
    // Without repetition the limit is x0 + 1; as w is at least 1, the loop runs exactly once.
    const double lastX = repeatX ? clip.maxX() : x0 + 1;
    const double lastY = repeatY ? clip.maxY() : y0 + 1;
    // The limit covers both loops together: tiles of 1 × 1 over a 100 × 100 box stop after 4096
    // instead of 10000.
    constexpr int kMaxTiles = 4096;
    int tiles = 0;
    for (double y = firstY; y < lastY && tiles < kMaxTiles; y += h) {
        for (double x = firstX; x < lastX && tiles < kMaxTiles; x += w, ++tiles) {
            canvas_->drawImage(image, ui::Rect(x, y, w, h));
        }
    }
}

void PageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool) {
    if (!canvas_) return;
    const auto shows = [](const litehtml::border& b) {
        return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden &&
               b.color.alpha > 0;
    };
    const ui::Rect box = rectOf(draw_pos);
    const auto& r = borders.radius;
    const bool rounded = r.top_left_x || r.top_right_x || r.bottom_right_x || r.bottom_left_x;
    // The ring below has one width and one colour, so it is used only when all four sides show and
    // are equally wide. Rounded boxes with uneven sides get straight strips instead.
    const bool even = borders.left.width == borders.top.width && borders.top.width == borders.right.width &&
                      borders.right.width == borders.bottom.width && shows(borders.top) && shows(borders.left) &&
                      shows(borders.right) && shows(borders.bottom);
    canvas_->saveGState();
    if (rounded && even) {
        // A rounded frame of one width: the ring between the outer and
        // inner rounded rectangles, in the top border's colour.
        const double bw = borders.top.width;
        litehtml::border_radiuses inner = r;
        // The inner radius is the outer one less the border's width, which keeps the ring equally
        // thick around a corner: 8 with a border of 2 gives 6. A radius smaller than the border
        // leaves a square inner corner.
        inner.top_left_x = std::max(0, r.top_left_x - borders.top.width);
        inner.top_right_x = std::max(0, r.top_right_x - borders.top.width);
        inner.bottom_right_x = std::max(0, r.bottom_right_x - borders.top.width);
        inner.bottom_left_x = std::max(0, r.bottom_left_x - borders.top.width);
        canvas_->setFillColor(colourOf(borders.top.color));
        canvas_->beginPath();
        addRoundedRect(box, r);
        addRoundedRect(ui::Rect(box.origin.x + bw, box.origin.y + bw, box.size.width - 2 * bw,
                                box.size.height - 2 * bw),
                       inner);
        // Even-odd filling leaves out the area inside both rectangles; only the ring between them
        // is painted.
        canvas_->fillPath(ui::FillRule::EvenOdd);
        canvas_->restoreGState();
        return;
    }
    const auto side = [&](const litehtml::border& b, const ui::Rect& rect) {
        if (!shows(b)) return;
        if (b.style == litehtml::border_style_dotted || b.style == litehtml::border_style_dashed) {
            // A dotted or dashed band: a line along its middle, in dots of
            // its width or dashes of three widths.
            const double w = b.width;
            // The longer dimension of the strip tells whether the line runs across or down.
            const bool across = rect.size.width >= rect.size.height;
            // A state of its own for each side keeps the dash pattern and line width from carrying
            // over to the next.
            canvas_->saveGState();
            canvas_->setStrokeColor(colourOf(b.color));
            canvas_->setLineWidth(w);
            // With a width of 2, dots are 2 on and 2 off, dashes 6 on and 4 off.
            canvas_->setLineDash(0, {b.style == litehtml::border_style_dotted ? w : 3 * w,
                                     b.style == litehtml::border_style_dotted ? w : 2 * w});
            canvas_->beginPath();
            if (across) {
                canvas_->moveToPoint(rect.minX(), rect.midY());
                canvas_->addLineToPoint(rect.maxX(), rect.midY());
            } else {
                canvas_->moveToPoint(rect.midX(), rect.minY());
                canvas_->addLineToPoint(rect.midX(), rect.maxY());
            }
            canvas_->strokePath();
            canvas_->restoreGState();
            return;
        }
        canvas_->setFillColor(colourOf(b.color));
        canvas_->fillRect(rect);
    };
    // Each strip runs the full length of the box, so they overlap at the corners; left and right
    // are painted last and show there.
    side(borders.top, ui::Rect(box.minX(), box.minY(), box.size.width, borders.top.width));
    side(borders.bottom, ui::Rect(box.minX(), box.maxY() - borders.bottom.width, box.size.width, borders.bottom.width));
    side(borders.left, ui::Rect(box.minX(), box.minY(), borders.left.width, box.size.height));
    side(borders.right, ui::Rect(box.maxX() - borders.right.width, box.minY(), borders.right.width, box.size.height));
    canvas_->restoreGState();
}

// A relative base is resolved against the one before it; a null or empty one changes nothing.
void PageContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url && *base_url) baseURL_ = host_.resolve(base_url, baseURL_);
}

// Works byte by byte through the C library. Capitalizing touches only the first byte, which is
// enough because split_text has already broken the text into words.
void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (tt == litehtml::text_transform_uppercase) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_lowercase) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
}

// The sheet's own address becomes the new base, so relative addresses inside it resolve against
// the sheet and not the page. An address that cannot be resolved yields an empty sheet and leaves
// the base alone.
void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
    const std::string address = host_.resolve(url, baseurl.empty() ? baseURL_ : baseurl);
    text = address.empty() ? std::string() : host_.styleSheet(address);
    if (!address.empty()) baseurl = address;
}

// Saves a graphics state that the matching del_clip restores; clipDepth_ counts those still open.
// Clips nest, each narrowing the one outside it.
void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radii, bool, bool) {
    if (!canvas_) return;
    canvas_->saveGState();
    canvas_->beginPath();
    addRoundedRect(rectOf(pos), radii);
    canvas_->clip();
    ++clipDepth_;
}

// Without an open clip of its own, restoring would undo a state saved by someone else on the same
// canvas.
void PageContainer::del_clip() {
    if (!canvas_ || clipDepth_ == 0) return;
    canvas_->restoreGState();
    --clipDepth_;
}

void PageContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

// Returning null tells litehtml to build its usual element; only input tags, in either case, are
// replaced.
std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t* tag_name,
                                                                 const litehtml::string_map& attributes,
                                                                 const std::shared_ptr<litehtml::document>& doc) {
    if (!tag_name || litehtml::t_strcasecmp(tag_name, "input") != 0) return nullptr;
    // Hidden ones too (the user style sheet hides them): a form sends them.
    return FormControl::create(doc, attributes);
}

// Width and height follow the page's viewport, while the device values come from the screen, so
// the two kinds of media query can differ.
void PageContainer::get_media_features(litehtml::media_features& media) const {
    const ui::Screen& screen = ui::Screen::mainScreen();
    media.type = litehtml::media_type_screen;
    media.width = viewportWidth_;
    media.height = viewportHeight_;
    media.device_width = static_cast<int>(screen.bounds().size.width);
    media.device_height = static_cast<int>(screen.bounds().size.height);
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // 96 dots per inch at scale 1, so a screen of scale 2 answers 192.
    media.resolution = static_cast<int>(96 * screen.scale());
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "zh";
    culture = "zh-CN";
}

// Cuts text into the units litehtml may wrap between. The pointers handed to the callbacks last
// only for the call.
void PageContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
    // A break iterator holds the text and position it is working on, so each thread gets its own,
    // made on first use. If ICU cannot make one it stays null for that thread, and non-ASCII runs
    // are passed on whole.
    static thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale::getChinese(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    const std::string all(text ? text : "");
    std::size_t i = 0;
    while (i < all.size()) {
        if (isSpace(all[i])) {
            // Each whitespace character is reported separately, which keeps line breaks and
            // repeated spaces distinct for preformatted text.
            on_space(std::string(1, all[i]).c_str());
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < all.size() && !isSpace(all[end])) ++end;
        const std::string run = all.substr(i, end - i);
        i = end;
        if (isASCII(run) && run.size() > kLongWord) {
            // A word longer than a line could ever hold (a long address,
            // a hostile page's megabyte of letters) breaks anywhere, in
            // pieces that each cost little to measure.
            for (std::size_t at = 0; at < run.size(); at += kLongWordPiece) {
                on_word(run.substr(at, kLongWordPiece).c_str());
            }
            continue;
        }
        if (isASCII(run) || !breaker) {
            on_word(run.c_str());
            continue;
        }
        // The iterator gives positions in UTF-16 units and refers to this string while it runs, so
        // the string must outlive the loop below.
        const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(run);
        breaker->setText(unicode);
        std::int32_t start = breaker->first();
        // `start` trails `next`, so the pieces join without gaps. "你好，世界" gives "你", "好，", "世" and
        // "界": a line may end after any of them, but the comma cannot begin one.
        for (std::int32_t next = breaker->next(); next != icu::BreakIterator::DONE; start = next, next = breaker->next()) {
            std::string piece;
            unicode.tempSubStringBetween(start, next).toUTF8String(piece);
            if (!piece.empty()) on_word(piece.c_str());
        }
    }
}

}  // namespace web::detail
