#pragma once

// What the coach order screens share about the signed-in user and their
// blocking requests: the sign-in test, the sign-in screen presented over a
// screen (the user centre's, by name, in a bar-less navigation controller
// of its own), and a request run on a worker whose answer reaches the
// screen on the main thread only while the screen lives. Main thread.

#include <functional>
#include <memory>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/controllers/ViewController.h"

namespace coach {

inline constexpr const char* kSignInScreen = "NewLoginViewController";

// A user is signed in: the personal record names a user id.
bool signedIn();
// Presents the sign-in screen over `screen` ("isComeFromTraffic" yes,
// "backType" 0), animated.
void presentSignIn(const std::shared_ptr<ui::ViewController>& screen);
// Pushes `next` on the screen's navigation stack, animated, with the given
// bottom-bar setting.
enum class BottomBar { Hidden, Shown };
void pushFrom(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& next, BottomBar bottomBar);

// Runs `request` on the global queue, then `answer` with its result on the
// main queue; dropped when the screen has gone meanwhile.
template <class Screen, class Result>
void onWorker(Screen& screen, std::function<Result()> request, std::function<void(Screen&, Result)> answer) {
    std::weak_ptr<ui::Responder> weak = screen.weak_from_this();
    rt::DispatchQueue::global()->async([weak, request = std::move(request), answer = std::move(answer)] {
        Result result = request();
        rt::DispatchQueue::main()->async(base::guard(weak, [result = std::move(result), answer](ui::Responder& self) {
            answer(static_cast<Screen&>(self), result);
        }));
    });
}

}  // namespace coach
