/*
 * Shows a channel's news as a table that grows page by page. Entering a superview requests page 1,
 * and the footer's callback requests the page after the last one loaded. Successful replies go
 * through pageLoaded, which updates the rows, the page number and the end flag together. A tapped
 * row opens nothing here: its link is posted as a notification.
 */
#include "app/utilities/electricity/news/QVDianLiListView.h"

#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/refresh/RefreshFooterView.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kNewsRowIdentifier = "QVDianLiNewsCell";

// The item's text at `key`; a value that is no text reads as missing.
std::string newsField(const base::Value& item, std::string_view key) {
    // Items are stored unchecked, so one that is no dictionary must yield empty text here and show
    // as a blank row.
    const base::Value* value = item.isDictionary() ? item.asDictionary()->find(key) : nullptr;
    const std::string* text = value ? value->asString() : nullptr;
    return text ? *text : std::string();
}

std::shared_ptr<ui::Label> newsRowLabel(const ui::Rect& frame, double fontSize, long tag) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTag(tag);
    return label;
}

}  // namespace

std::shared_ptr<QVDianLiListView> QVDianLiListView::create() { return adopt(new QVDianLiListView()); }

void QVDianLiListView::didCreate() {
    ui::View::didCreate();
    tableView_ = ui::TableView::create();
    tableView_->setName("newsTable");
    // The table is owned by this view, so it gets weak references back; strong ones would form a
    // cycle.
    auto self = sharedFromThis<QVDianLiListView>();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(tableView_);
}

// The argument is ignored: each call fits the table to the current bounds and starts again at page
// 1, while the footer is built only once.
void QVDianLiListView::willMoveToSuperview(ui::View*) {
    tableView_->setFrame(bounds());
    reloadListView();
    if (!footer_) {
        std::weak_ptr<QVDianLiListView> weak = sharedFromThis<QVDianLiListView>();
        footer_ = sdk::RefreshFooterView::create(base::guard(weak, [](QVDianLiListView& list) { list.loadMore(); }));
        tableView_->addSubview(footer_);
    }
}

// Rows already shown stay until the reply for page 1 arrives; pageLoaded clears them.
void QVDianLiListView::reloadListView() {
    page_ = 1;
    loadListViewWithPage(1);
}

void QVDianLiListView::loadListViewWithPage(std::int64_t page) {
    base::Dictionary parameters;
    parameters.set("channelid", base::Value(channelID_));
    parameters.set("page", base::Value(page));
    std::weak_ptr<QVDianLiListView> weak = sharedFromThis<QVDianLiListView>();
    QVHTTPRequestEngine::getInstance()->GET(
        ServerSettings::value(ServerSettings::kNewHost) + listPath(), parameters,
        base::guard(weak, [page](QVDianLiListView& list, const QVHTTPRequestOperation::Pointer&,
                                 const QVHTTPRequestOperation::ResponseObject& reply) {
            // The page is captured with the request, so the reply is handled as the page asked
            // for, whatever page_ holds by then.
            list.pageLoaded(page, reply ? &*reply : nullptr);
        }),
        base::guard(weak, [](QVDianLiListView& list, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            list.endRefreshing();
        }));
}

void QVDianLiListView::pageLoaded(std::int64_t page, const base::Value* reply) {
    endRefreshing();
    const base::Dictionary* body = reply ? reply->asDictionary() : nullptr;
    const base::Value* isEnd = body ? body->find("isend") : nullptr;
    // A missing "isend" means more pages may follow, so loadMore keeps asking.
    isEnd_ = isEnd != nullptr && isEnd->boolValue();
    // Page 1 replaces the rows and later pages append: 20 rows plus a second page of 20 give 40.
    // The table must be reloaded after any such change, because cells index straight into
    // newsList_.
    if (page == 1) newsList_.clear();
    const base::Value* data = body ? body->find("data") : nullptr;
    const base::Value* list = data && data->isDictionary() ? data->asDictionary()->find("list") : nullptr;
    if (list && list->isArray()) {
        for (const auto& item : *list->asArray()) newsList_.push_back(item);
    }
    page_ = page;
    tableView_->reloadData();
}

void QVDianLiListView::endRefreshing() {
    // The first request goes out before the footer is created, hence the null check.
    if (footer_) footer_->endRefreshing();
}

void QVDianLiListView::loadMore() {
    if (isEnd_) {
        sdk::Toast::show(kLastPageToast);
        // No request is sent at the end, so no reply would reset the footer; it is done here.
        endRefreshing();
        return;
    }
    // page_ moves on only with a reply: at page 3 this asks for 4, and after a failure the next
    // pull asks for 4 again.
    loadListViewWithPage(page_ + 1);
}

ui::TableViewCellPtr QVDianLiListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kNewsRowIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kNewsRowIdentifier);
        // The tags are how a reused cell's labels are found below. The date label ends at y 54 (40
        // + 14), so a shorter row would not hold it.
        cell->contentView()->addSubview(newsRowLabel({8, 10, 280, 22}, 17, kTitleTag));
        cell->contentView()->addSubview(newsRowLabel({198, 40, 120, 14}, 13, kDateTag));
    }
    const base::Value& item = newsList_[static_cast<std::size_t>(ip.row)];
    if (auto title = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kTitleTag))) {
        title->setText(newsField(item, "title"));
    }
    if (auto date = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kDateTag))) {
        date->setText(newsField(item, "date"));
    }
    return cell;
}

void QVDianLiListView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= newsList_.size()) return;
    base::Dictionary userInfo;
    // An item without link text is still posted, with an empty link.
    userInfo.set(kLinkKey, base::Value(newsField(newsList_[static_cast<std::size_t>(ip.row)], "link")));
    fnd::NotificationCenter::defaultCenter().postNotificationName(detailNotification(), base::Value(),
                                                                  base::Value(std::move(userInfo)));
}

// As the table's delegate, this view receives the scroll events and passes them on to the footer.
void QVDianLiListView::scrollViewDidScroll(ui::ScrollView&) {
    if (footer_) footer_->scrollViewDidScroll();
}

void QVDianLiListView::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    if (footer_) footer_->scrollViewDidEndDragging();
}
