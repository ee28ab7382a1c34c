#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/frame/QVBasicViewController.h"

namespace fnd {
struct Notification;
}
class QVDianLiListView;
class QVInfoViewContainer;

// The electricity news in tabs, one paged list per channel. Kind 1: the
// four news channels under a tab bar, untitled; kind 4: the outage-notice
// channel "5" alone, titled "停电公告", without a tab bar; any other kind has
// no tabs. Swiping between pages is off (the tabs switch them). A tapped
// row's link opens the news detail through the screen table, when it is a
// web address. The kind is set before the view loads. Back dismisses.
//
// The water news tabs (QVShuiWuNewsListViewController) are this screen with
// their own tab sets, list, notification and tab rules: the hooks below.
class QVDianLiNewsListViewController : public QVBasicViewController {
public:
    static constexpr const char* kClassName = "QVDianLiNewsListViewController";
    static constexpr const char* kDetailScreen = "QVNewsDetailViewController";
    static constexpr std::int64_t kNewsKind = 1;
    static constexpr std::int64_t kOutageKind = 4;

    static std::shared_ptr<QVDianLiNewsListViewController> create();
    std::string className() const override { return kClassName; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    const std::vector<std::string>& channelNameArray() const { return channelNameArray_; }
    const std::vector<std::string>& channelIDArray() const { return channelIDArray_; }
    // The setters store only; loading the view replaces both for the kinds 1 and 4.
    void setChannelNameArray(std::vector<std::string> names) { channelNameArray_ = std::move(names); }
    void setChannelIDArray(std::vector<std::string> ids) { channelIDArray_ = std::move(ids); }

    void viewDidLoad() override;
    // The observer of "QVDianliShowDetailViewController".
    void showDetailViewWithLinkURL(const fnd::Notification& notification);

    const std::shared_ptr<QVInfoViewContainer>& container() const { return container_; }
    const std::vector<std::shared_ptr<QVDianLiListView>>& listViews() const { return listViews_; }

protected:
    QVDianLiNewsListViewController() = default;

    // Fills the tab titles and channel ids (and the title) of the kind.
    virtual void chooseTabs();
    virtual std::shared_ptr<QVDianLiListView> makeList() const;
    virtual std::string detailNotification() const;
    // A single tab hides the tab bar; pages switch by tab only.
    virtual bool hidesSingleTabBar() const { return true; }
    virtual bool swipesBetweenPages() const { return false; }
    // Shows the news detail screen made for a tapped row.
    virtual void showDetail(const std::shared_ptr<ui::ViewController>& detail);

    std::vector<std::string> channelNameArray_;
    std::vector<std::string> channelIDArray_;

private:
    std::int64_t type_ = 0;
    std::shared_ptr<QVInfoViewContainer> container_;
    std::vector<std::shared_ptr<QVDianLiListView>> listViews_;
};
