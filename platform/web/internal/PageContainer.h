#pragma once

// The document container litehtml lays pages out and paints them through:
// fonts and text through pango with the renderer's pinned fonts, shapes and
// pictures through ui::Canvas (cairo), line breaks from ICU. Private to
// platform/web: only PageLayout.cpp and this file's source include it.

#include <litehtml/litehtml.h>
// After litehtml.h, which defines what these use.
#include <litehtml/el_text.h>
#include <litehtml/html_tag.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/image/Image.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;

namespace web::detail {

// What the container asks of the page that owns it.
struct ContainerHost {
    // A picture's address resolved against the page (empty: none).
    std::function<std::string(const std::string& src, const std::string& baseurl)> resolve;
    // Asks for the picture at an address (once per address).
    std::function<void(const std::string& url)> requestPicture;
    // The picture at an address, when it has arrived.
    std::function<ui::ImagePtr(const std::string& url)> picture;
    // The text of a style sheet at an address already fetched (empty when
    // it was not fetched or was refused).
    std::function<std::string(const std::string& url)> styleSheet;
};

class FieldText;

// An <input> of a page: litehtml draws no form controls, so the control is a
// box (the user style sheet gives it its border, padding and background)
// holding one text: its value (bullets for a password), its placeholder
// (lighter) or a button's label. A text field's value changes as a person
// types; the caret is drawn after its text while it is focused.
class FormControl : public litehtml::html_tag {
public:
    // Made whole before its text is added: a child takes its parent
    // through shared_from_this.
    static std::shared_ptr<FormControl> create(const std::shared_ptr<litehtml::document>& doc,
                                               const litehtml::string_map& attributes);
    explicit FormControl(const std::shared_ptr<litehtml::document>& doc);

    // The type in lower case ("text" when it names none).
    const std::string& type() const { return type_; }
    // A field a person types into: text, tel, password, email, number,
    // search or url.
    bool isTextField() const;
    const std::string& value() const { return value_; }
    // The value shown from now on; the page is to be laid out again.
    void setValue(std::string value);
    // What the box shows: the value, bullets for a password, the
    // placeholder or a button's label.
    std::string shownText() const;
    bool isFocused() const { return focused_; }
    void setFocused(bool focused) { focused_ = focused; }

private:
    std::string textToDraw() const;
    bool showsPlaceholder() const;

    std::string type_, value_, placeholder_;
    std::shared_ptr<FieldText> text_;
    bool focused_ = false;
};

class PageContainer : public litehtml::document_container {
public:
    // Where its fonts come from: this thread's pinned font map (a page laid
    // out and drawn on one thread), or a map of its own, so the page may be
    // laid out on a worker and drawn on the main loop without sharing pango
    // objects between threads.
    enum class Fonts { ThisThread, OwnMap };
    PageContainer(ContainerHost host, Fonts fonts);
    ~PageContainer();
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;

    // What the container asks of its page from now on (a page laid out on
    // a worker is drawn with the pictures that layout had).
    void setHost(ContainerHost host) { host_ = std::move(host); }
    // The width pages are laid out at (the view's), in points.
    void setViewport(int width, int height) { viewportWidth_ = width, viewportHeight_ = height; }
    // The canvas the next draw paints into (null outside a draw).
    void setCanvas(ui::Canvas* canvas) { canvas_ = canvas; }

    // The largest font size a page gets, in points.
    static constexpr int kMaxFontSize = 160;
    static constexpr int kDefaultFontSize = 16;

    // --- litehtml::document_container ------------------------------------------
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override { return pt; }
    int get_default_font_size() const override { return kDefaultFontSize; }
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    // Words at the places ICU's line breaking allows a break (between any
    // two Chinese characters, after spaces and hyphens), so Chinese
    // paragraphs wrap at the view's width as a browser wraps them.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

    // The base address style sheets and pictures resolve against.
    const std::string& baseURL() const { return baseURL_; }

    // Draws a text in a font (also used by the form controls).
    void drawString(const std::string& text, litehtml::uint_ptr font, litehtml::web_color color, double x,
                    double y);
    // The caret of a focused text field: a thin bar of the line's height.
    void drawCaret(double x, double y, double height);

private:
    struct Font;
    // The pango layout of a text in a font, kept between measuring and
    // drawing (and from frame to frame).
    PangoLayout* layoutFor(Font& font, const std::string& text);
    void fillRoundedRect(const ui::Rect& rect, const litehtml::border_radiuses& radii);
    void addRoundedRect(const ui::Rect& rect, const litehtml::border_radiuses& radii);
    void drawBackgroundPicture(const litehtml::background_paint& bg, const ui::Image& image);

    ContainerHost host_;
    PangoContext* pango_ = nullptr;
    std::string baseURL_;
    int viewportWidth_ = 320;
    int viewportHeight_ = 480;
    ui::Canvas* canvas_ = nullptr;
    int clipDepth_ = 0;
};

}  // namespace web::detail
