#pragma once

// What the user centre's and registration's tests add to the sign-in
// fixture: the user record and cache helpers, the JSON bodies of recorded
// requests, taps on named views, the alert on show and the screens pushed
// or presented from the screen table.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/account/signin/tests/signin_fixture.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "platform/foundation/UserDefaults.h"

namespace account_test {

using signin_test::kModalSeconds;

// The new number the backend sends codes to and registers, and the code it
// accepts for it.
inline constexpr const char* kNewNumber = "13900139000";
inline constexpr const char* kRightCode = "246810";

class AccountTest : public signin_test::SignInTest {
protected:
    void resetState() override {
        signin_test::SignInTest::resetState();
        for (auto& alert : ui::query::findAll<QVAlertView>(window)) alert->removeFromSuperview();
    }

    // Signs `uid` in by writing the record.
    static void signIn(const std::string& uid, base::Dictionary more = {}) {
        more.set("userId", uid);
        InforResource::writePersonalInfoFile(more);
    }

    static std::optional<base::Dictionary> cachedUserInfo() {
        return fnd::UserDefaults::standardUserDefaults()->dictionaryForKey("user_info_Detail");
    }

    // The JSON body of each request to the path, in order.
    std::vector<base::Dictionary> bodiesFor(const std::string& path) const {
        std::vector<base::Dictionary> bodies;
        for (auto& request : requestsFor(path)) {
            auto value = base::json::parse(request.body);
            const base::Dictionary* body = value ? value->asDictionary() : nullptr;
            bodies.push_back(body ? *body : base::Dictionary());
        }
        return bodies;
    }

    // A text member of a request body, "<missing>" when it is absent.
    static std::string memberOf(const base::Dictionary& body, const char* key) {
        const std::string* text = body.findString(key);
        return text ? *text : std::string("<missing>");
    }

    // Taps the view of that name under `root`.
    static void tapNamed(const std::shared_ptr<ui::View>& root, const std::string& name) {
        auto view = ui::query::find(root, name);
        ASSERT_TRUE(view) << name;
        ASSERT_TRUE(ui::TouchDriver::tap(*view)) << name;
    }

    // Taps where the middle of the view of that name lies on the screen, as a
    // finger would: whatever lies on top there answers (the user centre lays
    // a fresh panel of rows over the last at each build).
    static void tapWhereNamed(const std::shared_ptr<ui::View>& root, const std::string& name) {
        auto view = ui::query::find(root, name);
        ASSERT_TRUE(view) << name;
        ASSERT_TRUE(ui::TouchDriver::tap(view->convertPointToView(view->bounds().center(), nullptr))) << name;
    }

    // Whether a touch at the middle of the back button ("back") under
    // `root`, and 21 points above and below it, reaches that button: no
    // other view lies over it anywhere on its height.
    static ::testing::AssertionResult backAnswersOverItsHeight(const std::shared_ptr<ui::View>& root) {
        const auto back = ui::query::find<ui::Button>(root, "back");
        if (!back) return ::testing::AssertionFailure() << "no back button";
        const ui::Point centre = ui::TouchDriver::centerOf(*back);
        for (double dy : {-21.0, 0.0, 21.0}) {
            const auto hit = ui::TouchDriver::hitTest(ui::Point(centre.x, centre.y + dy));
            if (hit != back) {
                return ::testing::AssertionFailure()
                       << "a touch " << dy << " points from the middle reaches "
                       << (hit ? "\"" + hit->name() + "\"" : std::string("nothing"));
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The house alert on show, if any.
    std::shared_ptr<QVAlertView> shownAlert() const { return ui::query::find<QVAlertView>(window); }
    // Its message ("" without one), or nothing when no alert is on show.
    std::optional<std::string> alertMessage() const {
        auto alert = shownAlert();
        if (!alert) return std::nullopt;
        return alert->messageLabel() ? alert->messageLabel()->text() : std::string();
    }

    // Waits for the workers, the replies and the pictures, then lets
    // animations end.
    void finish(double seconds = kModalSeconds) {
        settleWithPictures();
        loop.advance(seconds);
        settleWithPictures();
    }

    // The placeholder on top of the stack, naming the class opened.
    static std::string topPlaceholder(const ui::NavigationController& stack) {
        auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(stack.topViewController());
        return placeholder ? placeholder->screenClassName() : std::string();
    }
};

}  // namespace account_test
