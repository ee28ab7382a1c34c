#pragma once

// The WeChat payment client (the WeChat API's registration, payment request
// and return handling). sendReq() hands a signed payment request to the
// WeChat application; its answer comes back through the application's URL
// handler as "<appId>://pay/?returnKey=&ret=<errCode>", which
// handleOpenURL() turns into onResp() of the given delegate, once per
// request. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The payment request (PayReq).
struct PayReq {
    std::string partnerId;
    std::string prepayId;
    std::string package;
    std::string nonceStr;
    std::uint32_t timeStamp = 0;
    std::string sign;

    bool operator==(const PayReq&) const = default;
};

// Error codes of a response.
inline constexpr int kWXSuccess = 0;
inline constexpr int kWXErrCodeCommon = -1;
inline constexpr int kWXErrCodeUserCancel = -2;

struct PayResp {
    int errCode = kWXSuccess;
    std::string errStr;
    std::string returnKey;
};

class WeChatApiDelegate {
public:
    virtual ~WeChatApiDelegate() = default;
    virtual void onResp(const PayResp& response) {}
};

class WeChatPayClient {
public:
    static WeChatPayClient& shared();
    void resetForTesting();

    // False for an empty application id.
    bool registerApp(const std::string& appId);
    const std::string& appId() const { return appId_; }
    bool isWXAppInstalled() const { return appInstalled_; }
    // False (nothing sent) before registration, without the WeChat
    // application, or when a field of the request is empty.
    bool sendReq(const PayReq& request);
    // True for URLs of the registered application id; the answer to a
    // waiting request reaches `delegate` on the main run loop.
    bool handleOpenURL(const std::string& url, std::weak_ptr<WeChatApiDelegate> delegate);

    // --- test driver ------------------------------------------------------
    void setAppInstalled(bool installed) { appInstalled_ = installed; }
    void setNextErrCode(int code) { nextCode_ = code; }
    bool isRequestPending() const { return pendingCode_.has_value(); }
    std::optional<std::string> pendingReturnURL() const;
    const std::vector<PayReq>& requests() const { return requests_; }

private:
    WeChatPayClient() = default;

    std::string appId_;
    bool appInstalled_ = true;
    int nextCode_ = kWXSuccess;
    std::optional<int> pendingCode_;
    std::vector<PayReq> requests_;
};

}  // namespace sdk
