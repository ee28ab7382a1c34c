/*
 * Fills in the water side of the inherited tabbed news screen: its channels, its list, the
 * notification it goes by and how a detail opens.
 */
#include "app/utilities/water/QVShuiWuNewsListViewController.h"

#include "app/utilities/water/QVShuiWuListView.h"
#include "platform/ui/controllers/NavigationController.h"

std::shared_ptr<QVShuiWuNewsListViewController> QVShuiWuNewsListViewController::create() {
    return std::shared_ptr<QVShuiWuNewsListViewController>(new QVShuiWuNewsListViewController());
}

void QVShuiWuNewsListViewController::chooseTabs() {
    // The two arrays run in parallel: index 0 pairs "企业动态" with channel "2" and index 1 pairs
    // "停水公告" with "1". Reorder or extend both together.
    if (type() == kNewsType) {
        channelNameArray_ = {"企业动态", "停水公告", "排水检修", "用水常识"};
        channelIDArray_ = {"2", "1", "3", "4"};
    } else if (type() == kQualityType) {
        channelNameArray_ = {"供水水质", "排水水质"};
        channelIDArray_ = {"5", "6"};
    }
}

std::shared_ptr<QVDianLiListView> QVShuiWuNewsListViewController::makeList() const { return QVShuiWuListView::create(); }

std::string QVShuiWuNewsListViewController::detailNotification() const {
    // Taken from the list's own constant, so that the name posted and the name expected cannot
    // drift apart.
    return QVShuiWuListView::kShowDetailNotification;
}

void QVShuiWuNewsListViewController::showDetail(const std::shared_ptr<ui::ViewController>& detail) {
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
