#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/ui/views/View.h"

namespace render::detail {

// Per-class functions (drawers, dump describers) found by the view's
// dynamic type: registrations are searched newest first, then the built-in
// ones in the order given; the answer is cached per dynamic type (a
// registration clears the cache).
template <class Fn>
class ClassRegistry {
public:
    using Matches = std::function<bool(const ui::View&)>;

    void add(Matches matches, Fn fn) {
        registered_.push_back(std::make_unique<Entry>(Entry{std::move(matches), std::move(fn)}));
        cache_.clear();
    }
    void addBuiltin(Matches matches, Fn fn) {
        builtins_.push_back(std::make_unique<Entry>(Entry{std::move(matches), std::move(fn)}));
        cache_.clear();
    }
    // Whether `fn` (as find() gave it) is a built-in one, not a registration.
    bool isBuiltin(const Fn* fn) const {
        return std::any_of(builtins_.begin(), builtins_.end(), [fn](const auto& entry) { return &entry->fn == fn; });
    }
    const Fn* find(const ui::View& view) {
        std::type_index type(typeid(view));
        auto cached = cache_.find(type);
        if (cached != cache_.end()) return cached->second;
        const Fn* found = search(view);
        cache_.emplace(type, found);
        return found;
    }

private:
    struct Entry {
        Matches matches;
        Fn fn;
    };
    const Fn* search(const ui::View& view) const {
        for (auto it = registered_.rbegin(); it != registered_.rend(); ++it) {
            if ((*it)->matches(view)) return &(*it)->fn;
        }
        for (const auto& entry : builtins_) {
            if (entry->matches(view)) return &entry->fn;
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<Entry>> registered_;
    std::vector<std::unique_ptr<Entry>> builtins_;
    std::map<std::type_index, const Fn*> cache_;
};

template <class T>
bool isA(const ui::View& view) {
    return dynamic_cast<const T*>(&view) != nullptr;
}

}  // namespace render::detail
