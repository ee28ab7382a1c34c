/*
 * Shows a channel's programme guide as a table and passes taps on to a delegate. Moving into a
 * superview starts the request, and guideArrived replaces the rows, reloads the table and scrolls
 * to the programme on air. Cells and taps both read detailListArray_, and a tap compares the
 * entry's times with the clock to pick live play or the recording. The channel and the time are
 * read when the request is sent, so they have to be set before the view is added.
 */
#include "app/video/live/LMLiveDetailTableView.h"

#include <cmath>

#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/video/live/LiveStreamAddress.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"

LMLiveDetailTableView::LMLiveDetailTableView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<LMLiveDetailTableView> LMLiveDetailTableView::initWithFrame(const ui::Rect& frame) {
    return adopt(new LMLiveDetailTableView(frame));
}

void LMLiveDetailTableView::didCreate() {
    ui::View::didCreate();
    // A shared pointer to the view cannot be had in its constructor, so the table is set up here.
    // The table gets weak pointers because the view owns it, and strong ones would keep both alive
    // for good.
    auto self = sharedFromThis<LMLiveDetailTableView>();
    tableView_ = ui::TableView::create();
    tableView_->setName("guide");
    tableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(tableView_);
}

void LMLiveDetailTableView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The table lies in this view's own coordinates, so its origin is zero wherever the view
    // itself is placed.
    tableView_->setFrame(ui::Rect(ui::Point(), bounds().size));
}

void LMLiveDetailTableView::willMoveToSuperview(ui::View* newSuperview) {
    ui::View::willMoveToSuperview(newSuperview);
    // The superview is null when the view is being removed, and then nothing is requested. Each
    // new move into a superview asks for the guide again.
    if (newSuperview) requestGuide();
}

void LMLiveDetailTableView::requestGuide() {
    // The guide host setting carries its own scheme.
    const std::string address = ServerSettings::value(ServerSettings::kGuideHost) + kGuidePath;
    // Without a channel model, or with one that has no liveID, the channel is sent as an empty
    // text.
    const base::Dictionary parameters{{"channelid", channelModel_ ? channelModel_->liveID.value_or("") : ""},
                                      {"time", timeInterval_}};
    // The request must not keep the view alive; a reply that comes after the view has gone is
    // dropped by the guard.
    std::weak_ptr<LMLiveDetailTableView> weak = sharedFromThis<LMLiveDetailTableView>();
    QVHTTPRequestEngine::getInstance()->GET(
        address, parameters,
        base::guard(weak,
                    [](LMLiveDetailTableView& guide, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        guide.guideArrived(reply ? &*reply : nullptr);
                    }),
        [](const QVHTTPRequestOperation::Pointer&, const fnd::Error& error) {
            // Uses nothing of the view, so a failure is reported even after the guide has gone.
            // The rows already shown stay.
            QVHTTPResponseProgress::httpRequestError(error);
        });
}

void LMLiveDetailTableView::guideArrived(const base::Value* reply) {
    const base::Array* rows = reply ? reply->asArray() : nullptr;
    // A reply that is missing or not a list empties the guide, so the rows of an earlier reply do
    // not linger.
    detailListArray_ = rows ? *rows : base::Array();
    // Reloading comes before scrolling, because the table has to know the new rows before it can
    // scroll to one of them.
    tableView_->reloadData();
    // Read once, so that all rows are judged against the same moment.
    const double now = rt::now().timeIntervalSince1970();
    for (std::size_t row = 0; row < detailListArray_.size(); ++row) {
        if (LiveDetailCustomCell::timingOf(dictionaryOrEmpty(detailListArray_[row]), now) !=
            LiveDetailCustomCell::Timing::OnAir) {
            continue;
        }
        tableView_->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(row), 0),
                                           ui::TableScrollPosition::Middle, ui::Animated::No);
        // Only the first row on air is scrolled to, even if entries overlap.
        break;
    }
}

ui::TableViewCellPtr LMLiveDetailTableView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<LiveDetailCustomCell>(
        table.dequeueReusableCellWithIdentifier(LiveDetailCustomCell::kIdentifier));
    // There may be no cell to reuse yet, in which case a new one is made.
    if (!cell) cell = LiveDetailCustomCell::create();
    const auto row = static_cast<std::size_t>(ip.row);
    // A row that is no dictionary shows as an entry with no fields.
    cell->bulidCellContentWsModel(dictionaryOrEmpty(detailListArray_[row]), ip.row, std::nullopt);
    // Set as cells are filled, so it follows the on-air row only once the table has asked for that
    // row.
    if (cell->timing() == LiveDetailCustomCell::Timing::OnAir) currentCell_ = cell;
    return cell;
}

void LMLiveDetailTableView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const auto row = static_cast<std::size_t>(ip.row);
    const base::Value& entry = detailListArray_[row];
    const double now = rt::now().timeIntervalSince1970();
    // A programme still to come does nothing; one on air plays live, and one
    // that has ended, down to the very second of its end, plays from the
    // recording (the row shows that second as upcoming, the tap does not).
    const auto start = LiveDetailCustomCell::parseGuideTime(stringObjectForKey(entry, "start_time"));
    const auto end = LiveDetailCustomCell::parseGuideTime(stringObjectForKey(entry, "end_time"));
    // An entry with a start or end that cannot be parsed is treated like one still to come: the
    // tap does nothing.
    if (!start || !end || now < *start) return;
    auto cell = std::dynamic_pointer_cast<LiveDetailCustomCell>(table.cellForRowAtIndexPath(ip));
    auto delegate = delegate_.lock();
    if (!delegate || !cell) return;
    // With a start of 1000 and an end of 2000, a tap at 999 has already returned, taps at 1000 and
    // 1999 play live, and a tap at 2000 goes on to the recording.
    if (now < *end) {
        delegate->tableViewDidSelected(cell, live_address::kLiveFile);
        return;
    }
    // The recording is named by its start and end in whole seconds; the casts drop any fraction.
    delegate->tableViewDidSelected(cell, live_address::timeShiftName(static_cast<std::int64_t>(*start),
                                                                     static_cast<std::int64_t>(*end)));
}
