/*
 * Builds bar items and tells the bar showing them when they change. The factories write the fields
 * directly, while the setters here store the new value and then run the one change handler through
 * changed(). A tap travels the other way: sendAction() passes the item itself to the action held
 * in actions_.
 */
#include "platform/ui/controllers/BarButtonItem.h"

#include <map>

#include "platform/ui/views/View.h"

namespace ui {

namespace {

// The constructor is protected, so make_shared cannot build a BarButtonItem directly; the local
// derived struct can. Shared ownership from the start is what shared_from_this() in sendAction()
// depends on.
std::shared_ptr<BarButtonItem> makeItem() {
    struct Made : BarButtonItem {};
    return std::make_shared<Made>();
}

}  // namespace

std::shared_ptr<BarButtonItem> BarButtonItem::createWithTitle(std::string title, BarButtonItemStyle style) {
    auto item = makeItem();
    item->title_ = std::move(title);
    item->style_ = style;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithImage(ImagePtr image, BarButtonItemStyle style) {
    auto item = makeItem();
    item->image_ = std::move(image);
    item->style_ = style;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithSystemItem(BarButtonSystemItem system) {
    auto item = makeItem();
    item->systemItem_ = system;
    item->style_ = system == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithCustomView(std::shared_ptr<View> view) {
    auto item = makeItem();
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::setAction(std::function<void(BarButtonItem&)> block) {
    // Clearing first keeps at most one action, whether it came from here or from setTarget(), and
    // makes an empty block simply remove it.
    actions_ = {};
    if (!block) return;
    actions_.add({}, nullptr, detail::namedKey("action"), 1,
                 [block = std::move(block)](void*, BarButtonItem& sender, const Event*) { block(sender); });
}

void BarButtonItem::sendAction() {
    if (!enabled_) return;
    // Holds the item until send() returns, because the action may drop the last other reference to
    // it.
    auto keep = shared_from_this();
    actions_.send(*this, 1, nullptr);
}

void BarButtonItem::setTitle(std::string t) {
    title_ = std::move(t);
    changed();
}

void BarButtonItem::setImage(ImagePtr i) {
    image_ = std::move(i);
    changed();
}

void BarButtonItem::setWidth(double w) {
    width_ = w;
    changed();
}

void BarButtonItem::setEnabled(bool e) {
    enabled_ = e;
    changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> v) {
    customView_ = std::move(v);
    changed();
}

void BarButtonItem::setBackgroundImage(ImagePtr image, unsigned state, BarMetrics metrics) {
    backgrounds_[{state, static_cast<int>(metrics)}] = std::move(image);
    changed();
}

// Matches the exact pair of state and metrics, with no fallback to another state. A null image
// that was stored reads the same as no entry.
ImagePtr BarButtonItem::backgroundImage(unsigned state, BarMetrics metrics) const {
    auto it = backgrounds_.find({state, static_cast<int>(metrics)});
    return it == backgrounds_.end() ? nullptr : it->second;
}

bool BarButtonItem::isSpace() const {
    return systemItem_ == BarButtonSystemItem::FlexibleSpace || systemItem_ == BarButtonSystemItem::FixedSpace;
}

// The bar's button is held weakly, so once it is destroyed this returns nullptr, unless a custom
// view is set, which wins.
std::shared_ptr<View> BarButtonItem::view() const {
    if (customView_) return customView_;
    return shown_.lock();
}

std::string BarButtonItem::displayTitle() const {
    // The item's own title wins over the system one. Items without a system item also leave here,
    // so the dereference below has a value.
    if (!title_.empty() || !systemItem_) return title_;
    switch (*systemItem_) {
        case BarButtonSystemItem::Done: return "Done";
        case BarButtonSystemItem::Cancel: return "Cancel";
        case BarButtonSystemItem::Edit: return "Edit";
        case BarButtonSystemItem::Save: return "Save";
        default: return {};
    }
}

void BarButtonItem::changed() {
    if (onChange_) onChange_();
}

}  // namespace ui
