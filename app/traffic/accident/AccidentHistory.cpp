// The accident screen's second tab, "查看事故进度": the signed-in user's
// cases from the traffic server, each with its number, its time and an
// icon for its state; a pull reloads them. The part of
// AccidentMainViewController behind tab 2.

#include "app/account/record/InforResource.h"
#include "app/traffic/accident/AccidentMainViewController.h"
#include "app/traffic/client/TrafficRequest.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Fixed for all rows; the hairline in cellForRowAtIndexPath is placed at 84.5 to end exactly at
// this height, so change the two together.
constexpr double kAccidentHistoryRowHeight = 85;
constexpr const char* kHistoryTimeZone = "Asia/Shanghai";

// Turns a time in seconds since 1970, kept as text, into a date and time in the Shanghai zone
// whatever zone the device uses. A value of 0 would read "1970-01-01 08:00:00", eight hours ahead
// of UTC.
std::string historyTimeText(const base::Value& row) {
    // "deal_time" once the case was dealt with, else when it was sent.
    std::string seconds = row["deal_time"].description();
    // The test is on the text a null value describes itself with, so it must stay exactly
    // "<null>".
    if (seconds == "<null>") seconds = row["add_time"].description();
    fnd::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    // If the zone can't be found by name, the formatter keeps the zone it started with and the
    // text is still produced.
    if (auto zone = fnd::TimeZone::timeZoneWithName(kHistoryTimeZone)) formatter.setTimeZone(*zone);
    return formatter.stringFromDate(base::Date::fromTimeIntervalSince1970(base::Value(seconds).doubleValue()));
}

// The case number as text; a row without one (or with null) shows none.
std::string historyNumberText(const base::Value& row) {
    // The null test comes first because description() would put the text "<null>" on screen.
    const base::Value& number = row["accident_no"];
    return number.isNull() ? std::string() : number.description();
}

// The image numbers do not follow the status numbers: status 1 gives image 1, status 2 gives image
// 3, and any other value, such as 0 or 3, gives image 2.
const char* historyStatusImage(const base::Value& row) {
    switch (row["status"].intValue()) {
        case 1: return "Traffic_Accident_Status1.png";
        case 2: return "Traffic_Accident_Status3.png";
        default: return "Traffic_Accident_Status2.png";
    }
}

void historyLabel(ui::View& parent, const ui::Rect& frame, const std::string& text, const char* name) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(16));
    // Titles are wider than their text: the number title spans x 15 to 165 while the number itself
    // starts at 100. A filled background on the later label would cover part of the title's frame.
    label->setBackgroundColor(ui::Color::clearColor());
    parent.addSubview(label);
}

}  // namespace

// Builds the history list the first time and starts its first request. Later calls only point
// necessarysView_ at the second page again: they neither rebuild the table nor ask the server, so
// fresh data then comes from a pull.
void AccidentMainViewController::reloadAccidentCodeViewHistory() {
    // at(1) throws if the pages have not been put in bottomListArray_ yet, so they must be built
    // before this runs.
    necessarysView_ = bottomListArray_.at(1);
    if (myTableView_) return;
    const double width = myScrollView_->frame().size.width;
    myTableView_ = ui::TableView::create(ui::Rect(0, 0, width, pagerHeight() - 10), ui::TableViewStyle::Plain);
    myTableView_->setName("accidentHistory");
    myTableView_->setSeparatorColor(ui::Color::clearColor());
    myTableView_->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    // Table and pull header get weak pointers to this controller, which itself holds both of them.
    auto self = sharedFromThis<AccidentMainViewController>();
    myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    necessarysView_->addSubview(myTableView_);

    const ui::Size listSize = myTableView_->frame().size;
    // As large as the list and placed directly above its first row, at y = -height, so it stays
    // out of sight until the user pulls the list down.
    refreshHeaderView_ = GlimRefreshNewTableHeaderView::create(
        ui::Rect(0, -listSize.height, listSize.width, listSize.height), glim_position::kHeader);
    refreshHeaderView_->setDelegate(std::weak_ptr<GlimRefreshNewTableHeaderDelegate>(self));
    myTableView_->addSubview(refreshHeaderView_);
    // A clear footer that leaves 55 points of empty space under the last row.
    footView_ = ui::View::create(ui::Rect(0, 0, 320, 55));
    footView_->setBackgroundColor(ui::Color::clearColor());
    myTableView_->setTableFooterView(footView_);

    // Shown before the request starts, because finishAccidentHistoryData is what hides it again.
    showProgress();
    requestHistoryData();
}

void AccidentMainViewController::requestHistoryData() {
    // The first function sends the request and the second receives the reply together with the
    // controller, which then updates the list.
    startTrafficRequest<AccidentMainViewController>(
        sharedFromThis<AccidentMainViewController>(),
        [uid = InforResource::signedInUserId()](RankingPostData& client) {
            return client.getAccidentHistory(
                base::Dictionary{{"uid", uid}, {"sign", RankingPostData::accidentSign(uid)}});
        },
        [](AccidentMainViewController& self, const RankingPostData::Reply& answer) {
            self.finishAccidentHistoryData(answer);
        });
}

void AccidentMainViewController::finishAccidentHistoryData(const std::optional<base::Value>& answer) {
    // The list went with an unloaded view; a new one asks again when built.
    if (!myTableView_) return;
    hideProgress();
    // A missing or refused answer leaves historyArray_ and the visible rows as they were. A
    // successful one replaces the list, and if its "list" is not an array the table becomes empty.
    if (answer && trafficReplySucceeded(*answer)) {
        historyArray_.clear();
        const base::Value data = trafficReplyData(*answer);
        if (const base::Array* rows = data["list"].asArray()) {
            historyArray_.assign(rows->begin(), rows->end());
        }
        // Must follow the change to historyArray_, since the row count and the cells are read from
        // it.
        myTableView_->reloadData();
    }
    // Outside the success branch, so the pull header closes after a failed request too.
    doneLoadingTableViewData();
}

void AccidentMainViewController::doneLoadingTableViewData() {
    reloading_ = false;
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*myTableView_);
}

// A pull ends up in the same request as the first load, and its reply takes the same path through
// finishAccidentHistoryData.
void AccidentMainViewController::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView&) {
    reloadTrafficHistoryData();
}

void AccidentMainViewController::reloadTrafficHistoryData() {
    showProgress();
    requestHistoryData();
}

bool AccidentMainViewController::glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView&) {
    return reloading_;
}

base::Date AccidentMainViewController::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView&) {
    return rt::now();
}

long AccidentMainViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(historyArray_.size());
}

std::optional<double> AccidentMainViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kAccidentHistoryRowHeight;
}

ui::TableViewCellPtr AccidentMainViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // at() throws for a row outside the list; a negative row turns into a huge index and throws as
    // well.
    const base::Value& row = historyArray_.at(static_cast<std::size_t>(indexPath.row));
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "accidentHistoryRow");
    cell->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    ui::View& content = *cell->contentView();
    // Two lines of text, the number at y 20 and the time at y 55, with their values both starting
    // at x 100.
    historyLabel(content, ui::Rect(15, 20, 150, 20), "事故编号：", "accidentNumberTitle");
    historyLabel(content, ui::Rect(100, 20, 150, 20), historyNumberText(row), "accidentNumber");
    historyLabel(content, ui::Rect(15, 55, 100, 20), "上传时间：", "accidentTimeTitle");
    historyLabel(content, ui::Rect(100, 55, 165, 20), historyTimeText(row), "accidentTime");
    auto line = ui::ImageView::create(ui::Rect(0, 84.5, 320, 0.5));
    line->setImage(ui::Image::imageNamed("GameCentre-Line.png"));
    content.addSubview(line);
    auto status = ui::ImageView::create(ui::Rect(255, 30, 69, 30));
    status->setName("accidentStatus");
    status->setImage(ui::Image::imageNamed(historyStatusImage(row)));
    content.addSubview(status);
    return cell;
}
