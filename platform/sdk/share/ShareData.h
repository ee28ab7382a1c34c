#pragma once

// What the social-sharing client posts: an overall title, text and image,
// and per-target texts that the application fills when the user has picked
// a target (the client's share-data record with its extended configuration).

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Image;
}

namespace sdk {

// Target keys, in the order the share sheet usually lists them.
inline constexpr std::string_view kShareTargetWechatSession = "wxsession";
inline constexpr std::string_view kShareTargetWechatTimeline = "wxtimeline";
inline constexpr std::string_view kShareTargetSina = "sina";
inline constexpr std::string_view kShareTargetQQ = "qq";
inline constexpr std::string_view kShareTargetQzone = "qzone";
inline constexpr std::string_view kShareTargetEmail = "email";
inline constexpr std::string_view kShareTargetSms = "sms";
bool isKnownShareTarget(std::string_view target);

// The platforms a user can sign in with (the share client's sign-in).
inline constexpr std::string_view kLoginPlatformSina = kShareTargetSina;
inline constexpr std::string_view kLoginPlatformQzone = kShareTargetQzone;
inline constexpr std::string_view kLoginPlatformWechatSession = kShareTargetWechatSession;
inline constexpr std::string_view kLoginPlatformRenren = "renren";
// Networks an account can be bound to for sharing (the account binding).
inline constexpr std::string_view kLoginPlatformTencent = "tencent";
inline constexpr std::string_view kLoginPlatformDouban = "douban";
bool isLoginPlatform(std::string_view platform);

// Title, text and link of one target (WeChat session and timeline, QQ, Qzone).
struct TargetShareData {
    std::string title;
    std::string shareText;
    std::string url;

    bool operator==(const TargetShareData&) const = default;
};

struct SinaShareData {
    std::string shareText;

    bool operator==(const SinaShareData&) const = default;
};

struct ShareExtConfig {
    TargetShareData wechatSessionData;
    TargetShareData wechatTimelineData;
    TargetShareData qqData;
    TargetShareData qzoneData;
    SinaShareData sinaData;

    bool operator==(const ShareExtConfig&) const = default;
};

struct ShareData {
    std::string title;
    std::string shareText;
    std::shared_ptr<ui::Image> shareImage;
    ShareExtConfig extConfig;
};

// Response codes of a finished share.
inline constexpr int kShareResponseSuccess = 200;
inline constexpr int kShareResponseFailed = 510;
inline constexpr int kShareResponseCancel = 5005;

struct ShareResponse {
    int responseCode = kShareResponseSuccess;
    std::string target;  // the target the share went to (the platform of a sign-in); empty when none was chosen
};

// A platform account the client holds after a sign-in.
struct SocialAccount {
    std::string platform;
    std::string accessToken;

    bool operator==(const SocialAccount&) const = default;
};

}  // namespace sdk
