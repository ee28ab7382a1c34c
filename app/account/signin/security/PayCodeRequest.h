#pragma once

#include <memory>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/VerificationCodeCountdown.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"

// The get-code tap of the pay-password screens.
namespace pay_code {

inline constexpr std::size_t kPhoneLength = 11;
inline constexpr const char* kBadNumberMessage = "手机号码不规范";

// Whether the screen refuses a number that is not 11 characters long
// before asking the server.
enum class NumberCheck { ElevenCharacters, LeftToTheServer };

// With NumberCheck::ElevenCharacters only a number of exactly 11
// characters gets a code: any other is refused at once with
// kBadNumberMessage and nothing is sent. The request runs on
// the screen's serial queue; back on the main thread a sent code starts the
// screen's countdown (only from rest: a code sent while it runs leaves it
// running) and a refusal shows the reply's "errorMsg" (nothing without a
// reply). A reply for a screen that has gone is dropped.
//
// `Screen` offers requestError(message) and codeCountdown().
template <typename Screen>
void requestCode(Screen& screen, std::weak_ptr<Screen> weak, const std::string& number, rt::OperationQueue& queue,
                 NumberCheck check = NumberCheck::ElevenCharacters) {
    if (check == NumberCheck::ElevenCharacters && base::text::utf16Length(number) != kPhoneLength) {
        screen.requestError(kBadNumberMessage);
        return;
    }
    queue.addOperationWithBlock([weak = std::move(weak), number] {
        auto reply = GetUserCenterData().getverifycode(number);
        rt::DispatchQueue::main()->async(base::guard(weak, [reply = std::move(reply)](Screen& self) {
            if (!account_reply::succeeded(reply)) {
                self.requestError(account_reply::messageOf(reply).value_or(""));
                return;
            }
            VerificationCodeCountdown& countdown = self.codeCountdown();
            if (!countdown.isCounting()) countdown.start();
        }));
    });
}

}  // namespace pay_code
