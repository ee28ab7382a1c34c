/*
 * Keeps a list of registrations and calls those that match a posted notification, one after
 * another on the posting thread. The mutex guards the list but is not held while handlers run: a
 * post first copies the matching registrations, then walks the copy. Removal therefore does two
 * things, erasing the entry from the list and setting its removed flag for posts that already hold
 * it. Observers that have expired are swept out at the next post.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace fnd {
namespace {

// Compares ownership, not pointers, so it still identifies an observer that has expired. Two empty
// weak pointers count as the same owner.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// A block registration's token: it owns nothing but its own identity.
class BlockToken final : public NotificationObserverToken {};

}  // namespace

struct NotificationCenter::Registration {
    std::weak_ptr<void> observer;
    // Kept for block observers, whose token the caller may drop: the centre
    // retains it until removeObserver, as the platform does.
    std::shared_ptr<void> retainedObserver;
    Handler handler;
    std::string name;                      // empty: any name
    std::weak_ptr<base::Object> sender;    // expired default: any sender
    // Kept apart from sender because a failed lock alone could not tell "no filter" from "the
    // wanted sender has gone".
    bool anySender = true;
    // Atomic because it is set under the mutex but read by postNotification without it.
    std::atomic<bool> removed{false};

    bool wants(const Notification& notification) const {
        if (!name.empty() && name != notification.name) return false;
        if (anySender) return true;
        // Once the wanted sender has gone the registration matches nothing; it does not widen to
        // any sender. Holding the lock's result also keeps the object alive for the comparison.
        auto wanted = sender.lock();
        return wanted && notification.object.isObject() && notification.object.asObject().get() == wanted.get();
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(std::weak_ptr<void> observer, Handler handler, std::string_view name,
                                     std::shared_ptr<base::Object> sender) {
    auto registration = std::make_shared<Registration>();
    registration->observer = std::move(observer);
    registration->handler = std::move(handler);
    registration->name = std::string(name);
    registration->anySender = sender == nullptr;
    registration->sender = sender;
    std::lock_guard lock(mutex_);
    // Appending keeps registration order, which is the delivery order. Adding the same observer
    // twice makes two entries, and both are called.
    registrations_.push_back(std::move(registration));
}

std::shared_ptr<NotificationObserverToken> NotificationCenter::addObserverForName(std::string_view name,
                                                                                  std::shared_ptr<base::Object> sender,
                                                                                  Handler block) {
    auto token = std::make_shared<BlockToken>();
    auto registration = std::make_shared<Registration>();
    registration->observer = token;
    // This strong reference keeps the weak observer from expiring, so the sweep of gone observers
    // leaves the block alone even if the caller drops the token.
    registration->retainedObserver = token;
    registration->handler = std::move(block);
    registration->name = std::string(name);
    registration->anySender = sender == nullptr;
    registration->sender = sender;
    std::lock_guard lock(mutex_);
    registrations_.push_back(std::move(registration));
    return token;
}

void NotificationCenter::removeObserver(const std::weak_ptr<void>& observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& registration) {
        if (!sameOwner(registration->observer, observer)) return false;
        // A post in progress may hold this registration in its snapshot, where erasing it from the
        // list has no effect; the flag reaches it there.
        registration->removed = true;
        return true;
    });
}

void NotificationCenter::removeObserver(const std::weak_ptr<void>& observer, std::string_view name,
                                        const std::shared_ptr<base::Object>& sender) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& registration) {
        if (!sameOwner(registration->observer, observer)) return false;
        // The filter must equal the registered name. Removing "A" leaves a registration made for
        // any name in place, although that one also receives "A".
        if (!name.empty() && registration->name != name) return false;
        // In the same way, naming a sender leaves any-sender registrations, and those for a sender
        // that has gone, untouched.
        if (sender && (registration->anySender || registration->sender.lock() != sender)) return false;
        registration->removed = true;
        return true;
    });
}

std::vector<std::shared_ptr<NotificationCenter::Registration>> NotificationCenter::snapshotFor(
    const Notification& notification) {
    std::lock_guard lock(mutex_);
    // Forget observers that have gone.
    std::erase_if(registrations_, [](const std::shared_ptr<Registration>& registration) {
        return registration->observer.expired();
    });
    std::vector<std::shared_ptr<Registration>> wanted;
    for (const auto& registration : registrations_) {
        if (registration->wants(notification)) wanted.push_back(registration);
    }
    // The lock ends with this return, before any handler runs, so handlers can call back into the
    // centre without deadlock.
    return wanted;
}

void NotificationCenter::postNotification(const Notification& notification) {
    // Delivery works on a snapshot taken outside any handler, so handlers may
    // add and remove observers freely; the removed flag stops a registration
    // removed during this post from being called later in it.
    for (const auto& registration : snapshotFor(notification)) {
        if (registration->removed) continue;
        // The strong reference lasts for the handler call, so the observer cannot be destroyed
        // midway through it by another owner letting go.
        auto alive = registration->observer.lock();
        if (!alive) continue;
        registration->handler(notification);
    }
}

void NotificationCenter::postNotificationName(std::string_view name, base::Value object, base::Value userInfo) {
    postNotification(Notification{std::string(name), std::move(object), std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    // Counts registrations, not distinct observers: one observer registered for two names counts
    // as two.
    return static_cast<std::size_t>(std::count_if(registrations_.begin(), registrations_.end(),
                                                  [](const auto& r) { return !r->observer.expired(); }));
}

}  // namespace fnd
