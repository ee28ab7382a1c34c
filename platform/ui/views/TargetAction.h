#pragma once

// The list of (target, action, events) behind controls and gesture
// recognisers. Targets are held weakly; an action is a member function of
// the target (or a named block without a target). Entries are matched for
// removal by target, action and events, and sending works on a snapshot so
// that actions may add or remove entries while they run.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace ui {

class Event;

namespace detail {

// A comparable key for a member function pointer: its type and its bytes.
template <class M>
std::string memberKey(M member) {
    std::string key(typeid(M).name());
    key.push_back(':');
    key.append(reinterpret_cast<const char*>(&member), sizeof member);
    return key;
}

inline std::string namedKey(const std::string& name) { return "block:" + name; }

template <class Sender>
class TargetActionList {
public:
    using Invoke = std::function<void(void* target, Sender& sender, const Event* event)>;
    struct Entry {
        std::weak_ptr<void> target;
        const void* identity = nullptr;  // the target's address; nullptr for blocks
        std::string key;
        std::uint32_t mask = 0;
        Invoke invoke;
    };

    // Adds the events to an equal (target, action) entry, or a new entry.
    void add(std::weak_ptr<void> target, const void* identity, std::string key, std::uint32_t mask, Invoke invoke) {
        for (Entry& e : entries_) {
            if (e.identity == identity && e.key == key) {
                e.mask |= mask;
                return;
            }
        }
        entries_.push_back({std::move(target), identity, std::move(key), mask, std::move(invoke)});
    }

    // Clears the events from matching entries (nullptr identity = any
    // target, empty key = any action) and drops entries left with none.
    void remove(const void* identity, const std::string& key, std::uint32_t mask) {
        for (Entry& e : entries_) {
            if ((!identity || e.identity == identity) && (key.empty() || e.key == key)) {
                e.mask &= ~mask;
            }
        }
        std::erase_if(entries_, [](const Entry& e) { return e.mask == 0; });
    }

    // Calls, in registration order, each entry that has any of the events
    // and whose target is alive; the target is held while its action runs.
    void send(Sender& sender, std::uint32_t mask, const Event* event) const {
        std::vector<Entry> snapshot;
        for (const Entry& e : entries_) {
            if (e.mask & mask) snapshot.push_back(e);
        }
        for (const Entry& e : snapshot) {
            if (!e.identity) {
                e.invoke(nullptr, sender, event);
                continue;
            }
            if (auto target = e.target.lock()) {
                e.invoke(target.get(), sender, event);
            }
        }
    }

    const std::vector<Entry>& entries() const { return entries_; }
    bool hasTarget(const void* identity) const {
        for (const Entry& e : entries_) {
            if (e.identity == identity) return true;
        }
        return false;
    }

    // Invokers for the three action shapes: f(), f(sender), f(sender, event).
    template <class T, class U>
    static Invoke invoker(void (U::*action)()) {
        return [action](void* target, Sender&, const Event*) { (static_cast<T*>(target)->*action)(); };
    }
    template <class T, class U, class S>
    static Invoke invoker(void (U::*action)(S&)) {
        return [action](void* target, Sender& sender, const Event*) {
            if (auto* s = dynamic_cast<S*>(&sender)) (static_cast<T*>(target)->*action)(*s);
        };
    }
    template <class T, class U, class S>
    static Invoke invoker(void (U::*action)(S&, const Event*)) {
        return [action](void* target, Sender& sender, const Event* event) {
            if (auto* s = dynamic_cast<S*>(&sender)) (static_cast<T*>(target)->*action)(*s, event);
        };
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace detail
}  // namespace ui
