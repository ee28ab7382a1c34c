/*
 * Loads one kind of live channel into a table and passes a tapped row on to a delegate. The shared
 * base builds the table, sends the request and keeps the reply's rows; its subclasses supply the
 * request's type and what a tap does, and the television one also a loading panel. The rows stay
 * raw dictionaries in one array, which the row count, the cells and the taps all index; a channel
 * record is asked for only on a tap. Delegates are held weakly, so once one has gone a tap reaches
 * nobody.
 */
#include "app/video/screens/LiveChannelLists.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/video/screens/Live_ListCustomCell.h"
#include "platform/base/Guard.h"

namespace {

constexpr const char* kLoadingText = "正在加载...";

}  // namespace

// --- the shared list ---------------------------------------------------------

void LiveChannelListView::didCreate() {
    ui::View::didCreate();
    // A shared pointer to the view can't be had inside its constructor, so the table is made here.
    // The table gets weak references because the view owns it, and strong ones would keep both
    // alive for good.
    auto self = sharedFromThis<LiveChannelListView>();
    listTableView_ = KTGeneralControl::createTableView(bounds(), std::weak_ptr<ui::TableViewDataSource>(self),
                                                       std::weak_ptr<ui::TableViewDelegate>(self));
    listTableView_->setName("live.list");
    // Each row draws its own grey hairline; the table keeps its lines, drawn clear.
    listTableView_->setSeparatorStyle(ui::SeparatorStyle::SingleLine);
    listTableView_->setSeparatorColor(ui::Color::clearColor());
    addSubview(listTableView_);
    // Comes after the table is added, so that a panel lies over it, and before the request, so
    // that loadDidEnd() has a panel to hide however soon the reply arrives.
    loadWillStart();
    reloadLiveListDataSource();
}

void LiveChannelListView::reloadLiveListDataSource() {
    const std::string address = ServerSettings::value(ServerSettings::kNewHost) + "/Json";
    const base::Dictionary parameters{{"method", "livePay"}, {"type", listType()}};
    // Weak, so that a request under way doesn't keep a discarded list alive.
    auto weak = std::weak_ptr<LiveChannelListView>(sharedFromThis<LiveChannelListView>());
    QVHTTPRequestEngine::getInstance()->GET(
        address, parameters,
        base::guard(weak, [](LiveChannelListView& self, const QVHTTPRequestOperation::Pointer&,
                             const QVHTTPRequestOperation::ResponseObject& reply) {
            self.loadDidEnd();
            self.loaded(reply ? &*reply : nullptr);
        }),
        base::guard(weak, [](LiveChannelListView& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            // listArray_ isn't touched on this path, so a reload that fails keeps the rows already
            // shown.
            self.loadDidEnd();
            QVHTTPResponseProgress::httpRequestError(error);
        }));
}

void LiveChannelListView::loaded(const base::Value* reply) {
    // Cleared before the reply is looked at: a null reply, or one without a "list" array, then
    // empties the table instead of leaving old rows.
    listArray_.clear();
    if (const base::Array* list = reply ? reply->findArray("list") : nullptr) {
        // Rows are channel dictionaries; anything else in the list is passed over.
        for (const auto& row : *list) {
            // cellForRowAtIndexPath() and channelAt() dereference asDictionary() without a test
            // and depend on this check.
            if (row.isDictionary()) listArray_.push_back(row);
        }
    }
    listTableView_->reloadData();
}

long LiveChannelListView::numberOfRowsInSection(ui::TableView&, long) { return long(listArray_.size()); }

ui::TableViewCellPtr LiveChannelListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<Live_ListCustomCell>(
        table.dequeueReusableCellWithIdentifier(Live_ListCustomCell::kReuseIdentifier));
    if (!cell) cell = Live_ListCustomCell::create();
    cell->bulidCellContentWsModel(*listArray_[std::size_t(ip.row)].asDictionary(), isRadio());
    return cell;
}

std::shared_ptr<PZLiveChannelModel> LiveChannelListView::channelAt(const ui::IndexPath& ip) const {
    return PZLiveChannelModel::initWithDic(*listArray_.at(std::size_t(ip.row)).asDictionary());
}

// --- television ---------------------------------------------------------------

std::shared_ptr<Live_VideoListView> Live_VideoListView::initWithFrame(const ui::Rect& frame) {
    return adopt(new Live_VideoListView(frame));
}

Live_VideoListView::~Live_VideoListView() = default;

void Live_VideoListView::loadWillStart() {
    publicProgress_ = ProgressPanel::initWithDiscloseView(sharedFromThis<ui::View>());
    publicProgress_->setLabelText(kLoadingText);
    addSubview(publicProgress_);
    publicProgress_->show(ui::Animated::Yes);
}

void Live_VideoListView::loadDidEnd() {
    if (publicProgress_) publicProgress_->hide(ui::Animated::Yes);
}

void Live_VideoListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const auto model = channelAt(ip);
    if (auto delegate = delegate_.lock()) {
        // The delegate's types start from "0" and the request's from "1": television is "0" here
        // but "1" in listType().
        delegate->pushVideoDetailViewWithModel(model, model->title.value_or(""), "0");
    }
}

// --- radio ----------------------------------------------------------------

std::shared_ptr<Live_AudioListView> Live_AudioListView::initWithFrame(const ui::Rect& frame) {
    return adopt(new Live_AudioListView(frame));
}

void Live_AudioListView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const auto model = channelAt(ip);
    // Set after the record is built from the row, so it holds whatever type the row gave.
    model->type = PZLiveChannelModel::kRadio;
    if (auto delegate = delegate_.lock()) delegate->pushAudioListDetailView(model, model->title.value_or(""));
}
