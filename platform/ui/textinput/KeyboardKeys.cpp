/*
 * Builds the keyboard's keys as a list of titles, actions and frames, worked out afresh from the
 * bounds, the keyboard type and the return key type. Drawing, touch handling, title lookup and the
 * text description all walk this same list, so a key is hit exactly where it is drawn. A touch is
 * matched to a key's frame, and the key's action then goes to whichever TextInput is first
 * responder at that moment; the view itself holds no link to an input.
 */
#include "platform/ui/textinput/KeyboardKeys.h"

#include <algorithm>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/Path.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Event.h"

namespace ui {

namespace {

// The phone's keyboard: white keys with a darker lower edge on a light grey
// panel, the function keys a darker grey.
const Color kPanelColour = Color::grey255(206);
const Color kKeyColour = Color::whiteColor();
const Color kFunctionKeyColour = Color::grey255(172);
const Color kKeyEdgeColour = Color::grey255(136);
constexpr double kGap = 6;        // between keys and around the rows
constexpr double kCornerRadius = 5;

// The longest rows have ten characters, which is why letterKeys gives each row ten slots.
// characters() splits by byte, so the rows must stay ASCII.
const std::vector<std::string> kLetterRows = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};

std::vector<std::string> characters(const std::string& row) {
    std::vector<std::string> out;
    for (char c : row) out.emplace_back(1, c);
    return out;
}

// Keys of equal width side by side across `width`, centred, `slots` wide.
std::vector<Rect> rowOfKeys(std::size_t count, double slots, double width, double y, double height) {
    // A slot is one key plus one gap. With width 320 and 10 slots it is 31.4, so keys are 25.4
    // wide; a row of ten starts at x 6 and a row of nine at 21.7, centred with the same key size.
    const double slot = (width - kGap) / slots;
    const double used = slot * static_cast<double>(count);
    double x = (width - used) / 2 + kGap / 2;
    std::vector<Rect> out;
    for (std::size_t i = 0; i < count; ++i, x += slot) out.push_back({x, y, slot - kGap, height});
    return out;
}

}  // namespace

std::shared_ptr<KeyboardKeys> KeyboardKeys::create() {
    auto keys = adopt(new KeyboardKeys());
    keys->setBackgroundColor(kPanelColour);
    return keys;
}

void KeyboardKeys::setKeyboardType(KeyboardType type, ReturnKeyType returnKey) {
    type_ = type;
    returnKey_ = returnKey;
    // Redrawing is enough, since the frames are computed again on each call of keys().
    setNeedsDisplay();
}

std::string KeyboardKeys::returnKeyTitle(ReturnKeyType type) {
    switch (type) {
        case ReturnKeyType::Go: return "前往";
        case ReturnKeyType::Google:
        case ReturnKeyType::Yahoo:
        case ReturnKeyType::Search: return "搜索";
        case ReturnKeyType::Join: return "加入";
        case ReturnKeyType::Next: return "下一项";
        case ReturnKeyType::Route: return "路线";
        case ReturnKeyType::Send: return "发送";
        case ReturnKeyType::Done: return "完成";
        case ReturnKeyType::EmergencyCall: return "紧急呼叫";
        case ReturnKeyType::Default: break;
    }
    return "换行";
}

bool KeyboardKeys::isNumberPad() const {
    return type_ == KeyboardType::NumberPad || type_ == KeyboardType::PhonePad || type_ == KeyboardType::DecimalPad;
}

std::vector<KeyboardKeys::Key> KeyboardKeys::letterKeys() const {
    const double width = bounds().size.width;
    const double rows = static_cast<double>(kLetterRows.size()) + 1;
    // Five rows share the height left after the top gap, each holding a key and the gap below it.
    // At height 216 a row is 42 and a key 36, so the rows start at 6, 48, 90, 132 and 174.
    const double rowHeight = (bounds().size.height - kGap) / rows;
    const double keyHeight = rowHeight - kGap;
    std::vector<Key> keys;
    double y = kGap;
    for (const auto& row : kLetterRows) {
        const auto titles = characters(row);
        const auto frames = rowOfKeys(titles.size(), 10, width, y, keyHeight);
        for (std::size_t i = 0; i < titles.size(); ++i) keys.push_back({titles[i], titles[i], Action::Type, frames[i]});
        y += rowHeight;
    }
    // 删除 takes the room right of the last, shorter letter row.
    const Rect lastLetter = keys.back().frame;
    // y has already moved on to the bottom row, so the top comes from the last letter's frame,
    // copied before push_back can move the keys. At width 320 that letter ends at 266.9 and this
    // key runs from 272.9 to 317.
    const double deleteX = lastLetter.maxX() + kGap;
    keys.push_back({kDeleteTitle, "", Action::Delete, {deleteX, lastLetter.minY(), width - kGap / 2 - deleteX, keyHeight}});
    // The bottom row: the space bar, then the return key a quarter wide.
    const double returnWidth = std::floor(width / 4);
    const double spaceMax = width - kGap / 2 - returnWidth - kGap;
    keys.push_back({kSpaceTitle, " ", Action::Type, {kGap / 2, y, spaceMax - kGap / 2, keyHeight}});
    keys.push_back({returnKeyTitle(returnKey_), "", Action::Return, {spaceMax + kGap, y, returnWidth, keyHeight}});
    return keys;
}

std::vector<KeyboardKeys::Key> KeyboardKeys::numberPadKeys() const {
    const double width = bounds().size.width;
    const double rowHeight = (bounds().size.height - kGap) / 4;
    const double keyHeight = rowHeight - kGap;
    const std::vector<std::string> rows = {"123", "456", "789"};
    std::vector<Key> keys;
    double y = kGap;
    for (const auto& row : rows) {
        const auto titles = characters(row);
        const auto frames = rowOfKeys(titles.size(), 3, width, y, keyHeight);
        for (std::size_t i = 0; i < titles.size(); ++i) keys.push_back({titles[i], titles[i], Action::Type, frames[i]});
        y += rowHeight;
    }
    const auto frames = rowOfKeys(3, 3, width, y, keyHeight);
    // The bottom left slot stays empty for a plain NumberPad, while 0 and delete keep their
    // places. No pad has a return key.
    if (type_ == KeyboardType::DecimalPad) keys.push_back({".", ".", Action::Type, frames[0]});
    if (type_ == KeyboardType::PhonePad) keys.push_back({"+", "+", Action::Type, frames[0]});
    keys.push_back({"0", "0", Action::Type, frames[1]});
    keys.push_back({kDeleteTitle, "", Action::Delete, frames[2]});
    return keys;
}

std::vector<KeyboardKeys::Key> KeyboardKeys::keys() const { return isNumberPad() ? numberPadKeys() : letterKeys(); }

std::optional<Rect> KeyboardKeys::frameOfKey(std::string_view title) const {
    for (const auto& key : keys()) {
        if (key.title == title) return key.frame;
    }
    return std::nullopt;
}

void KeyboardKeys::press(const Key& key) {
    // TextInput isn't a Responder, so this casts across to the object's other base. It gives null
    // for no responder or one that takes no text, and the key then does nothing.
    auto* input = dynamic_cast<TextInput*>(Responder::currentFirstResponder().get());
    if (!input) return;
    switch (key.action) {
        case Action::Type: input->insertText(key.text); break;
        case Action::Delete: input->deleteBackward(); break;
        case Action::Return: input->pressReturn(); break;
    }
}

void KeyboardKeys::touchesEnded(const TouchSet& touches, const Event*) {
    if (touches.empty()) return;
    const Point at = touches.front()->locationInView(this);
    // Pressing a key can run delegate code that drops the last other reference to this view, so it
    // is kept alive until the handler returns.
    auto keep = sharedFromThis<KeyboardKeys>();
    for (const auto& key : keys()) {
        if (key.frame.contains(at)) {
            press(key);
            return;
        }
    }
}

void KeyboardKeys::drawRect(Canvas& canvas, const Rect&) {
    for (const auto& key : keys()) {
        const bool function = key.action != Action::Type || key.title == kSpaceTitle;
        // The lower edge: the key's shape one point lower, in a darker grey.
        canvas.setFillColor(kKeyEdgeColour);
        canvas.beginPath();
        canvas.addPath(Path::withRoundedRect(key.frame.offsetBy(0, 1), kCornerRadius));
        canvas.fillPath();
        // Only delete and return are darker; the space bar is white like the letters, though its
        // worded title takes the smaller font below.
        canvas.setFillColor(function && key.title != kSpaceTitle ? kFunctionKeyColour : kKeyColour);
        canvas.beginPath();
        canvas.addPath(Path::withRoundedRect(key.frame, kCornerRadius));
        canvas.fillPath();
        const Font font = Font::systemFontOfSize(key.action == Action::Type && key.title != kSpaceTitle ? 20 : 15);
        const double textHeight = TextMetrics::sizeWithFont(key.title, font).height;
        canvas.drawText(key.title,
                        {key.frame.minX(), key.frame.midY() - textHeight / 2, key.frame.size.width, textHeight}, font,
                        Color::blackColor(), LineBreakMode::Clip, TextAlignment::Center);
    }
}

std::string KeyboardKeys::describeContent() const {
    std::string out = "keys=";
    // One-byte titles are written bare and the rest in brackets, so a NumberPad gives
    // keys=1234567890[删除].
    for (const auto& key : keys()) out += key.action == Action::Type && key.title.size() == 1 ? key.title : "[" + key.title + "]";
    return out;
}

}  // namespace ui
