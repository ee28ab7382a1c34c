/*
 * Shows one channel's items as a paged table and keeps its loading state on the main thread.
 * starRequestData, a long enough pull and a scroll to the bottom lead to requestPage, which
 * fetches on a worker and hands the reply to finishRequestUpViewData. That step fills dataArray_,
 * from which the table callbacks draw rows and open details. currentInt_ and typeType_ must hold
 * their values before requestPage runs, because the request copies them.
 */
#include "app/utilities/water/ShuiWuInforListView.h"

#include <cmath>

#include "app/kit/lists/RefreshUpTableView.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"
#include "app/utilities/water/ShuiWuInforDetailViewController.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/base/Text.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kInforRowIdentifier = "ShuiWuInforCell";
constexpr long kInforTitleTag = 1;
constexpr long kInforSummaryTag = 2;
constexpr long kInforDateTag = 3;
constexpr double kArrowTurn = 3.14;

// Null when no label carries the tag. cellForRowAtIndexPath uses the result without a test, so
// rows queued under kInforRowIdentifier must come from makeInforRow, with the three tags in place.
std::shared_ptr<ui::Label> inforLabel(ui::TableViewCell& cell, long tag) {
    return std::dynamic_pointer_cast<ui::Label>(cell.contentView()->viewWithTag(tag));
}

ui::TableViewCellPtr makeInforRow() {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kInforRowIdentifier);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    auto& content = *cell->contentView();
    auto title = water_look::label(10, 0, 280, 30, "", ui::Font::boldSystemFontOfSize(16));
    title->setTag(kInforTitleTag);
    content.addSubview(title);
    auto summary = water_look::greyNote(10, 25, 280, "");
    summary->setTag(kInforSummaryTag);
    content.addSubview(summary);
    auto date = water_look::label(200, 45, 90, 20, "", ui::Font::systemFontOfSize(12));
    date->setTextColor(ui::Color::grayColor());
    date->setTextAlignment(ui::TextAlignment::Right);
    date->setTag(kInforDateTag);
    content.addSubview(date);
    // The table's own separators are clear, so the row draws its line itself, on its last point:
    // 76 - 1 = 75.
    content.addSubview(water_look::picture(0, ShuiWuInforListView::kRowHeight - 1, 320, 1,
                                           "Public-segmentationLine.png"));
    return cell;
}

}  // namespace

std::shared_ptr<ShuiWuInforListView> ShuiWuInforListView::initWithFrame(const ui::Rect& frame) {
    return adopt(new ShuiWuInforListView(frame));
}

void ShuiWuInforListView::didCreate() {
    ui::View::didCreate();
    tableView_ = ui::TableView::create({0, 0, 320, bounds().size.height});
    tableView_->setName("inforTable");
    tableView_->setBackgroundColor(water_look::background());
    tableView_->setSeparatorColor(ui::Color::clearColor());
    // The view owns the table, so the table gets weak references back; strong ones would form a
    // cycle and keep both alive.
    auto self = sharedFromThis<ShuiWuInforListView>();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // A height of 92 at y -92 puts the header's lower edge at 0, just above the first row, so it
    // comes into sight as the table is pulled down.
    header_ = RefreshUpTableView::initWithFrame({0, -92, 320, 92});
    tableView_->addSubview(header_);
    addSubview(tableView_);
}

void ShuiWuInforListView::starRequestData(const std::string& channelId) {
    channelID_ = channelId;
    // updateBool_ turns true with an accepted page, so choosing the channel again later keeps its
    // rows without a new request.
    if (!updateBool_) requestPage();
}

void ShuiWuInforListView::requestPage() {
    // Page and pull count are copied because both members may change before the reply comes back.
    const std::int64_t page = currentInt_;
    const std::uint64_t pulls = pulls_;
    water_look::request(std::weak_ptr<ShuiWuInforListView>(sharedFromThis<ShuiWuInforListView>()),
                        [type = typeType_, channel = channelID_, pageText = std::to_string(page)] {
                            return reloadUpViewData(type, channel, pageText);
                        },
                        [page, pulls](ShuiWuInforListView& list, const std::optional<base::Value>& reply) {
                            // Page 1 does not set pageLoading_, so its reply leaves the flag to a
                            // further page that may still be under way.
                            if (page > 1) {
                                list.pageLoading_ = false;
                                // A further page asked for before the last
                                // pull belongs to the list the pull replaced:
                                // it ends its load and places nothing.
                                if (pulls != list.pulls_) return;
                            }
                            list.finishRequestUpViewData(reply);
                        });
}

std::optional<base::Value> ShuiWuInforListView::reloadUpViewData(const std::string& typeType,
                                                                 const std::string& channelID,
                                                                 const std::string& page) {
    if (typeType == "1") return ShuiWuGetDataClass().getShuiWuInforListWithId(channelID, page);
    if (typeType == "2") return ShuiWuGetDataClass().getGongShuiListData(channelID, page);
    return std::nullopt;
}

void ShuiWuInforListView::finishRequestUpViewData(const std::optional<base::Value>& reply) {
    // Cleared before the table can move again: while it is set, scrollViewDidScroll forces the
    // offset back to -60.
    sleepBool_ = false;
    header_->startLoadingAnimation(false, tableView_.get());
    const bool accepted = isAcceptedWaterReply(reply);
    if (!accepted) {
        // A refused reply lets starRequestData ask again; with no reply at all the flag keeps its
        // value.
        if (reply) updateBool_ = false;
        // A bottom page that failed is asked again at the next bottom reach.
        if (currentInt_ > 1) --currentInt_;
        return;
    }
    updateBool_ = true;
    // Page 1 replaces the rows, further pages append. Clearing waits for an accepted reply, so a
    // failed refresh keeps the old rows on screen.
    if (currentInt_ == 1) dataArray_.clear();
    const base::Value* rows = reply->asDictionary()->find("list");
    if (rows && rows->isArray()) {
        for (const auto& row : *rows->asArray()) dataArray_.push_back(row);
    }
    // Full pages make the total an exact multiple: 20 rows after page 1 pass, while 27 after page
    // 2 differ from 40 and stop the paging.
    if (dataArray_.size() != static_cast<std::size_t>(currentInt_) * kPageSize) isEnd_ = false;
    tableView_->reloadData();
}

std::string ShuiWuInforListView::shortSummary(const std::string& content) {
    // Counted in UTF-16 units, not bytes. 30 units pass unchanged; 31 become the first 30 plus the
    // dots, 33 in all.
    if (base::text::utf16Length(content) <= kSummaryLength) return content;
    return base::text::substringToIndex(content, kSummaryLength) + "...";
}

ui::TableViewCellPtr ShuiWuInforListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kInforRowIdentifier);
    if (!cell) cell = makeInforRow();
    const auto index = static_cast<std::size_t>(ip.row);
    if (index >= dataArray_.size()) return cell;
    const base::Value& row = dataArray_[index];
    inforLabel(*cell, kInforTitleTag)->setText(water_look::plainText(row, "title"));
    const std::string summary = shortSummary(water_look::plainText(row, "content"));
    auto summaryLabel = inforLabel(*cell, kInforSummaryTag);
    const double needed =
        ui::TextMetrics::sizeWithFont(summary, ui::Font::systemFontOfSize(14), ui::Size{280, 1e9},
                                      ui::LineBreakMode::WordWrap)
            .height;
    // Set on every fill because a reused cell still has the height of the row it showed before.
    // Text measuring over 18 points gets 40 points, the rest 20.
    summaryLabel->setFrame({10, 25, 280, needed > 18 ? 40.0 : 20.0});
    summaryLabel->setText(summary);
    inforLabel(*cell, kInforDateTag)->setText(water_look::plainText(row, "date"));
    return cell;
}

void ShuiWuInforListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const auto index = static_cast<std::size_t>(ip.row);
    // The screen is held weakly and may be gone by the time of the tap; then nothing opens.
    auto control = superControl_.lock();
    if (!control || index >= dataArray_.size()) return;
    const base::Value& row = dataArray_[index];
    auto detail = ShuiWuInforDetailViewController::create();
    detail->setInforId(water_look::rowText(row, "newsId"));
    detail->setCurrentTitle(water_look::plainText(row, "title"));
    detail->setCurrentContent(water_look::plainText(row, "content"));
    control->presentViewController(detail, ui::Animated::Yes);
}

void ShuiWuInforListView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    // During a refresh the return also keeps a bottom page from being asked.
    if (sleepBool_) {
        scrollView.setContentOffset({0, kRefreshHold});
        return;
    }
    // The value grows with the pull: 30 points give 30 * 3.14 / 60 = 1.57, and 60 points give
    // 3.14.
    if (y < 0) header_->startMovingAnimation(true, static_cast<float>(-y * kArrowTurn / 60));
    // The offset at which the last row meets the lower edge: 20 rows make 1520 points, so a table
    // 400 high gives 1120. pageLoading_ keeps repeated callbacks there from raising currentInt_
    // again.
    const double bottom = scrollView.contentSize().height - scrollView.bounds().size.height;
    if (y == bottom && isEnd_ && !pageLoading_) {
        pageLoading_ = true;
        ++currentInt_;
        requestPage();
    }
}

void ShuiWuInforListView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    const double y = scrollView.contentOffset().y;
    if (y >= 0) return;
    // The state is set before requestPage copies it: pulls_ goes up so that further pages still
    // under way are told apart, and currentInt_ returns to 1 so that the reply replaces the rows.
    if (-y >= kRefreshPull) {
        sleepBool_ = true;
        header_->startLoadingAnimation(true, tableView_.get());
        ++pulls_;
        currentInt_ = 1;
        requestPage();
    } else {
        header_->startMovingAnimation(false, 0);
    }
}
