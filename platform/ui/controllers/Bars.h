#pragma once

// The bars of the containers: the navigation bar and its items, the
// toolbar, and the tab bar with its items. Geometry is the iOS 7 one:
// navigation bar and toolbar 44 points tall, tab bar 49, under a 20-point
// status bar.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

namespace ui {

class Canvas;

inline constexpr double kStatusBarHeight = 20;
inline constexpr double kNavigationBarHeight = 44;
inline constexpr double kToolbarHeight = 44;
inline constexpr double kTabBarHeight = 49;

enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

// Title text attributes of bars and segmented controls (the dictionary
// keys font, text colour, shadow colour and shadow offset).
struct TitleTextAttributes {
    std::optional<Font> font;
    std::optional<Color> textColor;
    std::optional<Color> shadowColor;
    std::optional<Size> shadowOffset;
};

// What a navigation bar shows for one controller (UINavigationItem). The
// bar showing it relays out when it changes.
class NavigationItem : public base::Object, public std::enable_shared_from_this<NavigationItem> {
public:
    static std::shared_ptr<NavigationItem> create(std::string title = {});
    std::string className() const override { return "UINavigationItem"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> v);
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string p) { prompt_ = std::move(p); changed(); }
    const BarButtonItemPtr& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(BarButtonItemPtr item, Animated animated = Animated::No);
    const BarButtonItemPtr& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(BarButtonItemPtr item, Animated animated = Animated::No);
    // The item the next bar item's back button shows (its title is used).
    const BarButtonItemPtr& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(BarButtonItemPtr item) { back_ = std::move(item); changed(); }
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool h, Animated animated = Animated::No);

    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    NavigationItem() = default;

private:
    void changed();
    std::string title_, prompt_;
    std::shared_ptr<View> titleView_;
    BarButtonItemPtr left_, right_, back_;
    bool hidesBack_ = false;
    std::function<void()> onChange_;
};
using NavigationItemPtr = std::shared_ptr<NavigationItem>;

// Defaults every navigation bar made afterwards takes ([UINavigationBar
// appearance]).
struct NavigationBarAppearance {
    std::optional<Color> tintColor;
    std::optional<Color> barTintColor;
    ImagePtr backgroundImage;
    std::optional<TitleTextAttributes> titleTextAttributes;
};

// The navigation bar (UINavigationBar): a stack of items, the top one
// shown as back button (or left item), title (or title view) and right
// item. The bar's own views are named "navigationBar.back",
// "navigationBar.title", and each item button by its title; views the
// application inserts (a background at index 0) stay where they were put.
class NavigationBar : public View {
public:
    static std::shared_ptr<NavigationBar> create(const Rect& frame = {});
    std::string className() const override { return "UINavigationBar"; }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = std::move(c); setNeedsDisplay(); }
    void setBackgroundImage(ImagePtr image, BarMetrics metrics);
    ImagePtr backgroundImage(BarMetrics metrics) const;
    const std::optional<TitleTextAttributes>& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(std::optional<TitleTextAttributes> a);

    const std::vector<NavigationItemPtr>& items() const { return items_; }
    void setItems(std::vector<NavigationItemPtr> items, Animated animated = Animated::No);
    void pushNavigationItem(NavigationItemPtr item, Animated animated = Animated::No);
    NavigationItemPtr popNavigationItem(Animated animated = Animated::No);
    NavigationItemPtr topItem() const { return items_.empty() ? nullptr : items_.back(); }
    NavigationItemPtr backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

    // The back button's tap; the navigation controller pops on it.
    void setBackHandler(std::function<void()> handler) { onBack_ = std::move(handler); }
    // The views the bar shows now (nullptr when none).
    std::shared_ptr<Button> backButton() const { return back_; }
    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }

    static NavigationBarAppearance& appearance();
    // An application-wide drawing of every bar (a replaced drawRect).
    using DrawHook = std::function<void(NavigationBar& bar, Canvas& canvas, const Rect& rect)>;
    static void setDrawHook(DrawHook hook);
    void drawRect(Canvas& canvas, const Rect& rect) override;
    bool drawsContent() const override;

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override { return {size.width, kNavigationBarHeight}; }
    std::string describeContent() const override;

protected:
    explicit NavigationBar(const Rect& frame) : View(frame) {}
    void didCreate() override;

private:
    void rebuild();
    Color titleColor() const;
    void watch(const NavigationItemPtr& item);
    void removeOwnViews();

    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    std::optional<Color> barTint_;
    std::map<int, ImagePtr> backgrounds_;
    std::optional<TitleTextAttributes> titleAttributes_;
    std::vector<NavigationItemPtr> items_;
    std::function<void()> onBack_;
    std::shared_ptr<Button> back_;
    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<View>> own_;
};

// A bar of items (UIToolbar): items laid out left to right, flexible
// spaces sharing what is left, fixed spaces and items with a width taking
// that width.
class Toolbar : public View {
public:
    static std::shared_ptr<Toolbar> create(const Rect& frame = {});
    std::string className() const override { return "UIToolbar"; }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle s) { barStyle_ = s; setNeedsDisplay(); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }
    const std::vector<BarButtonItemPtr>& items() const { return items_; }
    void setItems(std::vector<BarButtonItemPtr> items, Animated animated = Animated::No);
    void setBackgroundImage(ImagePtr image) { background_ = std::move(image); setNeedsDisplay(); }
    const ImagePtr& backgroundImage() const { return background_; }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override { return {size.width, kToolbarHeight}; }
    std::string describeContent() const override;

    static constexpr double kEdgePadding = 12;
    static constexpr double kItemSpacing = 10;

protected:
    explicit Toolbar(const Rect& frame) : View(frame) {}

private:
    void rebuild();
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = false;
    std::vector<BarButtonItemPtr> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    ImagePtr background_;
};

// An item of the tab bar (UITabBarItem).
class TabBarItem : public base::Object {
public:
    static std::shared_ptr<TabBarItem> create(std::string title, ImagePtr image = nullptr, long tag = 0);
    std::string className() const override { return "UITabBarItem"; }
    std::string title;
    ImagePtr image;
    ImagePtr selectedImage;
    long tag = 0;
    std::string badgeValue;
    bool enabled = true;
};
using TabBarItemPtr = std::shared_ptr<TabBarItem>;

// The tab bar (UITabBar): one button per item, named after the item's
// title; a tap selects the item and tells the selection handler.
class TabBar : public View {
public:
    static std::shared_ptr<TabBar> create(const Rect& frame = {});
    std::string className() const override { return "UITabBar"; }

    const std::vector<TabBarItemPtr>& items() const { return items_; }
    void setItems(std::vector<TabBarItemPtr> items, Animated animated = Animated::No);
    TabBarItemPtr selectedItem() const { return selected_; }
    void setSelectedItem(TabBarItemPtr item);
    void setBackgroundImage(ImagePtr image) { background_ = std::move(image); setNeedsDisplay(); }
    const ImagePtr& backgroundImage() const { return background_; }
    void setSelectionIndicatorImage(ImagePtr image) { indicator_ = std::move(image); }
    const ImagePtr& selectionIndicatorImage() const { return indicator_; }
    // Called with the index of an item the user tapped.
    void setTapHandler(std::function<void(std::size_t index)> handler) { onTap_ = std::move(handler); }
    // The button shown for an item (nullptr when out of range).
    std::shared_ptr<Button> buttonAtIndex(std::size_t index) const;

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override { return {size.width, kTabBarHeight}; }
    std::string describeContent() const override;

protected:
    explicit TabBar(const Rect& frame) : View(frame) {}

private:
    void rebuild();
    std::vector<TabBarItemPtr> items_;
    TabBarItemPtr selected_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::function<void(std::size_t)> onTap_;
    ImagePtr background_, indicator_;
};

// The view a bar shows for an item: its custom view, or a button that
// sends the item's action (named after the item's title).
std::shared_ptr<View> makeBarItemView(const BarButtonItemPtr& item);

}  // namespace ui
