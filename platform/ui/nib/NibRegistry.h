#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/View.h"

namespace ui {

// Interface files as code: a builder per nib name makes the top-level
// objects of the layout and wires the owner's outlets (the builder assigns
// them; `owner` may be null). After building, every view of the loaded trees
// gets awakeFromNib() (the "awake" hook below), frames as the builder left
// them.
class NibRegistry {
public:
    using Builder = std::function<std::vector<std::shared_ptr<View>>(Responder* owner)>;

    // Adds (or replaces) the builder of a nib name.
    static void add(const std::string& name, Builder builder);
    // The same with the owner cast to its class (null when it is not one).
    template <class Owner>
    static void add(const std::string& name, std::function<std::vector<std::shared_ptr<View>>(Owner* owner)> builder) {
        add(name, [builder = std::move(builder)](Responder* owner) { return builder(dynamic_cast<Owner*>(owner)); });
    }
    static bool contains(const std::string& name);
    static void remove(const std::string& name);
    // Forgets every builder (between tests).
    static void clear();

    // The name that loads: on a pad the "_ipad" variant when registered,
    // else the name itself; empty when neither is registered.
    static std::string resolve(const std::string& name);
    // The first registered of several candidates ("XNext" on a 568-point
    // screen, then "X"); empty when none is.
    static std::string firstRegistered(const std::vector<std::string>& candidates);

    // loadNibNamed:owner:options: — the top-level objects, empty when the
    // name is unknown.
    static std::vector<std::shared_ptr<View>> loadNibNamed(const std::string& name, Responder* owner = nullptr);
    // The first top-level object of a class.
    template <class T>
    static std::shared_ptr<T> loadFirst(const std::string& name, Responder* owner = nullptr) {
        for (auto& view : loadNibNamed(name, owner)) {
            if (auto t = std::dynamic_pointer_cast<T>(view)) return t;
        }
        return nullptr;
    }
};

// Views with an awakeFromNib() step.
class NibAwakable {
public:
    virtual ~NibAwakable() = default;
    virtual void awakeFromNib() = 0;
};

}  // namespace ui
