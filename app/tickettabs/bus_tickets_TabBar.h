#pragma once

// The ticket modules' own tab bar: one custom button per tab item, the
// icon stacked over the title, laid side by side with a border line
// between them; the bar's background colour shows through as that line.
// A tap tells the delegate; the bar highlights a button only when told
// (setSelectedTab). Border colour, bar height and title looks can also be
// set for the class: they apply to every bar when it goes on screen.
// Main thread.

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/controllers/Bars.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Control.h"

class bus_tickets_TabBar;

// A tab's title with its normal and highlighted images.
class bus_tickets_TabBarItem : public ui::TabBarItem {
public:
    // A platform item with the title, the image and the tag that keeps the
    // image as normalImage and the highlighted one as highlightedImage.
    static std::shared_ptr<bus_tickets_TabBarItem> initWithTitle(std::string title, ui::ImagePtr image,
                                                                 ui::ImagePtr highlightedImage, long tag);
    std::string className() const override { return "bus_tickets_TabBarItem"; }

    const ui::ImagePtr& normalImage() const { return normalImage_; }
    const ui::ImagePtr& highlightedImage() const { return highlightedImage_; }
    // The title's look per control state; none for a state never given one.
    void setTitleTextAttributes(ui::TitleTextAttributes attributes, ui::ControlState state);
    std::optional<ui::TitleTextAttributes> titleTextAttributes(ui::ControlState state) const;

private:
    ui::ImagePtr normalImage_;
    ui::ImagePtr highlightedImage_;
    std::map<ui::ControlState, ui::TitleTextAttributes> titleTextAttributes_;
};

class bus_tickets_TabBarDelegate {
public:
    virtual ~bus_tickets_TabBarDelegate() = default;
    virtual void tabBarDidSelectItemAtIndex(bus_tickets_TabBar& bar, std::size_t index) = 0;
    virtual void tabBarDidLoad(bus_tickets_TabBar&) {}
};

class bus_tickets_TabBar : public ui::View {
public:
    // No tab highlighted (the platform's not-found value).
    static constexpr std::size_t kNoTab = static_cast<std::size_t>(std::numeric_limits<long>::max());

    // The class-wide look, applied to every bar as it goes on screen.
    struct Appearance {
        std::optional<ui::Color> borderBackgroundColor;
        std::optional<double> tabBarHeight;
        std::map<ui::ControlState, ui::TitleTextAttributes> titleAttributes;
    };
    static Appearance& appearance();

    // A black bar with no tab highlighted, border width 1 and the icon 6
    // points over the title; no bar height set yet (tabBarHeight 0).
    static std::shared_ptr<bus_tickets_TabBar> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "bus_tickets_TabBar"; }

    // One button per item, replacing the old ones.
    void setTabs(std::vector<ui::TabBarItemPtr> tabs);
    const std::vector<ui::TabBarItemPtr>& tabs() const { return tabs_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    // Highlights one button (the flag changes nothing); the tab already
    // highlighted is left alone.
    void setSelectedTab(std::size_t index, bool animated = true);
    std::size_t selectedTab() const { return selectedTab_; }
    void tabSelected(ui::Button& button);

    void setBackgroundImage(ui::ImagePtr image, ui::ControlState state);
    ui::ImagePtr backgroundImageForButtonState(ui::ControlState state) const;
    const std::map<ui::ControlState, ui::ImagePtr>& backgroundImages() const { return backgroundImages_; }
    const std::map<ui::ControlState, ui::TitleTextAttributes>& titleAttributes() const { return titleAttributes_; }
    void setTitleAttributes(const ui::TitleTextAttributes& attributes, ui::ControlState state);
    std::optional<ui::TitleTextAttributes> titleAttributesForButtonState(ui::ControlState state) const;
    void setBorderBackgroundColor(const ui::Color& color) { setBackgroundColor(color); }
    std::optional<ui::Color> borderBackgroundColor() const { return backgroundColor(); }
    // Resizes the bar keeping its bottom edge.
    void setTabBarHeight(double height);
    // The height last given to setTabBarHeight (0 before any).
    double tabBarHeight() const { return tabBarHeight_; }
    void setBorderBackgroundWidth(double width);
    double borderBackgroundWidth() const { return borderBackgroundWidth_; }
    // (horizontal, vertical) spacing of the icon over the title.
    void setOffsetBetweenIconAndText(ui::Size offset);
    ui::Size offsetBetweenIconAndText() const { return offsetBetweenIconAndText_; }

    std::shared_ptr<bus_tickets_TabBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<bus_tickets_TabBarDelegate> delegate) { delegate_ = std::move(delegate); }

    void layoutSubviews() override;
    void willMoveToWindow(ui::Window* newWindow) override;

protected:
    explicit bus_tickets_TabBar(const ui::Rect& frame);

private:
    std::shared_ptr<ui::Button> makeButton(const ui::TabBarItemPtr& item);
    void applyLook(ui::Button& button) const;
    void stackIconOverTitle(ui::Button& button) const;

    std::size_t selectedTab_ = kNoTab;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::vector<ui::TabBarItemPtr> tabs_;
    std::map<ui::ControlState, ui::ImagePtr> backgroundImages_;
    std::map<ui::ControlState, ui::TitleTextAttributes> titleAttributes_;
    std::weak_ptr<bus_tickets_TabBarDelegate> delegate_;
    double tabBarHeight_ = 0;
    double borderBackgroundWidth_ = 1;
    ui::Size offsetBetweenIconAndText_{0, 6};
};
