/*
 * Searches and prints view trees for tests. forEach is the shared walk: it visits a parent before
 * its subviews, and the text searches pass it a callback that collects or picks. dump has a
 * recursion of its own because it needs the depth. A null root yields an empty result.
 */
#include "platform/ui/drivers/ViewQuery.h"

#include <sstream>

#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace ui::query {

void forEach(const std::shared_ptr<View>& root, const std::function<void(const std::shared_ptr<View>&)>& fn) {
    if (!root) return;
    fn(root);
    // Read after fn has run and held as a copy, so fn may change the tree without disturbing this
    // loop; subviews that fn adds to root itself are still visited.
    auto children = root->subviews();
    for (auto& child : children) forEach(child, fn);
}

std::shared_ptr<View> findByText(const std::shared_ptr<View>& root, const std::string& text) {
    std::shared_ptr<View> found;
    forEach(root, [&](const std::shared_ptr<View>& v) {
        // The walk can't stop early, so later matches are ignored to keep the first.
        if (found) return;
        if (auto button = std::dynamic_pointer_cast<Button>(v); button && button->currentTitle() == text) {
            found = v;
        } else if (auto label = std::dynamic_pointer_cast<Label>(v); label && label->text() == text) {
            // A button's own title label counts as the button.
            auto parent = std::dynamic_pointer_cast<Button>(label->superview());
            found = parent && parent->titleLabel() == label ? std::static_pointer_cast<View>(parent) : v;
        }
    });
    return found;
}

bool isShowing(const View& view) {
    // Alphas are tested one by one, not multiplied, and a detached view can count as showing.
    for (const View* v = &view; v; v = v->superview().get()) {
        if (v->isHidden() || v->alpha() <= 0) return false;
    }
    return true;
}

std::vector<std::string> visibleTexts(const std::shared_ptr<View>& root) {
    std::vector<std::string> out;
    forEach(root, [&](const std::shared_ptr<View>& v) {
        auto label = std::dynamic_pointer_cast<Label>(v);
        if (label && !label->text().empty() && isShowing(*label)) out.push_back(label->text());
    });
    return out;
}

Rect screenFrame(const View& view) {
    // A frame is in the superview's coordinates, so the conversion starts from the parent.
    auto parent = view.superview();
    return parent ? parent->convertRectToView(view.frame(), nullptr) : view.frame();
}

namespace {
void dumpInto(std::ostringstream& out, const View& view, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << view.describe() << "\n";
    for (auto& child : view.subviews()) dumpInto(out, *child, depth + 1);
}
}  // namespace

std::string dump(const std::shared_ptr<View>& root) {
    std::ostringstream out;
    if (root) dumpInto(out, *root, 0);
    return out.str();
}

}  // namespace ui::query
