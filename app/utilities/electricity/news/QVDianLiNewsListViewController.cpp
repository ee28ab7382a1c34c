#include "app/utilities/electricity/news/QVDianLiNewsListViewController.h"

#include "app/kit/banners/QVInfoViewContainer.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/utilities/electricity/news/QVDianLiListView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URL.h"

namespace {

// Only a web address opens the detail: the link comes from the server's
// list and the detail screen fetches it.
bool isWebAddress(const std::string& link) {
    auto url = net::URL::withString(link);
    if (!url) return false;
    return (url->hasScheme("http") || url->hasScheme("https")) && url->host() && !url->host()->empty();
}

}  // namespace

std::shared_ptr<QVDianLiNewsListViewController> QVDianLiNewsListViewController::create() {
    return std::shared_ptr<QVDianLiNewsListViewController>(new QVDianLiNewsListViewController());
}

void QVDianLiNewsListViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    titleBarView_->setTitle("");
    chooseTabs();

    // A view loaded again (after a memory warning) holds only the lists it
    // makes now.
    listViews_.clear();
    std::vector<QVModelChannel> channels;
    std::vector<QVInfoContent> contents;
    for (std::size_t i = 0; i < channelNameArray_.size(); ++i) {
        channels.push_back({channelNameArray_[i], channelIDArray_[i]});
        auto list = makeList();
        list->setChannelID(channelIDArray_[i]);
        listViews_.push_back(list);
        contents.emplace_back(std::static_pointer_cast<ui::View>(list));
    }

    const bool oneTab = channels.size() == 1 && hidesSingleTabBar();
    // The pages keep their place below the tab bar's row, hidden or not.
    container_ = QVInfoViewContainer::initWithTabItems(std::move(channels), std::move(contents), contentView_->bounds());
    if (oneTab) {
        container_->setTabbarViewHidden(true);
        container_->tabBar()->setHidden(true);
    }
    container_->setScrollEnable(swipesBetweenPages());
    contentView_->addSubview(container_);

    // Observed once however often the view loads, so a tapped row opens
    // one detail.
    auto self = sharedFromThis<QVDianLiNewsListViewController>();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.removeObserver(self, detailNotification());
    centre.addObserver(self, &QVDianLiNewsListViewController::showDetailViewWithLinkURL, detailNotification());
}

void QVDianLiNewsListViewController::chooseTabs() {
    if (type_ == kOutageKind) {
        channelNameArray_ = {"停电公告"};
        channelIDArray_ = {"5"};
        titleBarView_->setTitle("停电公告");
    } else if (type_ == kNewsKind) {
        channelNameArray_ = {"资讯要闻", "用电常识", "用电指南", "更多频道"};
        channelIDArray_ = {"2", "1", "3", "4"};
    }
}

std::shared_ptr<QVDianLiListView> QVDianLiNewsListViewController::makeList() const { return QVDianLiListView::create(); }

std::string QVDianLiNewsListViewController::detailNotification() const {
    return QVDianLiListView::kShowDetailNotification;
}

void QVDianLiNewsListViewController::showDetail(const std::shared_ptr<ui::ViewController>& detail) {
    presentViewController(detail, ui::Animated::Yes);
}

void QVDianLiNewsListViewController::showDetailViewWithLinkURL(const fnd::Notification& notification) {
    const std::string link = notification.userInfo.get(QVDianLiListView::kLinkKey).stringValue();
    if (!isWebAddress(link)) return;
    base::Dictionary properties;
    properties.set(QVDianLiListView::kLinkKey, base::Value(link));
    showDetail(ScreenTable::makeScreen(kDetailScreen, properties));
}
