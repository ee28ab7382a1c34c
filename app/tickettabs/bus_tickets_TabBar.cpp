/*
 * Builds one button per tab item, lays the buttons out in equal widths and highlights the chosen
 * one. setTabs replaces the buttons and requests layout; layoutSubviews then sets each frame,
 * applies the looks and stacks the icon over the title, in that order, as each step uses the one
 * before. A tap only reaches the weakly held delegate as an index, and the highlight waits for
 * setSelectedTab. The setters for images, title looks and spacing just store values for a later
 * layout pass to read.
 */
#include "app/tickettabs/bus_tickets_TabBar.h"

#include <algorithm>

#include "platform/base/Guard.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Label.h"

namespace {

// Layout applies looks for these two states only; one stored under another state is kept but not
// passed to the buttons.
constexpr ui::ControlState kLookStates[] = {ui::ControlState::Normal, ui::ControlState::Selected};

}  // namespace

std::shared_ptr<bus_tickets_TabBarItem> bus_tickets_TabBarItem::initWithTitle(std::string title, ui::ImagePtr image,
                                                                              ui::ImagePtr highlightedImage,
                                                                              long tag) {
    auto item = std::make_shared<bus_tickets_TabBarItem>();
    item->title = std::move(title);
    // Copied here because the same pointer is moved into normalImage_ below; moving it first would
    // leave this field null.
    item->image = image;
    item->tag = tag;
    item->normalImage_ = std::move(image);
    item->highlightedImage_ = std::move(highlightedImage);
    return item;
}

void bus_tickets_TabBarItem::setTitleTextAttributes(ui::TitleTextAttributes attributes, ui::ControlState state) {
    titleTextAttributes_[state] = std::move(attributes);
}

std::optional<ui::TitleTextAttributes> bus_tickets_TabBarItem::titleTextAttributes(ui::ControlState state) const {
    const auto found = titleTextAttributes_.find(state);
    if (found == titleTextAttributes_.end()) return std::nullopt;
    return found->second;
}

bus_tickets_TabBar::Appearance& bus_tickets_TabBar::appearance() {
    // One instance shared by all bars. A bar reads it on entering a window, so a later change
    // reaches that bar only when it next enters one.
    static Appearance shared;
    return shared;
}

bus_tickets_TabBar::bus_tickets_TabBar(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<bus_tickets_TabBar> bus_tickets_TabBar::initWithFrame(const ui::Rect& frame) {
    auto bar = adopt(new bus_tickets_TabBar(frame));
    bar->setName("bus_tickets_TabBar");
    // Black until a border colour is given (the class-wide one applies on
    // screen).
    bar->setBackgroundColor(ui::Color::blackColor());
    return bar;
}

void bus_tickets_TabBar::setTabs(std::vector<ui::TabBarItemPtr> tabs) {
    // Clearing the list alone would leave the old buttons on screen, since the view tree holds
    // them too.
    for (const auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    tabs_ = std::move(tabs);
    // The new buttons start unhighlighted.
    selectedTab_ = kNoTab;
    for (const auto& item : tabs_) {
        auto button = makeButton(item);
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
    setNeedsLayout();
}

std::shared_ptr<ui::Button> bus_tickets_TabBar::makeButton(const ui::TabBarItemPtr& item) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(item->title);
    button->setTitle(item->title, ui::ControlState::Normal);
    // initWithTitle does not set selectedImage, so the bar's own items must supply their
    // highlighted image through their own accessor.
    if (auto ours = std::dynamic_pointer_cast<bus_tickets_TabBarItem>(item)) {
        button->setImage(ours->normalImage(), ui::ControlState::Normal);
        button->setImage(ours->highlightedImage(), ui::ControlState::Selected);
    } else {
        button->setImage(item->image, ui::ControlState::Normal);
        button->setImage(item->selectedImage, ui::ControlState::Selected);
    }
    // The action holds the bar weakly: the bar owns the button, and a strong reference back would
    // keep both alive.
    button->addAction("tabSelected",
                      base::guard(std::weak_ptr<bus_tickets_TabBar>(sharedFromThis<bus_tickets_TabBar>()),
                                  [](bus_tickets_TabBar& self, ui::Control& sender, const ui::Event*) {
                                      self.tabSelected(static_cast<ui::Button&>(sender));
                                  }),
                      ui::ControlEvent::TouchUpInside);
    return button;
}

void bus_tickets_TabBar::setSelectedTab(std::size_t index, bool) {
    // This is why setTabs resets selectedTab_: otherwise choosing the same index again would stop
    // here and leave the new buttons unhighlighted.
    if (index == selectedTab_) return;
    selectedTab_ = index;
    // An index beyond the last button, kNoTab included, clears every highlight.
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(i == index);
}

void bus_tickets_TabBar::tabSelected(ui::Button& button) {
    // setTabs fills buttons_ in the order of tabs_, so a button's position is also its tab's
    // index. A button no longer in the list is ignored.
    const auto found = std::find_if(buttons_.begin(), buttons_.end(),
                                    [&](const auto& candidate) { return candidate.get() == &button; });
    if (found == buttons_.end()) return;
    if (auto delegate = delegate_.lock()) {
        delegate->tabBarDidSelectItemAtIndex(*this, static_cast<std::size_t>(found - buttons_.begin()));
    }
}

void bus_tickets_TabBar::setBackgroundImage(ui::ImagePtr image, ui::ControlState state) {
    backgroundImages_[state] = std::move(image);
}

ui::ImagePtr bus_tickets_TabBar::backgroundImageForButtonState(ui::ControlState state) const {
    const auto found = backgroundImages_.find(state);
    return found == backgroundImages_.end() ? nullptr : found->second;
}

void bus_tickets_TabBar::setTitleAttributes(const ui::TitleTextAttributes& attributes, ui::ControlState state) {
    titleAttributes_[state] = attributes;
}

std::optional<ui::TitleTextAttributes> bus_tickets_TabBar::titleAttributesForButtonState(ui::ControlState state) const {
    const auto found = titleAttributes_.find(state);
    if (found == titleAttributes_.end()) return std::nullopt;
    return found->second;
}

void bus_tickets_TabBar::setTabBarHeight(double height) {
    ui::Rect frame = this->frame();
    // Must use the old height before it is overwritten: a bar at y 431, 49 high, set to 60 moves
    // to 431 + 49 - 60 = 420, and its bottom stays at 480.
    frame.origin.y = frame.origin.y + frame.size.height - height;
    frame.size.height = height;
    tabBarHeight_ = height;
    setFrame(frame);
}

void bus_tickets_TabBar::setBorderBackgroundWidth(double width) {
    borderBackgroundWidth_ = width;
}

void bus_tickets_TabBar::setOffsetBetweenIconAndText(ui::Size offset) {
    offsetBetweenIconAndText_ = offset;
}

void bus_tickets_TabBar::willMoveToWindow(ui::Window* newWindow) {
    ui::View::willMoveToWindow(newWindow);
    // A null window means the bar is leaving the screen, so there is nothing to apply.
    if (!newWindow) return;
    const Appearance& shared = appearance();
    // Class-wide values replace the bar's own each time it enters a window; those left unset, and
    // title states without an entry, keep what the bar had.
    if (shared.borderBackgroundColor) setBorderBackgroundColor(*shared.borderBackgroundColor);
    if (shared.tabBarHeight) setTabBarHeight(*shared.tabBarHeight);
    for (const auto& [state, attributes] : shared.titleAttributes) setTitleAttributes(attributes, state);
}

void bus_tickets_TabBar::layoutSubviews() {
    // Also keeps the division by the button count below from dividing by zero.
    if (buttons_.empty()) return;
    const ui::Size size = bounds().size;
    const double border = borderBackgroundWidth_;
    const double count = static_cast<double>(buttons_.size());
    // The gaps are taken out before sharing: 320 wide with 4 tabs and border 1 gives (320 - 3) / 4
    // = 79.25, so buttons start at 0, 80.25, 160.5 and 240.75 and the last ends at 320.
    const double width = (size.width - (count - 1) * border) / count;
    double x = 0;
    for (const auto& button : buttons_) {
        // Starting one border down leaves a line of background along the top edge as well.
        button->setFrame(ui::Rect(x, border, width, size.height - border));
        x += width + border;
        // Comes before stacking because the font set here changes the title size measured there.
        applyLook(*button);
        stackIconOverTitle(*button);
    }
}

void bus_tickets_TabBar::applyLook(ui::Button& button) const {
    for (const auto state : kLookStates) {
        button.setBackgroundImage(backgroundImageForButtonState(state), state);
        if (const auto attributes = titleAttributesForButtonState(state)) {
            if (attributes->textColor) button.setTitleColor(attributes->textColor, state);
            // The label has one font for both states, so if both give one, Selected wins by coming
            // last in kLookStates.
            if (attributes->font) button.titleLabel()->setFont(*attributes->font);
        }
    }
}

void bus_tickets_TabBar::stackIconOverTitle(ui::Button& button) const {
    const auto image = button.currentImage();
    // Without an image the icon counts as zero size, and only the spacing shifts the title.
    const ui::Size icon = image ? image->size() : ui::Size();
    const ui::Size title = button.titleLabel()->sizeThatFits(button.bounds().size);
    const auto [h, v] = std::pair(offsetBetweenIconAndText_.width, offsetBetweenIconAndText_.height);
    // Negative insets pull the two over each other's space, title down and left, icon up and
    // right. With a 24 by 24 icon, a 30 by 12 title and spacing (0, 6), the title gets left -24
    // and bottom -30, the icon top -18 and right -30.
    button.setTitleEdgeInsets(ui::EdgeInsets(0, -(h / 2 + icon.width), -(v + icon.height), 0));
    button.setImageEdgeInsets(ui::EdgeInsets(-(v + title.height), 0, 0, -(h / 2 + title.width)));
}
