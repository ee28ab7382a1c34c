#pragma once

#include <memory>
#include <utility>

namespace base {

// Wraps `fn` so that it runs only while `receiver` is alive. A reply, timer or
// delayed call aimed at an object that has gone is dropped, never a crash.
// While `fn` runs the receiver is held strongly, so it cannot vanish mid-call.
//
//   connection.onFinish(base::guard(weak_from_this(), [](Screen& self, Data d) {
//       self.show(d);
//   }));
template <class T, class Fn>
auto guard(std::weak_ptr<T> receiver, Fn fn) {
    return [receiver = std::move(receiver), fn = std::move(fn)](auto&&... args) {
        if (auto strong = receiver.lock()) {
            fn(*strong, std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace base
