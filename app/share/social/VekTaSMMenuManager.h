#pragma once

// The share menu: an action sheet that lists the networks of a bit mask
// (network i has the bit 1 << i, in the order of kNetworks) and "取消".
// In select mode a choice calls the success callback with the network's
// bit; in send mode the text, with that network's suffix after one blank,
// is posted through the bound account, the results coming back through the
// registry (the menu becomes its delegate), and a network that is not
// bound calls the no-authorisation callback instead. A callback that is
// not set is not called.
//
// One shared instance, made on first use; clearManager() lets it go. Each
// sheet keeps the networks of its own buttons. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/share/social/VekSMController.h"
#include "platform/ui/alerts/ActionSheet.h"

class VekTaSMMenuManager : public ui::ActionSheetDelegate,
                           public VekSMControllerDelegate,
                           public std::enable_shared_from_this<VekTaSMMenuManager> {
public:
    struct Network {
        const char* clientName;
        const char* chineseName;
        const char* menuItem;
    };
    static constexpr Network kNetworks[] = {
        {"SinaWeiBoClient", "新浪微博", "分享到新浪微博"},   {"QQWeiBoClient", "腾讯微博", "分享到腾讯微博"},
        {"RenRenClient", "人人网", "分享到人人网"},           {"KaiXinClient", "开心网", "分享到开心网"},
        {"DouBanWeiBoClient", "豆瓣网", "分享到豆瓣网"},      {"WYWeiBoClient", "网易微博", "分享到网易微博"},
        {"SouHuWeiBoClient", "搜狐微博", "分享到搜狐微博"},   {"TwitterClient", "twitter", "分享到twitter"},
        {"FacebookClient", "facebook", "分享到facebook"},
    };
    static constexpr const char* kCancelTitle = "取消";
    enum class Mode : long { Select = 0, Send = 1 };

    using Callback = std::function<void(std::int64_t clientBit)>;

    static std::shared_ptr<VekTaSMMenuManager> sharedManager();
    static void clearManager();

    std::int64_t shareMessageMenuItems() const { return shareMessageMenuItems_; }
    void setShareMessageMenuItems(std::int64_t mask) { shareMessageMenuItems_ = mask; }
    const std::string& messageNeedSend() const { return messageNeedSend_; }
    const std::optional<std::string>& defaultSuffix() const { return defaultSuffix_; }
    void setDefaultSuffix(std::optional<std::string> suffix) { defaultSuffix_ = std::move(suffix); }
    // The networks of the last sheet's buttons, in order.
    const std::vector<int>& shareMessageShowedIndexs() const { return shareMessageShowedIndexs_; }
    // The callbacks of the last menu shown.
    const Callback& shareMessageSucceedBlock() const { return shareMessageSucceedBlock_; }
    const Callback& shareMessageFailedBlock() const { return shareMessageFailedBlock_; }
    const Callback& noAuthorizedBlock() const { return noAuthorizedBlock_; }
    // The suffixes set per network, by network bit.
    const std::map<std::int64_t, std::string>& clientSuffixs() const { return clientSuffixs_; }

    // Select mode: `succeed` hears the chosen network's bit.
    void showShareMessageMenu(Callback succeed);
    // Send mode: posts `text` through the chosen network.
    void showShareMessageMenuAndSend(const std::string& text, Callback succeed, Callback noAuthorized,
                                     Callback failed);

    // Every network whose bit is in `clientMask` gets the suffix.
    void setSuffix(const std::string& suffix, std::int64_t clientMask);
    std::optional<std::string> suffixForClient(std::int64_t clientBit) const;
    std::string messageNeedSendWithSuffix(std::int64_t clientBit) const;
    // The networks' client names, Chinese names and menu items, in the
    // order of their bits.
    static std::vector<std::string> clientNames();
    static std::vector<std::string> clientChineseNames();
    static std::vector<std::string> shareMessageMenuItemNames();
    // The entries at the bit's position (its base-2 logarithm, whole); ""
    // past the lists (a bit above the ninth network) or for no bit at all.
    static std::string clientNameForEnum(std::int64_t clientBit);
    static std::string clientChineseNameForEnum(std::int64_t clientBit);

    // The sheet on screen, if any.
    std::shared_ptr<ui::ActionSheet> sheet() const { return sheet_.lock(); }

    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void publishMessageDidFinishWithClient(const std::string& clientName) override;
    void publishMessageDidFailWithClient(const std::string& clientName, const std::string& error) override;

private:
    VekTaSMMenuManager() = default;
    void showShareMessage(Mode mode);
    static std::optional<int> indexOfBit(std::int64_t clientBit);
    static std::int64_t bitOfClient(const std::string& clientName);
    static void call(const Callback& callback, std::int64_t clientBit);

    std::int64_t shareMessageMenuItems_ = 0;
    std::string messageNeedSend_;
    Callback shareMessageSucceedBlock_;
    Callback shareMessageFailedBlock_;
    Callback noAuthorizedBlock_;
    std::vector<int> shareMessageShowedIndexs_;
    std::optional<std::string> defaultSuffix_;
    std::map<std::int64_t, std::string> clientSuffixs_;
    // Each sheet's networks, by the sheet, so a second sheet does not
    // change what the first one's buttons mean.
    std::map<const ui::ActionSheet*, std::vector<int>> sheetIndexes_;
    std::weak_ptr<ui::ActionSheet> sheet_;
};
