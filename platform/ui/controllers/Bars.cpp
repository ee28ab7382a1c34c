/*
 * Builds the views of three bars from item objects and places them by hand. A change to the items
 * of a bar runs its rebuild(), which drops the old views, makes new ones and lays them out at
 * once. Navigation and toolbar items hold a change handler that leads back to the bar showing
 * them, while taps go out through the item's action or a handler set on the bar. Bars refer to
 * themselves weakly in these closures, so neither an item nor a button keeps its bar alive. The
 * navigation look and the draw hook are process-wide.
 */
#include "platform/ui/controllers/Bars.h"

#include <algorithm>

#include "platform/base/Guard.h"
#include "platform/foundation/Locale.h"

namespace ui {

// --- shared helpers ---------------------------------------------------------

std::shared_ptr<View> makeBarItemView(const BarButtonItemPtr& item) {
    // A custom view is returned as it is: no title, enabled state or action is put on it, so it
    // has to handle its own touches.
    if (item->customView()) {
        return item->customView();
    }
    auto button = Button::buttonWithType(ButtonType::System);
    std::string title = item->displayTitle();
    if (!title.empty()) button->setTitle(title, ControlState::Normal);
    if (item->image()) button->setImage(item->image(), ControlState::Normal);
    button->setEnabled(item->isEnabled());
    button->setName(title);
    // The action holds the item weakly, so the button does not keep its own item alive.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addAction(
        "barItem",
        base::guard(weak, [](BarButtonItem& barItem, Control&, const Event*) { barItem.sendAction(); }),
        ControlEvent::TouchUpInside);
    // The item remembers the button because NavigationBar::layoutSubviews() asks the item for its
    // view instead of keeping a pointer of its own.
    item->setShownView(button);
    return button;
}

namespace {

// The first rule that applies wins: an explicit width, the custom view's present width, zero for a
// fixed space, then the fitted width with a floor of 30. A title that fits in 22 points gets 30,
// while an item with width 80 gets 80 whatever its title needs.
double itemWidth(const BarButtonItemPtr& item, const std::shared_ptr<View>& view) {
    if (item->width() > 0) return item->width();
    if (item->customView()) return item->customView()->frame().size.width;
    // A fixed space without a width must stop here, or the floor below would make it 30 points
    // wide.
    if (item->systemItem() == BarButtonSystemItem::FixedSpace) return 0;
    return std::max(30.0, view->sizeThatFits({kCGFloatMax, kCGFloatMax}).width);
}

}  // namespace

// --- NavigationItem ---------------------------------------------------------

std::shared_ptr<NavigationItem> NavigationItem::create(std::string title) {
    // The constructor is protected, so make_shared cannot call it directly; this local subclass
    // can, and adds nothing else.
    struct Made : NavigationItem {};
    auto item = std::make_shared<Made>();
    item->title_ = std::move(title);
    return item;
}

void NavigationItem::setTitle(std::string t) {
    title_ = std::move(t);
    changed();
}
void NavigationItem::setTitleView(std::shared_ptr<View> v) {
    titleView_ = std::move(v);
    changed();
}
void NavigationItem::setLeftBarButtonItem(BarButtonItemPtr item, Animated) {
    left_ = std::move(item);
    changed();
}
void NavigationItem::setRightBarButtonItem(BarButtonItemPtr item, Animated) {
    right_ = std::move(item);
    changed();
}
void NavigationItem::setHidesBackButton(bool h, Animated) {
    hidesBack_ = h;
    changed();
}
void NavigationItem::changed() {
    // With no handler set the new value is just stored, and a bar picks it up when it next
    // rebuilds.
    if (onChange_) onChange_();
}

// --- NavigationBar ----------------------------------------------------------

NavigationBarAppearance& NavigationBar::appearance() {
    // One value for the whole process. Each bar copies from it in didCreate(), so a change here
    // does not reach bars that already exist.
    static NavigationBarAppearance value;
    return value;
}

namespace {
// Created on first use and shared by every bar; an empty hook means that bars draw nothing of
// their own.
NavigationBar::DrawHook& drawHook() {
    static NavigationBar::DrawHook hook;
    return hook;
}
}  // namespace

void NavigationBar::setDrawHook(DrawHook hook) { drawHook() = std::move(hook); }

std::shared_ptr<NavigationBar> NavigationBar::create(const Rect& frame) { return adopt(new NavigationBar(frame)); }

void NavigationBar::didCreate() {
    View::didCreate();
    const auto& look = appearance();
    // The tint is set only if the defaults have one, which leaves the view's own value alone
    // otherwise. The bar tint and title attributes are copied even when empty.
    if (look.tintColor) setTintColor(look.tintColor);
    barTint_ = look.barTintColor;
    // Key 0 is in the same integer key space that setBackgroundImage() gets by casting its
    // metrics.
    if (look.backgroundImage) backgrounds_[0] = look.backgroundImage;
    titleAttributes_ = look.titleTextAttributes;
    setAutoresizingMask(AutoresizingMask::FlexibleWidth);
}

void NavigationBar::setBackgroundImage(ImagePtr image, BarMetrics metrics) {
    // A null image is stored as a null entry, which backgroundImage() reports just like a key that
    // was never set.
    backgrounds_[static_cast<int>(metrics)] = std::move(image);
    setNeedsDisplay();
}

ImagePtr NavigationBar::backgroundImage(BarMetrics metrics) const {
    // Uses find() because operator[] would insert an entry and cannot be called on a const map.
    auto it = backgrounds_.find(static_cast<int>(metrics));
    return it == backgrounds_.end() ? nullptr : it->second;
}

void NavigationBar::setTitleTextAttributes(std::optional<TitleTextAttributes> a) {
    titleAttributes_ = std::move(a);
    rebuild();
}

void NavigationBar::setItems(std::vector<NavigationItemPtr> items, Animated) {
    items_ = std::move(items);
    // Entries must not be null, since watch() dereferences them; only pushNavigationItem() filters
    // null out.
    for (auto& item : items_) watch(item);
    rebuild();
}

void NavigationBar::pushNavigationItem(NavigationItemPtr item, Animated) {
    if (!item) return;
    // Must come before the push, which moves the pointer out of `item`.
    watch(item);
    items_.push_back(std::move(item));
    rebuild();
}

// Returns null on an empty bar. Unlike the navigation controller's pop, this one also takes the
// last item, after which the bar shows no views of its own.
NavigationItemPtr NavigationBar::popNavigationItem(Animated) {
    if (items_.empty()) return nullptr;
    auto top = items_.back();
    items_.pop_back();
    // The popped item may live on with its owner; without this, later edits to it would still
    // rebuild the bar.
    top->setChangeHandler({});
    rebuild();
    return top;
}

// An item has room for one handler, so watching it replaces whatever was set before: an item given
// to two bars reports to the one that watched it last.
void NavigationBar::watch(const NavigationItemPtr& item) {
    std::weak_ptr<NavigationBar> weak = sharedFromThis<NavigationBar>();
    item->setChangeHandler(base::guard(weak, [](NavigationBar& bar) { bar.rebuild(); }));
}

void NavigationBar::removeOwnViews() {
    for (auto& view : own_) {
        // Title views and custom views belong to the application and may have been moved to
        // another parent since, so a view is taken out only while it is still in this bar.
        if (view->superview().get() == this) view->removeFromSuperview();
    }
    own_.clear();
    back_.reset();
    titleLabel_.reset();
}

namespace {

// The back button's title when the item below has none: the platform's
// own word in the phone's language (the current locale), "返回" on a phone
// set to Chinese.
std::string defaultBackTitle() {
    const std::string locale = fnd::Locale::currentLocale().localeIdentifier();
    // rfind() with position 0 can match only at the start, so "zh_CN" gives the Chinese word, and
    // an identifier with "zh" further in does not.
    return locale.rfind("zh", 0) == 0 ? "返回" : "Back";
}

// A bar with a tint of its own draws its system buttons (the back button,
// items without a custom view) in it, as the platform's bars do from
// system 7: white items on a blue bar. Custom views keep their own look.
void tintSystemButton(const std::shared_ptr<View>& view, const Color& tint) {
    auto button = std::dynamic_pointer_cast<Button>(view);
    // The test looks at class and button type alone, so labels, image views and buttons of other
    // types pass through unchanged.
    if (!button || button->buttonType() != ButtonType::System) return;
    button->setTitleColor(tint, ControlState::Normal);
    // The pressed state uses the same colour at 20 percent opacity, so a touched button fades.
    button->setTitleColor(tint.colorWithAlphaComponent(0.2), ControlState::Highlighted);
}

}  // namespace

// Rebuilds the bar's own views for the top item: back button (or left
// item), title (or title view), right item.
void NavigationBar::rebuild() {
    // Runs before the check for a top item, so that an emptied stack leaves no stale views behind.
    removeOwnViews();
    auto top = topItem();
    if (!top) return;
    auto back = backItem();
    // A left item takes the place of the back button, even when there is an item to go back to.
    if (top->leftBarButtonItem()) {
        own_.push_back(makeBarItemView(top->leftBarButtonItem()));
    } else if (back && !top->hidesBackButton()) {
        back_ = Button::buttonWithType(ButtonType::System);
        // The text comes from the item below, not the top one. If that item is titled "Inbox" and
        // has a back item titled "Mail", the button says "Mail"; if its back item has an empty
        // title, the default word is used, not "Inbox".
        std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
        back_->setTitle(title.empty() ? defaultBackTitle() : title, ControlState::Normal);
        back_->setName("navigationBar.back");
        std::weak_ptr<NavigationBar> weak = sharedFromThis<NavigationBar>();
        back_->addAction(
            "back",
            base::guard(weak,
                        [](NavigationBar& bar, Control&, const Event*) {
                            // The handler is looked up at tap time, so setBackHandler() works
                            // before or after the button is made.
                            if (bar.onBack_) bar.onBack_();
                        }),
            ControlEvent::TouchUpInside);
        own_.push_back(back_);
    }
    if (top->titleView()) {
        own_.push_back(top->titleView());
    } else {
        titleLabel_ = Label::create();
        titleLabel_->setName("navigationBar.title");
        titleLabel_->setText(top->title());
        titleLabel_->setTextAlignment(TextAlignment::Center);
        titleLabel_->setFont(titleAttributes_ && titleAttributes_->font ? *titleAttributes_->font
                                                                        : Font::boldSystemFontOfSize(17));
        titleLabel_->setTextColor(titleColor());
        own_.push_back(titleLabel_);
    }
    if (top->rightBarButtonItem()) {
        own_.push_back(makeBarItemView(top->rightBarButtonItem()));
    }
    // Runs once all the views are collected, so the back button and both side items are covered in
    // one pass.
    if (tintColor()) {
        for (auto& view : own_) tintSystemButton(view, *tintColor());
    }
    for (auto& view : own_) addSubview(view);
    // Laid out directly, not on a later pass, so the frames are already right when the call that
    // changed the items returns.
    layoutSubviews();
}

Color NavigationBar::titleColor() const {
    if (titleAttributes_ && titleAttributes_->textColor) return *titleAttributes_->textColor;
    // Without a colour of its own the title is white on the black styles.
    return barStyle_ == BarStyle::Default ? Color::blackColor() : Color::whiteColor();
}

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    // Recolours the existing label instead of rebuilding. An explicit text colour still wins in
    // titleColor(), and then the style makes no difference to the title.
    if (titleLabel_) titleLabel_->setTextColor(titleColor());
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews() {
    auto top = topItem();
    if (!top) return;
    const Rect b = bounds();
    const double h = b.size.height;
    // A bar without its size yet (an item set up before the bar is placed)
    // lays nothing out: fitting the item views into no room would squash
    // them for good, since later layouts keep a custom view's height.
    if (h <= 0 || b.size.width <= 0) return;
    // Centres a view vertically. In a 44-point bar a view 30 high keeps its height and sits at y
    // 7; one with no height, or taller than the bar, gets 36 and sits at y 4.
    auto place = [&](const std::shared_ptr<View>& v, double x, double w) {
        double vh = v->frame().size.height > 0 && v->frame().size.height <= h ? v->frame().size.height : h - 8;
        v->setFrame({x, (h - vh) / 2, w, vh});
    };
    double leftEnd = 5, rightStart = b.size.width - 5;
    // Null when rebuild() made no back button; then leftEnd stays at the 5-point edge.
    std::shared_ptr<View> left = back_;
    if (top->leftBarButtonItem()) left = top->leftBarButtonItem()->view();
    if (left) {
        double w = top->leftBarButtonItem() ? itemWidth(top->leftBarButtonItem(), left)
                                            : std::max(50.0, left->sizeThatFits({kCGFloatMax, kCGFloatMax}).width);
        place(left, 5, w);
        leftEnd = 5 + w;
    }
    if (auto right = top->rightBarButtonItem()) {
        if (auto view = right->view()) {
            double w = itemWidth(right, view);
            place(view, b.size.width - 5 - w, w);
            rightStart = b.size.width - 5 - w;
        }
    }
    std::shared_ptr<View> title = top->titleView() ? top->titleView() : std::static_pointer_cast<View>(titleLabel_);
    if (title) {
        // Centred in the bar, kept clear of the side items.
        double margin = std::max(leftEnd, b.size.width - rightStart) + 5;
        // The margin is the wider side on both sides, which keeps the title centred. In a
        // 320-point bar with a left item 60 wide and a right one 40 wide, it is max(65, 45) + 5 =
        // 70, so a label gets 180 points from x 70. A title view keeps its own width if that is
        // smaller.
        double w = top->titleView() ? std::min(title->frame().size.width, b.size.width - 2 * margin)
                                    : b.size.width - 2 * margin;
        // Wide side items can use up all the room and make the width negative; the title then
        // shrinks to nothing.
        w = std::max(0.0, w);
        double th = top->titleView() ? std::min(title->frame().size.height, h) : h;
        title->setFrame({(b.size.width - w) / 2, (h - th) / 2, w, th});
    }
}

void NavigationBar::drawRect(Canvas& canvas, const Rect& rect) {
    if (drawHook()) drawHook()(*this, canvas, rect);
}

// Tied to the hook, as drawRect() has nothing to draw without one.
bool NavigationBar::drawsContent() const { return static_cast<bool>(drawHook()); }

std::string NavigationBar::describeContent() const {
    auto top = topItem();
    return top ? "title=" + top->title() + " items=" + std::to_string(items_.size()) : "items=0";
}

// --- Toolbar ------------------------------------------------------------------

std::shared_ptr<Toolbar> Toolbar::create(const Rect& frame) { return adopt(new Toolbar(frame)); }

void Toolbar::setItems(std::vector<BarButtonItemPtr> items, Animated) {
    items_ = std::move(items);
    rebuild();
}

void Toolbar::rebuild() {
    for (auto& view : itemViews_) {
        // Spaces have a null entry here, and a custom view may have moved to another parent in the
        // meantime.
        if (view && view->superview().get() == this) view->removeFromSuperview();
    }
    itemViews_.clear();
    for (auto& item : items_) {
        // A space gets a null placeholder, so that itemViews_ and items_ stay the same length and
        // layoutSubviews() can use one index for both.
        std::shared_ptr<View> view = item->isSpace() ? nullptr : makeBarItemView(item);
        if (view) addSubview(view);
        itemViews_.push_back(view);
        std::weak_ptr<Toolbar> weak = sharedFromThis<Toolbar>();
        // A change asks only for a new layout; the views themselves are made again by setItems().
        item->setChangeHandler(base::guard(weak, [](Toolbar& bar) { bar.setNeedsLayout(); }));
    }
    layoutSubviews();
}

// Two passes: the first adds up the fixed widths and counts the flexible spaces, the second places
// items from the left. With width 320 and items of 40, flexible and 60, the spare room is 320 - 24
// - 100 - 20 = 176. The items then start at x 12, 62 and 248, and the last ends at 308, 12 points
// from the edge.
void Toolbar::layoutSubviews() {
    const Rect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            ++flexible;
        } else {
            fixed += itemViews_[i] ? itemWidth(item, itemViews_[i]) : item->width();
        }
    }
    // The empty case is separate because size() - 1 on an unsigned zero would wrap to a huge
    // number.
    double gaps = items_.empty() ? 0 : kItemSpacing * static_cast<double>(items_.size() - 1);
    // Items too wide for the bar leave no spare room: flexible spaces become zero and the items
    // run past the right edge.
    double spare = std::max(0.0, b.size.width - 2 * kEdgePadding - fixed - gaps);
    double flex = flexible > 0 ? spare / flexible : 0;
    double x = kEdgePadding;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        double w = item->systemItem() == BarButtonSystemItem::FlexibleSpace
                       ? flex
                       : (itemViews_[i] ? itemWidth(item, itemViews_[i]) : item->width());
        if (auto& view = itemViews_[i]) {
            // A custom view keeps its height up to that of the bar; a button gets 4 points of air
            // above and below.
            double vh = item->customView() ? std::min(view->frame().size.height, b.size.height) : b.size.height - 8;
            view->setFrame({x, (b.size.height - vh) / 2, w, vh});
        }
        x += w + kItemSpacing;
    }
}

std::string Toolbar::describeContent() const { return "items=" + std::to_string(items_.size()); }

// --- TabBar -------------------------------------------------------------------

std::shared_ptr<TabBarItem> TabBarItem::create(std::string title, ImagePtr image, long tag) {
    auto item = std::make_shared<TabBarItem>();
    item->title = std::move(title);
    item->image = std::move(image);
    item->tag = tag;
    return item;
}

std::shared_ptr<TabBar> TabBar::create(const Rect& frame) { return adopt(new TabBar(frame)); }

void TabBar::setItems(std::vector<TabBarItemPtr> items, Animated) {
    items_ = std::move(items);
    // The selection survives if the same item object is in the new list, compared by pointer.
    // Otherwise it is cleared, without a call to the tap handler.
    if (selected_ && std::find(items_.begin(), items_.end(), selected_) == items_.end()) selected_.reset();
    rebuild();
}

void TabBar::setSelectedItem(TabBarItemPtr item) {
    selected_ = std::move(item);
    // An item that is not in the bar, or null, leaves every button unselected. The shared index
    // relies on rebuild() making exactly one button per item.
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(items_[i] == selected_);
}

std::shared_ptr<Button> TabBar::buttonAtIndex(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void TabBar::rebuild() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // The button takes the item's fields as they are now. A TabBarItem has no change handler,
        // so a later edit to one does not reach the button until the next rebuild.
        auto button = Button::create();
        button->setTitle(items_[i]->title, ControlState::Normal);
        if (items_[i]->image) button->setImage(items_[i]->image, ControlState::Normal);
        if (items_[i]->selectedImage) button->setImage(items_[i]->selectedImage, ControlState::Selected);
        button->setName(items_[i]->title);
        button->setEnabled(items_[i]->enabled);
        button->setSelected(items_[i] == selected_);
        std::weak_ptr<TabBar> weak = sharedFromThis<TabBar>();
        button->addAction(
            "tab",
            base::guard(weak,
                        [i](TabBar& bar, Control&, const Event*) {
                            // Reports the index only. The selection itself changes through
                            // setSelectedItem() or setItems(), so the handler's owner decides
                            // whether a tap selects.
                            if (bar.onTap_) bar.onTap_(i);
                        }),
            ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    layoutSubviews();
}

void TabBar::layoutSubviews() {
    const Rect b = bounds();
    // Avoids dividing by zero below. Five buttons in 320 points get 64 each, the third starting at
    // x 128.
    if (buttons_.empty()) return;
    double w = b.size.width / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({w * static_cast<double>(i), 0, w, b.size.height});
    }
}

std::string TabBar::describeContent() const {
    return "items=" + std::to_string(items_.size()) + (selected_ ? " selected=" + selected_->title : "");
}

}  // namespace ui
