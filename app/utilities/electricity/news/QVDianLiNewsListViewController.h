#pragma once

#include <cstdint>
#include <memory>
#include <string>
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
class QVDianLiNewsListViewController : public QVBasicViewController {
public:
    static constexpr const char* kClassName = "QVDianLiNewsListViewController";
    static constexpr const char* kDetailScreen = "QVNewsDetailViewController";
    static constexpr std::int64_t kNewsKind = 1;
    static constexpr std::int64_t kOutageKind = 4;

    static std::shared_ptr<QVDianLiNewsListViewController> create();
    std::string className() const override { return kClassName; }

    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    const std::vector<std::string>& channelNameArray() const { return channelNameArray_; }
    const std::vector<std::string>& channelIDArray() const { return channelIDArray_; }

    void viewDidLoad() override;
    // The observer of "QVDianliShowDetailViewController".
    void showDetailViewWithLinkURL(const fnd::Notification& notification);

    const std::shared_ptr<QVInfoViewContainer>& container() const { return container_; }
    const std::vector<std::shared_ptr<QVDianLiListView>>& listViews() const { return listViews_; }

private:
    QVDianLiNewsListViewController() = default;

    std::int64_t type_ = 0;
    std::vector<std::string> channelNameArray_;
    std::vector<std::string> channelIDArray_;
    std::shared_ptr<QVInfoViewContainer> container_;
    std::vector<std::shared_ptr<QVDianLiListView>> listViews_;
};
