#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Guard.h"
#include "platform/base/Value.h"

namespace fnd {

// What is posted: a name, an object (usually the sender, as an object
// reference; sometimes a plain value) and a dictionary of details.
struct Notification {
    std::string name;
    base::Value object;
    base::Value userInfo;

    // The object as a platform object of that class; nullptr otherwise.
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return object.asObject<T>();
    }
};

// The token of a block observer; hand it back to removeObserver. The centre
// keeps the registration until then.
class NotificationObserverToken {
public:
    virtual ~NotificationObserverToken() = default;
};

// Delivers notifications to observers (NSNotificationCenter).
// - Delivery is synchronous, on the posting thread, in registration order.
// - An observer may remove itself or others while a notification is being
//   delivered: a removed observer is not called afterwards, also within the
//   same post. Observers added during a post are told only of later posts.
// - Observers are held weakly: one that has gone is skipped and forgotten.
// - A sender filter matches only posts whose object is that same platform
//   object; an empty name or a null sender matches any.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // addObserver:selector:name:object: — `handler` runs while `observer`
    // is alive (held strongly for the length of each call).
    void addObserver(std::weak_ptr<void> observer, Handler handler, std::string_view name = {},
                     std::shared_ptr<base::Object> sender = nullptr);
    // The same with a member function of the observer.
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, void (T::*method)(const Notification&), std::string_view name = {},
                     std::shared_ptr<base::Object> sender = nullptr) {
        std::weak_ptr<T> weak = observer;
        addObserver(std::weak_ptr<void>(observer),
                    base::guard(weak, [method](T& strong, const Notification& notification) {
                        (strong.*method)(notification);
                    }),
                    name, std::move(sender));
    }
    // addObserverForName:object:queue:usingBlock: with no queue (the posting
    // thread). The block stays registered until the token is removed.
    std::shared_ptr<NotificationObserverToken> addObserverForName(std::string_view name,
                                                                  std::shared_ptr<base::Object> sender, Handler block);

    // Every registration of the observer (or token).
    void removeObserver(const std::weak_ptr<void>& observer);
    // Those of its registrations that match the name (empty: any) and the
    // sender (null: any).
    void removeObserver(const std::weak_ptr<void>& observer, std::string_view name,
                        const std::shared_ptr<base::Object>& sender = nullptr);

    void postNotification(const Notification& notification);
    void postNotificationName(std::string_view name, base::Value object = {}, base::Value userInfo = {});

    // Live registrations (expired observers not counted); for tests.
    std::size_t observerCount() const;

private:
    struct Registration;
    std::vector<std::shared_ptr<Registration>> snapshotFor(const Notification& notification);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
};

}  // namespace fnd
