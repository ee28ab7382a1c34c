/*
 * Passes WeChat Pay's return address to its client and turns the client's answer into a
 * notification. install must run first, since it registers the application id and adds openURL to
 * the handlers.
 */
#include "app/coach/screens/CoachWeChatPayReturn.h"

#include <memory>

#include "app/coach/screens/bus_tickets_newPay_ViewController.h"
#include "app/network/ServerSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/payment/WeChatPayClient.h"
#include "platform/ui/app/Application.h"

namespace {

// Posts WeChat Pay's answer, whatever it says, for the payment screen.
class WeChatAnswerPoster : public sdk::WeChatApiDelegate {
public:
    void onResp(const sdk::PayResp&) override {
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            bus_tickets_newPay_ViewController::kWeChatReturnNotification);
    }
};

const std::shared_ptr<WeChatAnswerPoster>& answerPoster() {
    // The client gets a weak pointer, so this static must own the poster, or it would be gone
    // before the answer came.
    static const auto poster = std::make_shared<WeChatAnswerPoster>();
    return poster;
}

}  // namespace

bool CoachWeChatPayReturn::openURL(const std::string& url, const std::string&, const base::Value&) {
    const std::string appId = ServerSettings::value(ServerSettings::kWechatPayAppId);
    // Without the empty test, a missing id would make the prefix "://pay". False means that this
    // handler didn't take the address.
    if (appId.empty() || !url.starts_with(appId + "://pay")) return false;
    return sdk::WeChatPayClient::shared().handleOpenURL(url, std::weak_ptr<sdk::WeChatApiDelegate>(answerPoster()));
}

void CoachWeChatPayReturn::install() {
    sdk::WeChatPayClient::shared().registerApp(ServerSettings::value(ServerSettings::kWechatPayAppId));
    ui::Application::shared().addOpenURLHandler(&CoachWeChatPayReturn::openURL);
}
