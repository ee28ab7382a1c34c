/*
 * Loads the food guide page by page and shows the articles as table rows. A load starts in
 * queryListData, which takes the page number from the base class; its reply goes through takePage
 * into dataArry_, which the table methods read. A pull-down resets the page number before loading.
 * The load generation ties each reply to its request, so one overtaken by a newer load changes
 * neither the rows nor the HUD.
 */
#include "app/shell/food/QVPZCateV.h"

#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/news/News.h"
#include "app/shell/food/QVPZCateCell.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/sdk/hud/ProgressHUD.h"

namespace {

// Gives nothing both when the key is absent and when its value isn't a string.
std::optional<std::string> textIn(const base::Dictionary& item, std::string_view key) {
    const base::Value* value = item.find(key);
    const std::string* text = value ? value->asString() : nullptr;
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// One element of a page's "list" as an article.
std::shared_ptr<News> articleFrom(const base::Dictionary& item) {
    auto article = News::create();
    article->newsId = textIn(item, "contentID");
    article->title = textIn(item, "title");
    article->date = textIn(item, "date");
    article->photo = textIn(item, "photo");
    article->sharedImageURL = article->photo;
    article->content = textIn(item, "summary");
    // The link is the content host followed directly by the address, with no separator added;
    // without an address the link stays unset.
    if (auto address = textIn(item, "contentUrl")) {
        article->link = base::format("%@%@", ServerSettings::value(ServerSettings::kContentHost), *address);
    }
    const base::Value* type = item.find("type");
    article->type = type ? type->intValue() : 0;
    return article;
}

}  // namespace

std::shared_ptr<QVPZCateV> QVPZCateV::initWithFrame(const ui::Rect& frame) { return adopt(new QVPZCateV(frame)); }

std::string QVPZCateV::pagePath(std::int64_t page) {
    if (page == 0) return kFirstPagePath;
    return base::format(kPagePathFormat, page + 1);
}

void QVPZCateV::didCreate() {
    KTBaseRefreshView::didCreate();
    setIsNeedHeadRefresh(true);
    publicProgress_ = sdk::ProgressHUD::initWithView(sharedFromThis<QVPZCateV>());
    publicProgress_->setName("publicProgress");
    addSubview(publicProgress_);
    // Has to come after the HUD is made, because queryListData shows it straight away.
    queryListData();
}

void QVPZCateV::queryListData() {
    publicProgress_->show(ui::Animated::Yes);
    // Kept with the request, so the reply is filed under the page it was asked for even if
    // currentPage() has changed meanwhile.
    const std::int64_t page = currentPage();
    // If load 1 is still running when a pull-down starts load 2, the late reply carries 1, no
    // longer matches, and is dropped.
    const std::uint64_t generation = ++loadGeneration_;
    const std::weak_ptr<QVPZCateV> weakSelf = sharedFromThis<QVPZCateV>();
    QVHTTPRequestEngine::getInstance()->getCateList(
        base::Dictionary{{"url", pagePath(page)}},
        base::guard(weakSelf,
                    [page, generation](QVPZCateV& list, const QVHTTPRequestOperation::Pointer&,
                                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        if (generation != list.loadGeneration_) return;
                        list.takePage(page, reply ? *reply : base::Value());
                    }),
        base::guard(weakSelf, [page, generation](QVPZCateV& list, const QVHTTPRequestOperation::Pointer&,
                                                 const fnd::Error&) {
            // A failure of an overtaken load must not hide the HUD or end the loading state, which
            // now belong to the newer load.
            if (generation != list.loadGeneration_) return;
            list.publicProgress_->hide(ui::Animated::Yes);
            list.doneLoadingTableViewData(PageLoadOutcome::Failed);
            // The rows still end with the last page taken; asking for page 1
            // next would list its articles twice.
            if (page == 0 && list.lastTakenPage_) list.setCurrentPage(*list.lastTakenPage_);
        }));
}

void QVPZCateV::takePage(std::int64_t page, const base::Value& reply) {
    publicProgress_->hide(ui::Animated::Yes);
    lastTakenPage_ = page;
    // Old rows go only once the new first page has arrived, so they stay visible during a reload
    // and survive a failed one. Later pages append. A first page without a "list" leaves the table
    // empty.
    if (page == 0) dataArry_.clear();
    if (const base::Array* items = reply.findArray("list")) {
        for (const auto& item : *items) {
            if (const base::Dictionary* fields = item.asDictionary()) dataArry_.push_back(articleFrom(*fields));
        }
    }
    baseTable()->reloadData();
    doneLoadingTableViewData();
}

void QVPZCateV::reloadFirstPage() {
    // Must precede the reload, since queryListData reads currentPage() to choose the page.
    setCurrentPage(0);
    reloadTableViewDataSource();
}

void QVPZCateV::glimRefreshTableDidTriggerRefresh(std::int32_t position) {
    if (position == glim_trigger::kHeader) return reloadFirstPage();
    KTBaseRefreshView::glimRefreshTableDidTriggerRefresh(position);
}

void QVPZCateV::elasticRefreshStartRefresh(sdk::ElasticRefreshView&) { reloadFirstPage(); }

long QVPZCateV::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArry_.size()); }

ui::TableViewCellPtr QVPZCateV::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<QVPZCateCell>(table.dequeueReusableCellWithIdentifier(QVPZCateCell::kReuseIdentifier));
    // The cast gives null when no cell is waiting or when it is of another type; both cases get a
    // new cell.
    if (!cell) cell = QVPZCateCell::create();
    cell->setCellContent(*dataArry_.at(static_cast<std::size_t>(ip.row)));
    return cell;
}

std::optional<double> QVPZCateV::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVPZCateCell::kHeight;
}

void QVPZCateV::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // The article is passed as the same pointer the rows hold, which lets the receiver find its
    // position by comparing pointers.
    if (selectRow_) selectRow_(dataArry_.at(static_cast<std::size_t>(ip.row)), dataArry_);
}
