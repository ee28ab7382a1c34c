/*
 * Draws a button from maps of values keyed by control state. Setters store or erase a value; all
 * but the background's then call updateContent(), which resolves the current state and pushes the
 * result into the label and image subviews. A state change arrives through stateDidChange() and
 * takes the same path. Layout later places both subviews from one content rectangle, while the
 * background image is looked up afresh at each draw.
 */
#include "platform/ui/views/Button.h"

#include <algorithm>
#include <sstream>

#include "platform/ui/canvas/Canvas.h"

namespace ui {

namespace {
std::uint32_t key(ControlState s) { return static_cast<std::uint32_t>(s); }
}  // namespace

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) {}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return adopt(new Button(type, Rect())); }

std::shared_ptr<Button> Button::create(const Rect& frame) { return adopt(new Button(ButtonType::Custom, frame)); }

void Button::didCreate() {
    Control::didCreate();
    // The image view is made before the label, so a non-null titleLabel_ tells updateContent()
    // that both exist.
    imageView_ = ImageView::create();
    titleLabel_ = Label::create();
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setFont(Font::systemFontOfSize(Font::kDefaultButtonSize));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    titleLabel_->setTextAlignment(TextAlignment::Left);
    if (type_ == ButtonType::Custom) {
        // Only the normal colour is set for a custom button, so its other states fall back to
        // white until given their own.
        titleColors_[key(ControlState::Normal)] = Color::whiteColor();
    } else {
        titleColors_[key(ControlState::Normal)] = Color::rgb255(0, 122, 255);
        titleColors_[key(ControlState::Highlighted)] = Color::rgb255(0, 122, 255, 0.2);
        titleColors_[key(ControlState::Disabled)] = Color::rgb255(0, 0, 0, 0.35);
    }
    addSubview(imageView_);
    addSubview(titleLabel_);
    updateContent();
}

template <class V>
std::optional<V> Button::lookup(const std::map<std::uint32_t, V>& values, ControlState state) {
    // Only the exact combination is tried before normal. Selected + highlighted is key 4 | 1 = 5;
    // if 5 has no entry, key 0 is used, not the entry for 4 or 1.
    auto it = values.find(key(state));
    if (it == values.end()) it = values.find(key(ControlState::Normal));
    if (it == values.end()) return std::nullopt;
    return it->second;
}

namespace {
template <class V>
void store(std::map<std::uint32_t, V>& values, std::optional<V> value, ControlState state) {
    if (value) {
        values[key(state)] = std::move(*value);
    } else {
        // Erasing, rather than storing an empty value, lets the state fall back to normal again.
        // Erasing the normal entry leaves nothing to fall back on.
        values.erase(key(state));
    }
}
}  // namespace

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    store(titles_, std::move(title), state);
    updateContent();
}
std::optional<std::string> Button::titleForState(ControlState state) const { return lookup(titles_, state); }

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
    store(titleColors_, std::move(color), state);
    updateContent();
}
std::optional<Color> Button::titleColorForState(ControlState state) const { return lookup(titleColors_, state); }

void Button::setTitleShadowColor(std::optional<Color> color, ControlState state) {
    store(shadowColors_, std::move(color), state);
    updateContent();
}
std::optional<Color> Button::titleShadowColorForState(ControlState state) const {
    return lookup(shadowColors_, state);
}

void Button::setImage(ImagePtr image, ControlState state) {
    // A null image becomes nullopt and so removes the entry; a stored null would be found by
    // lookup() and block the fallback to the normal image.
    store(images_, image ? std::optional<ImagePtr>(std::move(image)) : std::nullopt, state);
    updateContent();
}
ImagePtr Button::imageForState(ControlState state) const { return lookup(images_, state).value_or(nullptr); }

void Button::setBackgroundImage(ImagePtr image, ControlState state) {
    store(backgrounds_, image ? std::optional<ImagePtr>(std::move(image)) : std::nullopt, state);
    // The background is painted by drawRect() and has no subview, so a redraw is enough and
    // updateContent() is not needed.
    setNeedsDisplay();
}
ImagePtr Button::backgroundImageForState(ControlState state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state) {
    store(attributedTitles_, std::move(title), state);
    updateContent();
}
std::optional<AttributedString> Button::attributedTitleForState(ControlState state) const {
    return lookup(attributedTitles_, state);
}

// White is reached only when neither the current state nor the normal state has a colour, for
// example after the normal one was removed.
Color Button::currentTitleColor() const { return titleColorForState(state()).value_or(Color::whiteColor()); }

void Button::updateContent() {
    if (!titleLabel_) return;  // still being made
    ControlState s = state();
    // An attributed title beats a plain one even through the fallback: one set for normal is also
    // shown when highlighted, although a plain highlighted title exists.
    if (auto attributed = attributedTitleForState(s)) {
        titleLabel_->setAttributedText(attributed);
    } else {
        titleLabel_->setText(titleForState(s).value_or(""));
    }
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setShadowColor(titleShadowColorForState(s));
    imageView_->setImage(currentImage());
    setNeedsLayout();
    setNeedsDisplay();
}

Size Button::titleSize() const {
    // An empty title takes no room, so an image alone is centred by itself.
    if (titleLabel_->text().empty()) return Size();
    return titleLabel_->sizeThatFits(Size());
}

Size Button::imageSize() const {
    ImagePtr image = currentImage();
    return image ? image->size() : Size();
}

Rect Button::imageRectForContentRect(const Rect& content) const {
    Size img = imageSize();
    // Each side is limited on its own, so an image too large in one direction loses its
    // proportions.
    img = Size(std::min(img.width, content.size.width), std::min(img.height, content.size.height));
    Size title = titleSize();
    // The image takes its width first and the title gets the rest. In content 100 wide, an image
    // of 20 cuts a title of 120 to 80; an image of 100 or more leaves the title 0.
    title.width = std::min(title.width, std::max(0.0, content.size.width - img.width));
    double total = img.width + title.width;
    double x = content.midX() - total / 2;
    // A centred image moves by half the inset difference, so left 10 and right 0 shift it by 5;
    // aligned left or right it moves by the full 10. Fill has no branch and is placed like Center.
    double dx = (imageInsets_.left - imageInsets_.right) / 2;
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Left) {
        x = content.minX();
        dx = imageInsets_.left - imageInsets_.right;
    } else if (contentHorizontalAlignment() == ContentHorizontalAlignment::Right) {
        x = content.maxX() - total;
        dx = imageInsets_.left - imageInsets_.right;
    }
    double y = content.midY() - img.height / 2;
    if (contentVerticalAlignment() == ContentVerticalAlignment::Top) y = content.minY();
    if (contentVerticalAlignment() == ContentVerticalAlignment::Bottom) y = content.maxY() - img.height;
    return Rect(x + dx, y + (imageInsets_.top - imageInsets_.bottom) / 2, img.width, img.height);
}

Rect Button::titleRectForContentRect(const Rect& content) const {
    Size img = imageSize();
    // The width limits must match those in imageRectForContentRect(), or the two parts would
    // overlap or drift apart. With content 0 to 100, image 20 and title 50, the group starts at 50
    // - 35 = 15, so the image covers 15 to 35 and the title starts at 35.
    img.width = std::min(img.width, content.size.width);
    Size title = titleSize();
    title.width = std::min(title.width, std::max(0.0, content.size.width - img.width));
    double total = img.width + title.width;
    double x = content.midX() - total / 2 + img.width;
    double dx = (titleInsets_.left - titleInsets_.right) / 2;
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Left) {
        x = content.minX() + img.width;
        dx = titleInsets_.left - titleInsets_.right;
    } else if (contentHorizontalAlignment() == ContentHorizontalAlignment::Right) {
        // The title ends at the right edge and the image sits before it: with the same sizes the
        // title starts at 50 and the image at 30.
        x = content.maxX() - title.width;
        dx = titleInsets_.left - titleInsets_.right;
    }
    double y = content.midY() - title.height / 2;
    if (contentVerticalAlignment() == ContentVerticalAlignment::Top) y = content.minY();
    if (contentVerticalAlignment() == ContentVerticalAlignment::Bottom) y = content.maxY() - title.height;
    return Rect(x + dx, y + (titleInsets_.top - titleInsets_.bottom) / 2, title.width, title.height);
}

void Button::layoutSubviews() {
    Rect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

Size Button::sizeThatFits(Size) const {
    Size img = imageSize(), title = titleSize();
    // The offered size is ignored, and title and image insets do not count, since they only shift
    // the parts. Image 20 x 20, title 50 x 15 and content insets of 10 all round give 90 x 40.
    Size s(img.width + title.width + contentInsets_.left + contentInsets_.right,
           std::max(img.height, title.height) + contentInsets_.top + contentInsets_.bottom);
    if (ImagePtr background = currentBackgroundImage()) {
        // The background sets a minimum for each side: 100 x 30 turns 90 x 40 into 100 x 40.
        s.width = std::max(s.width, background->size().width);
        s.height = std::max(s.height, background->size().height);
    }
    return s;
}

void Button::drawRect(Canvas& canvas, const Rect&) {
    if (ImagePtr background = currentBackgroundImage()) {
        // The background covers the full bounds, whatever the content insets are.
        canvas.drawImage(*background, backgroundRect());
    }
}

std::string Button::describeContent() const {
    std::ostringstream out;
    // This reads the plain title only, so a button with just an attributed title shows an empty
    // one here.
    out << "title=\"" << currentTitle().value_or("") << "\"";
    if (ImagePtr image = currentImage()) out << " image=" << image->name();
    if (ImagePtr background = currentBackgroundImage()) out << " background=" << background->name();
    std::string state = Control::describeContent();
    if (!state.empty()) out << " " << state;
    return out.str();
}

}  // namespace ui
