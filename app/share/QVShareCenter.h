#pragma once

// The one entry through which every screen shares to the social networks.
// A screen hands it a share request (presenting controller, share type,
// title, text, image, link); the centre fills in what is missing, marks the
// link as shared ("share=1"), and opens the social-sharing client's sheet
// with seven targets. When the user picks a target, the centre fills the
// texts that target receives according to the share type; when the share
// ends it tells the success delegate (type 4, code 200 only) and forgets
// the request. It holds at most one request: a new one replaces it.
//
// Share types: 0 news (with a tracking event), 1 video on demand, 2 tip-off,
// 3 game centre, 4 news without tracking, 5 live programme, 6 recommending
// the application. Any other type opens the sheet and fills no texts.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/share/ShareClient.h"
#include "platform/ui/image/Image.h"

namespace ui {
class ViewController;
}

class ShareSuccessViewDelegate {
public:
    virtual ~ShareSuccessViewDelegate() = default;
    virtual void ShareSuccessView(const std::optional<std::string>& platform) = 0;
};

class QVShareCenter : public sdk::ShareSheetDelegate, public std::enable_shared_from_this<QVShareCenter> {
public:
    static constexpr const char* kShareMark = "share=1";
    static constexpr const char* kDefaultImageName = "icon.png";
    static constexpr const char* kNewsEventLabel = "图文新闻页";
    static constexpr const char* kTipOffDefaultTitle = "爆料社区";

    // The shared centre, made on first use.
    static std::shared_ptr<QVShareCenter> getInstance();
    // Forgets the shared centre (tests).
    static void resetForTesting();

    // Opens the sheet over `controller`. A missing or empty title becomes
    // the display name, a missing text the title, a missing image the
    // bundle's "icon.png", a missing link the download page.
    void presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller, std::int64_t shareType,
                                 std::optional<std::string> shareTitle, std::optional<std::string> shareText,
                                 ui::ImagePtr shareImage, std::optional<std::string> shareLink);
    // The same without a text.
    void presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller, std::int64_t shareType,
                                 std::optional<std::string> shareTitle, ui::ImagePtr shareImage,
                                 std::optional<std::string> shareLink);

    // The builders: each fills the share data for the chosen target.
    void shareNewsToSocialPlatform(const std::string& target, sdk::ShareData& data);
    void shareDianBoDetailToSocialPlatform(const std::string& target, sdk::ShareData& data);
    void shareBaoLiaoToSocialPlatform(const std::string& target, sdk::ShareData& data);
    void shareGameCenterToSocialPlatform(const std::string& target, sdk::ShareData& data);
    void shareLiveToSocialPlatform(const std::string& target, sdk::ShareData& data);
    void shareToFriendsToSocialPlatform(const std::string& target, sdk::ShareData& data);

    // The sheet's callbacks.
    void didSelectTarget(const std::string& target, sdk::ShareData& data) override;
    void didFinishShare(const sdk::ShareResponse& response) override;

    // --- the request ------------------------------------------------------
    std::shared_ptr<ShareSuccessViewDelegate> Successdelegate() const { return successDelegate_.lock(); }
    void setSuccessdelegate(std::weak_ptr<ShareSuccessViewDelegate> d) { successDelegate_ = std::move(d); }
    const std::shared_ptr<ui::ViewController>& viewController() const { return viewController_; }
    void setViewController(std::shared_ptr<ui::ViewController> controller) { viewController_ = std::move(controller); }
    const ui::ImagePtr& shareImage() const { return shareImage_; }
    void setShareImage(ui::ImagePtr image) { shareImage_ = std::move(image); }
    const std::optional<std::string>& shareTitle() const { return shareTitle_; }
    void setShareTitle(std::optional<std::string> title) { shareTitle_ = std::move(title); }
    const std::optional<std::string>& shareText() const { return shareText_; }
    void setShareText(std::optional<std::string> text) { shareText_ = std::move(text); }
    const std::optional<std::string>& shareLink() const { return shareLink_; }
    void setShareLink(std::optional<std::string> link) { shareLink_ = std::move(link); }
    std::int64_t shareType() const { return shareType_; }
    void setShareType(std::int64_t type) { shareType_ = type; }
    const std::optional<std::string>& plantformSt() const { return plantformSt_; }
    void setPlantformSt(std::optional<std::string> text) { plantformSt_ = std::move(text); }

    // The category of the news tracking event for a target.
    static std::string trackingCategoryForTarget(const std::string& target);

protected:
    QVShareCenter() = default;

private:
    std::string title() const { return shareTitle_.value_or(std::string()); }
    std::string text() const { return shareText_.value_or(std::string()); }
    std::string link() const { return shareLink_.value_or(std::string()); }
    void fillCommon(sdk::ShareData& data) const;
    // On-demand and live video shares differ only in these texts.
    struct VideoShareTexts {
        const char* kind;           // what the app targets' text invites to watch
        const char* sinaFormat;     // invitation, link, display name
        const char* messageFormat;  // invitation with link, display name
    };
    void shareVideoToSocialPlatform(const std::string& target, sdk::ShareData& data, const VideoShareTexts& texts);
    // Game-centre and invite-a-friend shares differ only in whether the
    // e-mail and SMS text carries the link.
    enum class MessageLink { Included, Left };
    void sharePlainTextToSocialPlatform(const std::string& target, sdk::ShareData& data, MessageLink messageLink);

    std::weak_ptr<ShareSuccessViewDelegate> successDelegate_;
    std::shared_ptr<ui::ViewController> viewController_;
    ui::ImagePtr shareImage_;
    std::optional<std::string> shareTitle_;
    std::optional<std::string> shareText_;
    std::optional<std::string> shareLink_;
    std::int64_t shareType_ = 0;
    std::optional<std::string> plantformSt_;
};
