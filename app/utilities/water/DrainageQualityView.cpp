/*
 * Loads one page of notices into a table and passes a tapped notice to the screen held as
 * delegate. The shared base runs the flow, while the two lists supply the request, the place of
 * the rows in the reply and the cells. starRequestData shows the HUD and calls sendRequest; the
 * answer, or an empty value for a failure, reaches finishRequestUpViewData, which hides the HUD,
 * tests the reply, copies the rows and reloads the table. finishBool_ turns true at the first
 * accepted reply and then blocks both new requests and late answers. The measurement cell at the
 * end takes no part in this flow.
 */
#include "app/utilities/water/DrainageQualityView.h"

#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kWaterNoticePath = "/water/main/RegularNewsList";
// These tags find the three labels again in a reused cell, so they must differ from one another.
constexpr long kOutageTitleTag = 1;
constexpr long kOutageDigestTag = 2;
constexpr long kOutageDateTag = 3;

std::shared_ptr<ui::Label> outageLabel(const ui::Rect& frame, long tag) {
    auto label = water_look::label(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height, "",
                                   ui::Font::fontWithName("Helvetica", 10));
    // Zero sets no line limit, so a long text can wrap inside its frame.
    label->setNumberOfLines(0);
    label->setTag(tag);
    return label;
}

void setOutageText(ui::TableViewCell& cell, long tag, const std::string& text) {
    // Does nothing when the cell has no label under the tag.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell.contentView()->viewWithTag(tag))) label->setText(text);
}

}  // namespace

// ---- what both lists share ----

void QualityListView::didCreate() {
    ui::View::didCreate();
    // The width is fixed at 320 points, while the height follows the view.
    tableView_ = ui::TableView::create({0, 0, 320, bounds().size.height});
    tableView_->setName(className());
    tableView_->setBackgroundColor(water_look::background());
    tableView_->setSeparatorColor(ui::Color::clearColor());
    // The table is owned by this view, so it gets weak references back; strong ones would form a
    // cycle that keeps both alive. sharedFromThis needs an owning pointer, which a constructor
    // would not have yet.
    auto self = sharedFromThis<QualityListView>();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(tableView_);
}

void QualityListView::starRequestData(const std::string& kind) {
    // Stops once a reply has been accepted, even one that held no rows. After a failure the flag
    // is still false and the request goes out again.
    if (finishBool_) return;
    // Made at the first request and shown again for later tries.
    if (!hud_) {
        hud_ = sdk::ProgressHUD::create(bounds());
        hud_->setLabelText("正在请求数据...");
        addSubview(hud_);
    }
    hud_->show(ui::Animated::Yes);
    sendRequest(kind);
}

bool QualityListView::isAcceptedNoticeReply(const std::optional<base::Value>& reply) {
    if (!isAcceptedWaterReply(reply)) return false;
    // A missing "errorMsg", or one that is not a string, is refused just like a text with content.
    // asDictionary is used unchecked, so the test above must have ruled out anything but an
    // object.
    const base::Value* message = reply->asDictionary()->find("errorMsg");
    return message != nullptr && message->isString() && message->stringValue().empty();
}

void QualityListView::finishRequestUpViewData(const std::optional<base::Value>& reply) {
    // Comes before the tests so that a failed or refused reply also clears the HUD. There is no
    // HUD if a reply is handed in without starRequestData.
    if (hud_) hud_->hide(ui::Animated::Yes);
    // A list asked again before its first answer has two requests out; the
    // later answer would add the same rows a second time.
    if (finishBool_ || !isAcceptedNoticeReply(reply)) return;
    // Set before the rows are looked at: an accepted reply with no row array leaves the table
    // empty and still ends the asking.
    finishBool_ = true;
    const base::Value* rows = rowsOf(*reply->asDictionary());
    if (rows && rows->isArray()) {
        // The rows are copied, since the pointer leads into the reply, which does not outlive this
        // call.
        for (const auto& row : *rows->asArray()) offArray_.push_back(row);
    }
    tableView_->reloadData();
}

// Both outcomes lead to finishRequestUpViewData, so the HUD is hidden on failure as well. The
// callbacks hold the list weakly and do not prolong its life while the request is out.
void QualityListView::requestFirstPage(const std::string& path, const std::string& channel, ReplyShape shape) {
    base::Dictionary parameters;
    parameters.set("channelid", base::Value(channel));
    parameters.set("page", base::Value(std::int64_t{1}));
    std::weak_ptr<QualityListView> weak = sharedFromThis<QualityListView>();
    QVHTTPRequestEngine::getInstance()->GET(
        ServerSettings::value(ServerSettings::kNewHost) + path, parameters,
        base::guard(weak, [shape](QualityListView& list, const QVHTTPRequestOperation::Pointer&,
                                  const QVHTTPRequestOperation::ResponseObject& reply) {
            // Without a shape the reply is passed on as it came.
            list.finishRequestUpViewData(shape ? shape(reply) : reply);
        }),
        base::guard(weak, [](QualityListView& list, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            list.finishRequestUpViewData(std::nullopt);
        }));
}

// A reused cell comes back with its old content, so callers must set every text again. The
// separator is placed once, at height - 1 (43 for 44-point rows, 64 for 65), so the height must
// agree with heightForRowAtIndexPath and stay the same for a table.
ui::TableViewCellPtr QualityListView::reusableRow(ui::TableView& table, double height) {
    if (auto cell = table.dequeueReusableCellWithIdentifier(kReuseIdentifier)) return cell;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kReuseIdentifier);
    cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
    cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
    cell->contentView()->addSubview(water_look::picture(10, height - 1, 300, 1, "Public-segmentationLine.png"));
    return cell;
}

// ---- water quality ----

std::shared_ptr<DrainageQualityView> DrainageQualityView::create(const ui::Rect& frame) {
    return adopt(new DrainageQualityView(frame));
}

// The notices of a kind are the water news channel of that kind ("1"
// water supply: channel 5, "2" drainage: channel 6). Its reply holds the
// rows in "data"."list", each naming its page in "link": the list is handed
// the envelope with "data" the rows and each row's page under "detail".
std::optional<base::Value> DrainageQualityView::noticeReply(std::optional<base::Value> channelReply) {
    // Passed on unchanged, for isAcceptedNoticeReply to refuse later.
    if (!channelReply || !channelReply->isDictionary()) return channelReply;
    // Works on a copy of the envelope, so "errorCode" and "errorMsg" stay in place for the
    // acceptance test.
    base::Dictionary reply = *channelReply->asDictionary();
    const base::Value* data = reply.find("data");
    const base::Array* list = data && data->isDictionary() ? data->asDictionary()->findArray("list") : nullptr;
    base::Array rows;
    if (list) {
        for (const base::Value& item : *list) {
            if (!item.isDictionary()) continue;
            base::Dictionary row = *item.asDictionary();
            // A "detail" already in the row wins. A row with title "A" and link "p" gains detail
            // "p" and keeps its link.
            if (!row.find("detail")) row.set("detail", row.get("link"));
            rows.push_back(base::Value(std::move(row)));
        }
    }
    // Must follow the loop: data and list point into this same dictionary, and replacing "data"
    // ends their life. Without a list the rows are an empty array, so the reply can still be
    // accepted.
    reply.set("data", base::Value(std::move(rows)));
    return base::Value(std::move(reply));
}

void DrainageQualityView::sendRequest(const std::string& kind) {
    // Any kind other than "2", an empty one included, asks for channel 5.
    requestFirstPage(kWaterNoticePath, kind == "2" ? "6" : "5", &DrainageQualityView::noticeReply);
}

const base::Value* DrainageQualityView::rowsOf(const base::Dictionary& reply) const { return reply.find("data"); }

ui::TableViewCellPtr DrainageQualityView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = reusableRow(table, 44);
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
    const auto index = static_cast<std::size_t>(ip.row);
    // A row past the end shows an empty text. A negative row becomes a huge unsigned index and
    // fails the same test.
    cell->textLabel()->setText(index < offArray().size() ? water_look::plainText(offArray()[index], "title") : std::string());
    return cell;
}

void DrainageQualityView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto index = static_cast<std::size_t>(ip.row);
    // The locked pointer keeps the screen alive during the call. The row is deselected below even
    // when there is no screen or no such row.
    if (auto screen = delegate(); screen && index < offArray().size()) screen->ToPushNextView(offArray()[index]);
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}

// ---- power outage ----

std::shared_ptr<ElectricQualityView> ElectricQualityView::create(const ui::Rect& frame) {
    return adopt(new ElectricQualityView(frame));
}

std::optional<base::Value> ElectricQualityView::reloadUpViewData(const std::string& kind) {
    // Uses a temporary request builder, so the worker thread shares no state with the list.
    return ShuiWuGetDataClass().getTingDianListData(kind);
}

// The reply is handed to the main thread while the list lives.
void ElectricQualityView::sendRequest(const std::string& kind) {
    // The kind is captured by value because the worker can still need it after this call has
    // returned.
    water_look::request(std::weak_ptr<ElectricQualityView>(sharedFromThis<ElectricQualityView>()),
                        [kind] { return reloadUpViewData(kind); },
                        [](ElectricQualityView& list, const std::optional<base::Value>& reply) {
                            list.finishRequestUpViewData(reply);
                        });
}

const base::Value* ElectricQualityView::rowsOf(const base::Dictionary& reply) const {
    const base::Value* data = reply.find("data");
    // The rows lie one level deeper than in the water list. Null, for a missing or differently
    // shaped "data", is taken as no rows.
    return data && data->isDictionary() ? data->asDictionary()->find("list") : nullptr;
}

ui::TableViewCellPtr ElectricQualityView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = reusableRow(table, 65);
    // A reused cell already has its labels; adding them again would stack new ones over the old.
    // They fill y 5 to 15, 20 to 50 and 50 to 60 of the 65-point row.
    if (!cell->contentView()->viewWithTag(kOutageTitleTag)) {
        cell->contentView()->addSubview(outageLabel({10, 5, 320, 10}, kOutageTitleTag));
        cell->contentView()->addSubview(outageLabel({15, 20, 260, 30}, kOutageDigestTag));
        cell->contentView()->addSubview(outageLabel({220, 50, 260, 10}, kOutageDateTag));
    }
    const auto index = static_cast<std::size_t>(ip.row);
    // Past the end an empty value stands in, and the three labels are still written, so no text of
    // an earlier row remains.
    const base::Value row = index < offArray().size() ? offArray()[index] : base::Value();
    setOutageText(*cell, kOutageTitleTag, water_look::plainText(row, "title"));
    setOutageText(*cell, kOutageDigestTag, water_look::plainText(row, "digest"));
    setOutageText(*cell, kOutageDateTag, water_look::plainText(row, "date"));
    return cell;
}

void ElectricQualityView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const auto index = static_cast<std::size_t>(ip.row);
    auto screen = delegate();
    if (!screen || index >= offArray().size()) return;
    // Left escaped, "a=1&amp;b=2" would be split at the "&" and name its second parameter "amp;b";
    // the replacement gives "a=1&b=2".
    const std::string link = base::text::replaceOccurrences(water_look::rowText(offArray()[index], "link"), "&amp;", "&");
    screen->ToPushNextView(base::Value(link));
}

// ---- the measurement row ----

std::shared_ptr<DrainageQualityCustomCell> DrainageQualityCustomCell::create(const std::string& reuseIdentifier) {
    return adopt(new DrainageQualityCustomCell(reuseIdentifier));
}

void DrainageQualityCustomCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundColor(ui::Color::rgb255(237, 237, 237));
    // Adds a 40-point-high grey label to the cell and returns it for the member to keep.
    const auto cellLabel = [this](double x, double width) {
        auto label = ui::Label::create({x, 0, width, 40});
        label->setBackgroundColor(ui::Color::rgb255(215, 215, 215));
        label->setTextColor(ui::Color::blackColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        contentView()->addSubview(label);
        return label;
    };
    // The first label ends at 200 and the second runs from 201 to 320, which leaves a one-point
    // gap between the columns.
    programLabel_ = cellLabel(0, 200);
    concentrationLabel_ = cellLabel(201, 119);
}
