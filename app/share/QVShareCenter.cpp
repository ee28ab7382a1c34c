/*
 * Holds one share request at a time and turns it into the texts the chosen network receives.
 * presentSnsIconSheetView stores the request, fills its gaps, marks the link and opens the sheet
 * with this object as delegate. didSelectTarget then picks a builder by share type, and the
 * builder writes into the sheet's ShareData from the stored fields. didFinishShare may notify the
 * success delegate, then drops the stored controller, image and strings. The builders read members
 * rather than arguments, so the request must be in place before a target is picked.
 */
#include "app/share/QVShareCenter.h"

#include <vector>

#include "app/network/ServerSettings.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/URL.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/ViewController.h"

namespace {

// Returns a reference to the function's static pointer, so getInstance and resetForTesting work on
// the same slot.
std::shared_ptr<QVShareCenter>& sharedSlot() {
    static std::shared_ptr<QVShareCenter> instance;
    return instance;
}

// The application's display name, "CFBundleDisplayName" of the bundle's
// information alone (no other name stands in for it); empty when the bundle
// names none, so that a share without a title keeps no title.
std::string displayName() {
    const base::Value* name = fnd::Bundle::mainBundle()->objectForInfoDictionaryKey(fnd::Bundle::kDisplayNameKey);
    const std::string* text = name ? name->asString() : nullptr;
    return text ? *text : std::string();
}

// The host name (and port) of a host setting, as it stands in a link.
std::string hostNameOf(std::string_view setting) {
    // The port has to stay in the result because the news builder searches for it as plain text
    // inside a link. A setting that parses to host "a.example" and port 8080 gives
    // "a.example:8080"; one without a URL or host gives an empty string.
    auto url = net::URL::withString(ServerSettings::value(setting));
    if (!url || !url->host()) return {};
    std::string name = *url->host();
    if (url->port()) name += ":" + std::to_string(*url->port());
    return name;
}

// The application's download page, on the old application host.
std::string downloadPage() { return ServerSettings::value(ServerSettings::kOldHost) + "/share/down"; }

bool isOneOf(const std::string& target, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (target == key) return true;
    }
    return false;
}

bool isAppTarget(const std::string& target) {
    return isOneOf(target, {sdk::kShareTargetWechatSession, sdk::kShareTargetWechatTimeline, sdk::kShareTargetQQ,
                            sdk::kShareTargetQzone});
}

bool isMessageTarget(const std::string& target) {
    return isOneOf(target, {sdk::kShareTargetEmail, sdk::kShareTargetSms});
}

sdk::TargetShareData targetData(const std::string& title, const std::string& text, const std::string& url) {
    return {title, text, url};
}

// The four app targets: the WeChat session and timeline as given, QQ and
// Qzone with the plain title and text.
void fillAppTargets(sdk::ShareExtConfig& ext, sdk::TargetShareData session, sdk::TargetShareData timeline,
                    const sdk::TargetShareData& plain) {
    // All four fields are written whichever app was picked. session and timeline arrive by value
    // and can be moved, while plain is needed twice and is copied.
    ext.wechatSessionData = std::move(session);
    ext.wechatTimelineData = std::move(timeline);
    ext.qqData = plain;
    ext.qzoneData = plain;
}

// The share sheet wants a mutable image pointer; nothing writes through it.
std::shared_ptr<ui::Image> sheetImage(const ui::ImagePtr& image) { return std::const_pointer_cast<ui::Image>(image); }

}  // namespace

std::shared_ptr<QVShareCenter> QVShareCenter::getInstance() {
    auto& slot = sharedSlot();
    // The constructor is protected, so std::make_shared cannot reach it. Ownership by a shared_ptr
    // is required all the same, because shared_from_this is called when the sheet opens and when
    // it finishes.
    if (!slot) slot = std::shared_ptr<QVShareCenter>(new QVShareCenter());
    return slot;
}

// Drops only the slot's reference: an instance held elsewhere lives on, while the next getInstance
// makes a fresh one.
void QVShareCenter::resetForTesting() { sharedSlot().reset(); }

void QVShareCenter::presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller,
                                            std::int64_t shareType, std::optional<std::string> shareTitle,
                                            ui::ImagePtr shareImage, std::optional<std::string> shareLink) {
    // The absent text is passed as nullopt, so the full overload later copies the title into it.
    presentSnsIconSheetView(controller, shareType, std::move(shareTitle), std::nullopt, std::move(shareImage),
                            std::move(shareLink));
}

void QVShareCenter::presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller,
                                            std::int64_t shareType, std::optional<std::string> shareTitle,
                                            std::optional<std::string> shareText, ui::ImagePtr shareImage,
                                            std::optional<std::string> shareLink) {
    // Overwrites whatever request was held. The controller is held strongly from here until
    // didFinishShare releases it.
    viewController_ = controller;
    shareTitle_ = std::move(shareTitle);
    shareImage_ = std::move(shareImage);
    shareLink_ = std::move(shareLink);
    shareType_ = shareType;
    shareText_ = std::move(shareText);

    // The title must be settled before the text, which copies it. With no title and no text, both
    // end up as the display name. An empty text that is present stays empty, whereas an empty
    // title is replaced.
    if (!shareTitle_ || shareTitle_->empty()) shareTitle_ = displayName();
    if (!shareText_) shareText_ = shareTitle_;
    if (!shareImage_) shareImage_ = ui::Image::imageNamed(kDefaultImageName);
    if (!shareLink_) shareLink_ = downloadPage();
    const char* separator = shareLink_->find('?') == std::string::npos ? "?" : "&";
    shareLink_ = *shareLink_ + separator + kShareMark;

    const std::vector<std::string> targets{
        std::string(sdk::kShareTargetWechatSession), std::string(sdk::kShareTargetWechatTimeline),
        std::string(sdk::kShareTargetSina),          std::string(sdk::kShareTargetQQ),
        std::string(sdk::kShareTargetQzone),         std::string(sdk::kShareTargetEmail),
        std::string(sdk::kShareTargetSms)};
    // This call comes last because it uses the completed title and image. The sheet gets a weak
    // reference to the centre, so it does not keep the centre alive.
    sdk::ShareClient::shared().presentShareSheet(controller, ServerSettings::value(ServerSettings::kShareAppKey), title(),
                                                 sheetImage(shareImage_), targets,
                                                 std::weak_ptr<sdk::ShareSheetDelegate>(shared_from_this()));
}

// A target that matches none of the six tests falls through to the SMS category.
std::string QVShareCenter::trackingCategoryForTarget(const std::string& target) {
    if (target == sdk::kShareTargetQQ) return "分享_QQ";
    if (target == sdk::kShareTargetWechatSession) return "分享_微信好友";
    if (target == sdk::kShareTargetWechatTimeline) return "分享_朋友圈";
    if (target == sdk::kShareTargetSina) return "分享_新浪";
    if (target == sdk::kShareTargetQzone) return "分享_QQ空间";
    if (target == sdk::kShareTargetEmail) return "分享_邮箱";
    return "分享_短信";
}

void QVShareCenter::didSelectTarget(const std::string& target, sdk::ShareData& data) {
    switch (shareType_) {
    case 0:
        // Types 0 and 4 use the same builder; the event recorded here is what sets type 0 apart.
        sdk::AppAnalytics::event(title(), kNewsEventLabel, trackingCategoryForTarget(target));
        shareNewsToSocialPlatform(target, data);
        break;
    case 1: shareDianBoDetailToSocialPlatform(target, data); break;
    case 2: shareBaoLiaoToSocialPlatform(target, data); break;
    case 3: shareGameCenterToSocialPlatform(target, data); break;
    case 4: shareNewsToSocialPlatform(target, data); break;
    case 5: shareLiveToSocialPlatform(target, data); break;
    case 6: shareToFriendsToSocialPlatform(target, data); break;
    default: break;
    }
}

void QVShareCenter::didFinishShare(const sdk::ShareResponse& response) {
    // The success delegate is foreign code and might drop the last other reference to this object.
    // The local pointer keeps the members valid for the resets below.
    auto keepAlive = shared_from_this();
    if (response.responseCode == sdk::kShareResponseSuccess && shareType_ == 4) {
        if (auto delegate = Successdelegate()) delegate->ShareSuccessView(plantformSt_);
    }
    // The request is released after any outcome, not just success. The share type and plantformSt_
    // keep their values.
    viewController_.reset();
    shareImage_.reset();
    shareTitle_.reset();
    shareLink_.reset();
    shareText_.reset();
}

void QVShareCenter::fillCommon(sdk::ShareData& data) const {
    data.shareImage = sheetImage(shareImage_);
    data.title = title();
}

void QVShareCenter::shareNewsToSocialPlatform(const std::string& target, sdk::ShareData& data) {
    fillCommon(data);
    shareLink_ = base::text::replaceOccurrences(link(), hostNameOf(ServerSettings::kShareNewsFromHost),
                            hostNameOf(ServerSettings::kShareNewsToHost));
    const std::string t = title(), x = text(), l = link(), n = displayName();
    auto& ext = data.extConfig;
    if (isAppTarget(target)) {
        fillAppTargets(ext, targetData(t, x, l), targetData(t, x, l), targetData(t, x, l));
    } else if (target == sdk::kShareTargetSina) {
        ext.sinaData.shareText = base::format("%@\n%@\n@%@", x, l, n);
    } else if (isMessageTarget(target)) {
        // E-mail and SMS use the general shareText, not a field of extConfig, and end with the
        // download page besides the news link.
        data.shareText = base::format("%@ \n%@\n 来自%@\n %@", x, l, n, downloadPage());
    }
}

void QVShareCenter::shareDianBoDetailToSocialPlatform(const std::string& target, sdk::ShareData& data) {
    // The Sina format must take three values and the message format two, in the order the shared
    // video builder passes them.
    shareVideoToSocialPlatform(target, data, VideoShareTexts{"点播视频", "%@\n%@\n%@", "%@\n来自%@"});
}

void QVShareCenter::shareLiveToSocialPlatform(const std::string& target, sdk::ShareData& data) {
    shareVideoToSocialPlatform(target, data, VideoShareTexts{"直播视频", "%@\n%@\n@%@", "%@\n来自%@\n"});
}

void QVShareCenter::shareVideoToSocialPlatform(const std::string& target, sdk::ShareData& data,
                                               const VideoShareTexts& texts) {
    fillCommon(data);
    const std::string t = title(), x = text(), l = link(), n = displayName();
    const std::string invitation = base::format("我正在用QuviMarskAPP看“%@”，你也快来下载试试吧。", t);
    auto& ext = data.extConfig;
    if (isAppTarget(target)) {
        // The session keeps the title and carries the long invitation as its text. The timeline
        // takes the invitation as its title, with the share text below it. QQ and Qzone get the
        // plain title and text.
        const std::string v = invitation + "点击下载立刻收看" + texts.kind;
        fillAppTargets(ext, targetData(t, v, l), targetData(v, x, l), targetData(t, x, l));
    } else if (target == sdk::kShareTargetSina) {
        ext.sinaData.shareText = base::format(texts.sinaFormat, invitation, l, n);
    } else if (isMessageTarget(target)) {
        // The link is joined to the invitation first, so both fill the first placeholder and the
        // display name fills the second.
        data.shareText = base::format(texts.messageFormat, invitation + l, n);
    }
}

void QVShareCenter::shareBaoLiaoToSocialPlatform(const std::string& target, sdk::ShareData& data) {
    // A title emptied since the sheet opened shares under the community's name.
    if (!shareTitle_ || shareTitle_->empty()) shareTitle_ = kTipOffDefaultTitle;
    // Has to follow the title fallback, since it copies the title into the share data.
    fillCommon(data);
    const std::string t = title(), x = text(), l = link();
    auto& ext = data.extConfig;
    // Picking either the WeChat session or QQ fills the fields of both; the timeline and Qzone
    // have branches of their own.
    if (target == sdk::kShareTargetWechatSession || target == sdk::kShareTargetQQ) {
        ext.wechatSessionData = targetData(t, x, l);
        ext.qqData = targetData(t, x, l);
    } else if (target == sdk::kShareTargetWechatTimeline) {
        ext.wechatTimelineData = targetData(t, x, l);
    } else if (target == sdk::kShareTargetQzone) {
        ext.qzoneData = targetData(t, base::format("%@ @QuviMarsk", x), l);
    } else if (target == sdk::kShareTargetSina) {
        // Here and in the message text the tip-off is quoted by its title; the share text is not
        // used.
        ext.sinaData.shareText = base::format("我正在用QuviMarskAPP看爆料:\n「%@」\n%@  @QuviMarsk", t, l);
    } else if (isMessageTarget(target)) {
        data.shareText = base::format("我正在用QuviMarskAPP看爆料:\n「%@」\n%@\n 来自QuviMarsk", t, l);
    }
}

void QVShareCenter::shareGameCenterToSocialPlatform(const std::string& target, sdk::ShareData& data) {
    // Left means the request's link is left out of e-mail and SMS. The app targets and Sina still
    // receive it.
    sharePlainTextToSocialPlatform(target, data, MessageLink::Left);
}

void QVShareCenter::shareToFriendsToSocialPlatform(const std::string& target, sdk::ShareData& data) {
    sharePlainTextToSocialPlatform(target, data, MessageLink::Included);
}

void QVShareCenter::sharePlainTextToSocialPlatform(const std::string& target, sdk::ShareData& data,
                                                   MessageLink messageLink) {
    fillCommon(data);
    const std::string t = title(), x = text(), l = link(), n = displayName();
    auto& ext = data.extConfig;
    if (isAppTarget(target)) {
        // The timeline gets the share text as its title as well, so the request's title does not
        // appear there.
        fillAppTargets(ext, targetData(t, x, l), targetData(x, x, l), targetData(t, x, l));
    } else if (target == sdk::kShareTargetSina) {
        ext.sinaData.shareText = base::format("%@\n%@\n@%@", x, l, n);
    } else if (isMessageTarget(target)) {
        // With text "T", link "L", name "N" and download page "D", Included gives the lines "T ",
        // "L", " 来自N", " D"; Left gives the same without "L" and without the space after "T".
        data.shareText = messageLink == MessageLink::Included
                             ? base::format("%@ \n%@\n 来自%@\n %@", x, l, n, downloadPage())
                             : base::format("%@\n 来自%@\n %@", x, n, downloadPage());
    }
}
