/*
 * Sends payment requests for a registered application id and matches the returning URL to the
 * request that waits. sendReq() sets pendingCode_, pendingReturnURL() writes it into an address,
 * and handleOpenURL() clears it and posts the response to the delegate. registerApp() has to
 * succeed first, since both sending and URL handling need a non-empty id.
 */
#include "platform/sdk/payment/WeChatPayClient.h"

#include "platform/base/Text.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/payment/ReturnURL.h"

namespace sdk {

namespace {
constexpr const char* kWeChatPayFacility = "payment";
constexpr const char* kWeChatPayHost = "pay";

bool isComplete(const PayReq& r) {
    // A time stamp of 0 is the field's default and counts as missing.
    return !r.partnerId.empty() && !r.prepayId.empty() && !r.package.empty() && !r.nonceStr.empty() &&
           r.timeStamp != 0 && !r.sign.empty();
}
}  // namespace

WeChatPayClient& WeChatPayClient::shared() {
    static WeChatPayClient client;
    return client;
}

void WeChatPayClient::resetForTesting() { *this = WeChatPayClient(); }

bool WeChatPayClient::registerApp(const std::string& appId) {
    StandInLog::shared().record(kWeChatPayFacility, "wechatRegisterApp", appId);
    // An empty id is refused and leaves an earlier registration in place.
    if (appId.empty()) return false;
    appId_ = appId;
    return true;
}

bool WeChatPayClient::sendReq(const PayReq& r) {
    const bool sent = !appId_.empty() && appInstalled_ && isComplete(r);
    StandInLog::shared().record(
        kWeChatPayFacility, "wechatSendReq",
        base::Dictionary{{"partnerId", r.partnerId}, {"prepayId", r.prepayId}, {"package", r.package},
                         {"nonceStr", r.nonceStr}, {"timeStamp", static_cast<std::int64_t>(r.timeStamp)},
                         {"sign", r.sign}, {"sent", sent}});
    if (!sent) return false;
    requests_.push_back(r);
    // The scripted code serves one request: after setNextErrCode(-2) this request gets -2 and the
    // next one 0. A request still waiting has its code overwritten.
    pendingCode_ = std::exchange(nextCode_, kWXSuccess);
    return true;
}

// The slash is part of the host given to text(), which writes it unescaped; ReturnURL::parse()
// cuts it off again, so the host compares equal to "pay".
std::optional<std::string> WeChatPayClient::pendingReturnURL() const {
    if (!pendingCode_) return std::nullopt;
    // "<appId>://pay/?returnKey=&ret=0", as WeChat writes it.
    return ReturnURL{appId_, std::string(kWeChatPayHost) + "/", base::Dictionary{{"returnKey", ""}, {"ret", *pendingCode_}}}
        .text();
}

bool WeChatPayClient::handleOpenURL(const std::string& url, std::weak_ptr<WeChatApiDelegate> delegate) {
    const auto parsed = ReturnURL::parse(url);
    const bool ours = parsed && !appId_.empty() && parsed->scheme == appId_;
    const bool answers = ours && parsed->host == kWeChatPayHost && pendingCode_.has_value();
    StandInLog::shared().record(kWeChatPayFacility, "wechatHandleOpenURL",
                                base::Dictionary{{"url", url}, {"handled", ours}, {"answered", answers}});
    // A URL with our scheme counts as handled even when no request waits or the host differs, but
    // the delegate then hears nothing.
    if (!answers) return ours;
    pendingCode_.reset();
    PayResp response;
    const std::string* ret = parsed->items.findString("ret");
    // "ret=-2" gives -2; a missing or non-integer value becomes kWXErrCodeCommon.
    const auto code = ret ? base::text::scanWholeInteger(*ret) : std::nullopt;
    response.errCode = code ? static_cast<int>(*code) : kWXErrCodeCommon;
    if (const std::string* key = parsed->items.findString("returnKey")) response.returnKey = *key;
    rt::postToMainLoop([delegate = std::move(delegate), response] {
        if (auto d = delegate.lock()) d->onResp(response);
    });
    return true;
}

}  // namespace sdk
