#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/View.h"

namespace ui::query {

// Finding views in tests by type, name, tag and text, never by index; and
// the text dump that is the first check of a layout.

// Every descendant of `root` (root included), depth first, front to back.
void forEach(const std::shared_ptr<View>& root, const std::function<void(const std::shared_ptr<View>&)>& fn);

template <class T>
std::vector<std::shared_ptr<T>> findAll(const std::shared_ptr<View>& root) {
    std::vector<std::shared_ptr<T>> out;
    forEach(root, [&](const std::shared_ptr<View>& v) {
        if (auto t = std::dynamic_pointer_cast<T>(v)) out.push_back(t);
    });
    return out;
}

// The first descendant of type T with that name (any name when empty).
template <class T = View>
std::shared_ptr<T> find(const std::shared_ptr<View>& root, const std::string& name = {}) {
    for (auto& t : findAll<T>(root)) {
        if (name.empty() || t->name() == name) return t;
    }
    return nullptr;
}

// A label with exactly that text, or a button with that current title.
std::shared_ptr<View> findByText(const std::shared_ptr<View>& root, const std::string& text);
// The texts of every label that shows, in tree order.
std::vector<std::string> visibleTexts(const std::shared_ptr<View>& root);
// Whether the view and all its ancestors are shown (not hidden, alpha > 0).
bool isShowing(const View& view);
// The view's frame in screen (root window) coordinates.
Rect screenFrame(const View& view);

// One line per view (View::describe()), indented two spaces per level.
std::string dump(const std::shared_ptr<View>& root);

}  // namespace ui::query
