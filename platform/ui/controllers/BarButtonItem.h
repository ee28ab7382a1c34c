#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/TargetAction.h"

namespace ui {

class View;

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
enum class BarButtonSystemItem {
    Done = 0, Cancel = 1, Edit = 2, Save = 3, Add = 4, FlexibleSpace = 5, FixedSpace = 6, Compose = 7,
    Reply = 8, Action = 9, Organize = 10, Bookmarks = 11, Search = 12, Refresh = 13, Stop = 14, Camera = 15,
    Trash = 16, Play = 17, Pause = 18, Rewind = 19, FastForward = 20, Undo = 21, Redo = 22, PageCurl = 23,
};
enum class BarMetrics { Default = 0, LandscapePhone = 1 };

// An item of a navigation bar or toolbar (UIBarButtonItem). Not a view: the
// bar that shows it makes a button for it (or shows its custom view) and
// the item's action runs when that button is tapped. One target and action,
// the target held weakly; the item and its target are kept alive while the
// action runs.
class BarButtonItem : public base::Object, public std::enable_shared_from_this<BarButtonItem> {
public:
    static std::shared_ptr<BarButtonItem> createWithTitle(std::string title,
                                                          BarButtonItemStyle style = BarButtonItemStyle::Plain);
    static std::shared_ptr<BarButtonItem> createWithImage(ImagePtr image,
                                                          BarButtonItemStyle style = BarButtonItemStyle::Plain);
    static std::shared_ptr<BarButtonItem> createWithSystemItem(BarButtonSystemItem item);
    static std::shared_ptr<BarButtonItem> createWithCustomView(std::shared_ptr<View> view);
    std::string className() const override { return "UIBarButtonItem"; }

    // target:action: — replaces the previous pair. Actions take nothing or
    // the item (f() or f(BarButtonItem&)).
    template <class T, class U, class A>
    void setTarget(const std::shared_ptr<T>& target, A U::*action) {
        actions_ = {};
        actions_.add(std::weak_ptr<void>(target), target.get(), detail::memberKey(action), 1,
                     Actions::template invoker<T>(action));
    }
    void setAction(std::function<void(BarButtonItem&)> block);
    bool hasAction() const { return !actions_.entries().empty(); }
    // What a tap on the item does: the action, when enabled.
    void sendAction();

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr i);
    const EdgeInsets& imageInsets() const { return imageInsets_; }
    void setImageInsets(const EdgeInsets& e) { imageInsets_ = e; changed(); }
    double width() const { return width_; }
    void setWidth(double w);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle s) { style_ = s; changed(); }
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v);
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = std::move(c); changed(); }
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }
    void setBackgroundImage(ImagePtr image, unsigned state, BarMetrics metrics);
    ImagePtr backgroundImage(unsigned state, BarMetrics metrics) const;

    bool isSpace() const;
    // The view a bar shows for the item now (its custom view, or the button
    // the bar made), for tests to tap; nullptr when no bar shows it.
    std::shared_ptr<View> view() const;
    // The bars call these.
    void setShownView(const std::shared_ptr<View>& view) { shown_ = view; }
    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }
    // The text a button shows for the item: its title, or the system item's.
    std::string displayTitle() const;

protected:
    BarButtonItem() = default;

private:
    using Actions = detail::TargetActionList<BarButtonItem>;
    void changed();

    std::string title_;
    ImagePtr image_;
    EdgeInsets imageInsets_;
    double width_ = 0;
    bool enabled_ = true;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<BarButtonSystemItem> systemItem_;
    std::shared_ptr<View> customView_;
    std::optional<Color> tint_;
    long tag_ = 0;
    std::map<std::pair<unsigned, int>, ImagePtr> backgrounds_;
    Actions actions_;
    std::weak_ptr<View> shown_;
    std::function<void()> onChange_;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

}  // namespace ui
