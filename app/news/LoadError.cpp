/*
 * Announces the end of a load through the default notification center, wrapping an error in a
 * LoadError so that it can travel as an object value.
 */
#include "app/news/LoadError.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Thread.h"

void postLoadNotification(std::string_view name, std::shared_ptr<base::Object> record, std::string_view errorKey,
                          const std::optional<fnd::Error>& error) {
    if (!rt::isMainThread()) {
        // The views are copied into strings because the lambda may run after the caller's text is
        // gone; the captured pointer keeps the record alive until then.
        rt::performOnMainThread([name = std::string(name), record = std::move(record), errorKey = std::string(errorKey),
                                 error] { postLoadNotification(name, record, errorKey, error); });
        return;
    }
    base::Value userInfo;
    if (error) {
        userInfo = base::Dictionary{
            {std::string(errorKey), base::Value(std::static_pointer_cast<base::Object>(std::make_shared<LoadError>(*error)))}};
    }
    fnd::NotificationCenter::defaultCenter().postNotificationName(name, base::Value(std::move(record)),
                                                                  std::move(userInfo));
}
