#pragma once

// The Sina Weibo client (OAuth 2.0): posts a text, a text with a picture
// ("pic", multipart), reposts a message, and fetches the account's user
// information. A refused reply is decoded: the network's authorisation
// errors (21301 to 21333 in "error" or "error_code") start a new
// authorisation, other known codes give their own failure text.
//
// Settings ("SinaWeiBoClient.plist"), beside the base's: "PostMessageURL",
// "PostMessageWithImageURL", "ReportMessageURL", "GetUserInfoURL",
// "display". Parameters travel percent-encoded per value. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/share/social/VekSMClient2.h"

class SinaWeiBoClient : public VekSMClient2 {
public:
    static constexpr const char* kTooManySimilarError = "你刚刚已经发送过相似内容了哦，先休息一会吧";
    static constexpr const char* kTooManyPostsError = "发微博太多啦，休息一会儿吧";
    static constexpr const char* kNoSuchMessageError = "不存在的微博";
    static constexpr const char* kOwnMessageRepostError = "不能转发自己的微博";
    static constexpr const char* kDuplicateMessageError = "不能发布相同的微博";

    static std::shared_ptr<SinaWeiBoClient> create();
    std::string className() const override { return "SinaWeiBoClient"; }

    void beginAuthorize() override;
    bool publishMessageWithContent(const std::string& content) override;
    void publishMessageWithContent(const std::string& content, const std::string& imagePath) override;
    void publishMessageWithContent(const std::string& content, const ui::ImagePtr& image) override;
    void reportMessageWithContent(const std::string& content, const std::string& reportId) override;
    void getUserInformation() override;

    // Whether a code is one of the network's authorisation errors.
    static bool isAuthorizationError(std::int64_t code);
    // The failure text of a refused reply's "error" and "error_code".
    static std::string failureText(std::int64_t error, std::int64_t errorCode);

protected:
    SinaWeiBoClient() = default;
    void requestDidFinish(const std::string& prefix, std::int64_t status, const base::Data& bytes) override;

private:
    void publishWithPicture(const std::string& content, VekUploadFile picture);
    base::Dictionary tokenAndStatus(const std::string& content) const;
};
