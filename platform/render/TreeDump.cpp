/*
 * Turns live view trees into plain text that tests can compare. The two dump entry points share
 * one recursive walk, which writes a view's line and then its subviews one level deeper. Each line
 * joins the class name, name and frame with the general look, then adds class-specific details
 * from a describer found in a registry shared by the whole process, or from the view itself when
 * none matches. Numbers in frames, looks and built-in details go through one formatter, so equal
 * layouts give equal text. Dumping the screen runs layout first; dumping a single view reads its
 * state as it stands.
 */
#include "platform/render/TreeDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/render/internal/ClassRegistry.h"
#include "platform/render/internal/StatusBarPainter.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace render {

namespace {

// Escapes in a single pass, so a backslash added for a quote is not escaped again. Turning
// newlines into \n keeps a multi-line text on the one line its view has in the dump: a"b comes out
// as "a\"b".
std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// Appends piece by piece: long chains of operator+ set off a false
// -Wrestrict warning in GCC 12 at -O2.
std::string rectText(const ui::Rect& r) {
    std::string out = "(";
    for (double v : {r.origin.x, r.origin.y, r.size.width, r.size.height}) {
        // Only the opening bracket is there before the first number, so a length above 1 means a
        // comma is due.
        if (out.size() > 1) out += ',';
        out += formatNumber(v);
    }
    out += ')';
    return out;
}

// A pattern colour is identified by its image's name, so the pattern has to be tested before
// falling back to the hex value.
std::string colorText(const ui::Color& c) {
    if (c.patternImage()) return "pattern(" + c.patternImage()->name() + ")";
    return c.hex();
}

// An image without pixels is marked "missing:" and keeps its name, so the dump tells it apart from
// no image at all ("none"). A 20 by 10 image at scale 2 named "icon" reads "icon 20x10@2x".
std::string imageText(const ui::Image& image) {
    std::string name = image.name().empty() ? "<unnamed>" : image.name();
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return "missing:" + name;
    return name + " " + formatNumber(image.size().width) + "x" + formatNumber(image.size().height) + "@" +
           formatNumber(image.scale()) + "x";
}

std::string imageText(const ui::ImagePtr& image) { return image ? imageText(*image) : "none"; }

const char* alignmentName(ui::TextAlignment a) {
    switch (a) {
        case ui::TextAlignment::Left: return "left";
        case ui::TextAlignment::Center: return "center";
        case ui::TextAlignment::Right: return "right";
        case ui::TextAlignment::Justified: return "justified";
        case ui::TextAlignment::Natural: return "natural";
    }
    // Reached only by a value outside the enumerators above. With no default case, compilers that
    // check switches can warn when an enumerator is added without a name.
    return "?";
}

const char* lineBreakName(ui::LineBreakMode m) {
    switch (m) {
        case ui::LineBreakMode::WordWrap: return "word";
        case ui::LineBreakMode::CharWrap: return "char";
        case ui::LineBreakMode::Clip: return "clip";
        case ui::LineBreakMode::TruncateHead: return "head";
        case ui::LineBreakMode::TruncateTail: return "tail";
        case ui::LineBreakMode::TruncateMiddle: return "middle";
    }
    return "?";
}

// The table is indexed by the enumerator's value, so its order must match the declaration of
// ui::ContentMode. A reordered enum would print wrong names without any error, while a value past
// the end, or a negative one that wraps to a huge index, gives "?".
const char* contentModeName(ui::ContentMode m) {
    static constexpr const char* kNames[] = {"scaleToFill", "aspectFit", "aspectFill", "redraw", "center",
                                             "top",         "bottom",    "left",       "right",  "topLeft",
                                             "topRight",    "bottomLeft", "bottomRight"};
    auto i = static_cast<std::size_t>(m);
    return i < std::size(kNames) ? kNames[i] : "?";
}

const char* buttonTypeName(ui::ButtonType t) {
    switch (t) {
        case ui::ButtonType::Custom: return "custom";
        case ui::ButtonType::System: return "system";
        case ui::ButtonType::DetailDisclosure: return "detailDisclosure";
        case ui::ButtonType::InfoLight: return "infoLight";
        case ui::ButtonType::InfoDark: return "infoDark";
        case ui::ButtonType::ContactAdd: return "contactAdd";
    }
    return "?";
}

// States combine with '+', always in the order tested here, so a highlighted and disabled control
// reads "highlighted+disabled". "normal" stands for none of them.
std::string stateText(const ui::Control& control) {
    std::string out;
    auto add = [&](const char* word) {
        if (!out.empty()) out += '+';
        out += word;
    };
    if (control.isHighlighted()) add("highlighted");
    if (control.isSelected()) add("selected");
    if (!control.isEnabled()) add("disabled");
    return out.empty() ? "normal" : out;
}

std::string describeWindow(const ui::Window& window) {
    std::string out = "level=" + formatNumber(window.windowLevel());
    if (window.isKeyWindow()) out += " key";
    return out;
}

std::string describeLabel(const ui::Label& label) {
    std::ostringstream out;
    out << "text=" << quotedText(label.text()) << " font=" << label.font().description()
        << " color=" << colorText(label.textColor());
    // From here on, properties are written only when they differ from the value tested, so a line
    // without "align=" means left alignment and one without "lines=" means a single line.
    if (label.textAlignment() != ui::TextAlignment::Left) out << " align=" << alignmentName(label.textAlignment());
    if (label.numberOfLines() != 1) out << " lines=" << label.numberOfLines();
    if (label.lineBreakMode() != ui::LineBreakMode::TruncateTail) out << " break=" << lineBreakName(label.lineBreakMode());
    if (label.attributedText()) out << " attributed";
    if (label.isHighlighted()) out << " highlighted";
    if (!label.isEnabled()) out << " disabled";
    // The font printed earlier is the one set on the label; this adds the point size in effect
    // when the two fonts differ.
    if (label.effectiveFont() != label.font()) out << " shrunk=" << formatNumber(label.effectiveFont().pointSize());
    // What the layout cut shows as the lines actually drawn.
    ui::TextLayout layout = label.textLayout();
    if (layout.truncated) {
        std::string shown;
        // Lines are joined with a newline, which quotedText then prints as \n, so the breaks stay
        // visible in the dump.
        for (const ui::TextLine& line : layout.lines) shown += (shown.empty() ? "" : "\n") + line.text;
        out << " shown=" << quotedText(shown);
    }
    return out.str();
}

std::string describeButton(const ui::Button& button) {
    std::ostringstream out;
    // A button with no title and one with an empty title both print title="".
    out << "type=" << buttonTypeName(button.buttonType()) << " state=" << stateText(button)
        << " title=" << quotedText(button.currentTitle().value_or("")) << " color=" << colorText(button.currentTitleColor());
    if (ui::ImagePtr image = button.currentImage()) out << " image=" << imageText(image);
    if (ui::ImagePtr background = button.currentBackgroundImage()) out << " background=" << imageText(background);
    return out.str();
}

std::string describeImageView(const ui::ImageView& view) {
    std::string out = "image=" + imageText(view.displayedImage());
    if (view.contentMode() != ui::ContentMode::ScaleToFill) out += std::string(" mode=") + contentModeName(view.contentMode());
    if (view.isHighlighted()) out += " highlighted";
    if (view.isAnimating()) out += " animating";
    return out;
}

std::string describeAlert(const ui::AlertView& alert) {
    std::ostringstream out;
    out << "title=" << quotedText(alert.title()) << " message=" << quotedText(alert.message()) << " buttons=[";
    for (std::size_t i = 0; i < alert.buttonTitles().size(); ++i) out << (i ? "," : "") << quotedText(alert.buttonTitles()[i]);
    out << "] cancel=" << alert.cancelButtonIndex();
    return out.str();
}

// Wraps a describer for a concrete class in the general signature. The static_cast does no
// checking, so it relies on the isA<T> test registered beside it having accepted the view first.
template <class T>
void addBuiltin(detail::ClassRegistry<Describer>& registry, std::string (*describe)(const T&)) {
    registry.addBuiltin(&detail::isA<T>, [describe](const ui::View& v) { return describe(static_cast<const T&>(v)); });
}

detail::ClassRegistry<Describer>& describers() {
    // Built on first use, so registration works even from another file's static initialiser. The
    // registry is never deleted and therefore stays usable during static destruction.
    static detail::ClassRegistry<Describer>* registry = [] {
        auto* r = new detail::ClassRegistry<Describer>();
        addBuiltin<ui::Window>(*r, &describeWindow);
        addBuiltin<ui::Button>(*r, &describeButton);
        addBuiltin<ui::Label>(*r, &describeLabel);
        addBuiltin<ui::ImageView>(*r, &describeImageView);
        addBuiltin<ui::AlertView>(*r, &describeAlert);
        return r;
    }();
    return *registry;
}

// Every piece starts with its own space, so the result can be appended straight after the frame
// and is empty for a view with nothing special to show.
std::string lookText(const ui::View& view) {
    const ui::Layer& layer = view.layer();
    std::ostringstream out;
    if (view.tag() != 0) out << " tag=" << view.tag();
    if (view.bounds().origin != ui::Point()) {
        out << " offset=(" << formatNumber(view.bounds().origin.x) << "," << formatNumber(view.bounds().origin.y) << ")";
    }
    if (view.isHidden()) out << " hidden";
    if (view.alpha() != 1) out << " alpha=" << formatNumber(view.alpha());
    // A fully transparent background is left out like an absent one, but a pattern is listed
    // whatever alpha its colour reports.
    if (view.backgroundColor() && (view.backgroundColor()->alpha() > 0 || view.backgroundColor()->patternImage())) {
        out << " bg=" << colorText(*view.backgroundColor());
    }
    if (view.clipsToBounds()) out << " clips";
    if (layer.cornerRadius() > 0) out << " radius=" << formatNumber(layer.cornerRadius());
    // Width and colour are run together: a 1-point border in #FF0000 reads "border=1#FF0000".
    if (layer.borderWidth() > 0) out << " border=" << formatNumber(layer.borderWidth()) << colorText(layer.borderColor());
    if (layer.contents()) out << " contents=" << imageText(layer.contents());
    if (layer.zPosition() != 0) out << " z=" << formatNumber(layer.zPosition());
    if (!view.transform().isIdentity()) {
        const ui::AffineTransform& t = view.transform();
        out << " transform=[" << formatNumber(t.a) << "," << formatNumber(t.b) << "," << formatNumber(t.c) << ","
            << formatNumber(t.d) << "," << formatNumber(t.tx) << "," << formatNumber(t.ty) << "]";
    }
    return out.str();
}

std::string lineFor(const ui::View& view) {
    std::string line = view.className();
    if (!view.name().empty()) line += " " + quotedText(view.name());
    line += " frame=";
    line += rectText(view.frame());
    line += lookText(view);
    // A registered describer replaces describeContent() rather than adding to it; the view's own
    // text is used only when no describer matches.
    const Describer* describer = describers().find(view);
    std::string own = describer ? (*describer)(view) : view.describeContent();
    if (!own.empty()) line += " " + own;
    return line;
}

void dumpInto(std::string& out, const ui::View& view, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += lineFor(view);
    out += '\n';
    // The vector is a local copy, so sorting it leaves the view's own subview order alone.
    std::vector<std::shared_ptr<ui::View>> children = view.subviews();
    // Ascending zPosition puts the front-most view last. The sort must be stable: siblings with
    // equal zPosition keep their subview order, without which their lines could swap.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a->layer().zPosition() < b->layer().zPosition(); });
    for (const auto& child : children) dumpInto(out, *child, depth + 1);
}

std::string statusBarLine() {
    const ui::DeviceProfile& profile = ui::DeviceProfile::current();
    bool light = ui::isLightStatusBarStyle(ui::Application::shared().statusBarStyle());
    return "StatusBar frame=" + rectText(ui::Rect(0, 0, profile.screenSize.width, profile.statusBarHeight)) +
           (light ? " style=light" : " style=default") + "\n";
}

}  // namespace

std::string formatNumber(double value) {
    // NaN fails both comparisons and so falls through to "nan".
    if (!std::isfinite(value)) return value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
    double rounded = std::round(value * 100) / 100;
    // Also catches negative zero, which compares equal to 0: -0.001 rounds to -0.0 and would
    // otherwise print as "-0".
    if (rounded == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    // With two decimals always printed, stripping zeros stops at the point at the latest and
    // cannot eat into the whole part: "10.50" becomes "10.5", and "100.00" becomes "100." and then
    // "100".
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string dumpView(const ui::View& view) {
    std::string out;
    dumpInto(out, view, 0);
    return out;
}

std::string dumpScreen() {
    // Must come before anything is read, or the dump would show frames from before the pending
    // layout.
    ui::View::layoutAllWindows();
    std::vector<std::shared_ptr<ui::Window>> windows = ui::Window::visibleWindowsFrontToBack();
    // Back to front matches the order used for subviews, where later lines are drawn over earlier
    // ones.
    std::reverse(windows.begin(), windows.end());
    bool statusBar = detail::statusBarVisible();
    std::string out;
    for (const auto& window : windows) {
        // The strip goes in just before the first window at or above the status bar level, and
        // clearing the flag keeps it to one line. With a window at level 0 and another at the
        // status bar level, the order is window, StatusBar, window.
        if (statusBar && window->windowLevel() >= ui::kWindowLevelStatusBar) {
            out += statusBarLine();
            statusBar = false;
        }
        dumpInto(out, *window, 0);
    }
    // No window reached the status bar level, so the strip lies in front of them all, or stands
    // alone when there are no windows.
    if (statusBar) out += statusBarLine();
    return out;
}

// Affects every later dump in the process, since the registry is shared and nothing here removes
// an entry.
void registerDescriberFor(std::function<bool(const ui::View&)> matches, Describer describer) {
    describers().add(std::move(matches), std::move(describer));
}

}  // namespace render
