#include "app/traffic/list/TrafficVoiceListView.h"

#include <algorithm>

#include "app/traffic/list/TrafficByLocationParameter.h"
#include "app/traffic/list/TrafficRowParts.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "platform/base/Format.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/marquee/MarqueeLabel.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

const ui::Color kListBackground = ui::Color::rgb255(238, 238, 238);
const ui::Color kStripTextColour = ui::Color::rgb255(250, 70, 70);
constexpr double kDimAlpha = 0.7;

// Row heights by what the row draws: every row draws the voice bubble,
// then the text box (taller with a thumbnail) or the picture box.
constexpr double kTextThumbnail = 256;
constexpr double kText = 171;
constexpr double kPictureOnly = 203;
constexpr double kBubbleOnly = 96;

double screenWidth() { return ui::Screen::mainScreen().bounds().size.width; }

ui::Color dimmedBlack() { return ui::Color::blackColor().colorWithAlphaComponent(kDimAlpha); }

}  // namespace

std::shared_ptr<TrafficVoiceListView> TrafficVoiceListView::initWithFrame(
    const ui::Rect& frame, std::weak_ptr<TrafficVoiceListViewDelegate> delegate) {
    return adopt(new TrafficVoiceListView(frame, std::move(delegate)));
}

TrafficVoiceListView::TrafficVoiceListView(const ui::Rect& frame,
                                           std::weak_ptr<TrafficVoiceListViewDelegate> delegate)
    : ui::View(frame), delegate_(std::move(delegate)) {}

void TrafficVoiceListView::didCreate() {
    ui::View::didCreate();
    auto self = sharedFromThis<TrafficVoiceListView>();
    setBackgroundColor(kListBackground);
    const ui::Size size = bounds().size;

    listTableView_ = ui::TableView::create(ui::Rect(0, 0, size.width, size.height));
    listTableView_->setName("listTable");
    listTableView_->setBackgroundColor(ui::Color::clearColor());
    listTableView_->setSeparatorColor(ui::Color::clearColor());
    listTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    listTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(listTableView_);

    // Just above the table's content, as high as the table.
    refreshHeaderView_ = GlimRefreshNewTableHeaderView::initWithFrame(
        ui::Rect(0, -size.height, size.width, size.height), glim_position::kHeader);
    refreshHeaderView_->setDelegate(std::weak_ptr<GlimRefreshNewTableHeaderDelegate>(self));
    listTableView_->addSubview(refreshHeaderView_);

    footView_ = ui::View::create(ui::Rect(0, 0, size.width, kFooterHeight));
    footView_->setBackgroundColor(ui::Color::clearColor());
    listTableView_->setTableFooterView(footView_);

    reportView_ = ui::View::create(ui::Rect(0, 0, screenWidth(), kBannerHeight));
    reportView_->setName("unreadBanner");
    reportView_->setBackgroundColor(dimmedBlack());
    reportView_->setHidden(true);
    reportLabel_ = traffic_row::label(reportView_->bounds(), 15, ui::Color::whiteColor(), ui::TextAlignment::Center,
                                      "unreadText");
    reportView_->addSubview(reportLabel_);
    auto bannerButton = ui::Button::create(reportView_->bounds());
    bannerButton->setName("unreadButton");
    bannerButton->addTarget(self, &TrafficVoiceListView::reportButtonPressed, ui::ControlEvent::TouchUpInside);
    reportView_->addSubview(bannerButton);
    addSubview(reportView_);
}

double TrafficVoiceListView::rowHeight(const TrafficReport& report) {
    const bool voice = report.voiceNum != "0";
    const bool thumbnail = !report.img1Thumb.empty();
    // The row draws its bubble whether or not the report has voice, so a
    // text or a picture without voice needs the same room as with it.
    if (!report.content.empty()) return thumbnail ? kTextThumbnail : kText;
    if (thumbnail) return kPictureOnly;
    // Neither text nor picture nor voice: nothing to show.
    return voice ? kBubbleOnly : 0;
}

void TrafficVoiceListView::setListArrayData(std::vector<TrafficReport> reports, std::vector<std::string> readIds) {
    listArray_ = std::move(reports);
    readArray_ = std::move(readIds);
    listTableView_->reloadData();
}

void TrafficVoiceListView::setIsReaderList(std::vector<std::string> readIds) {
    readArray_ = std::move(readIds);
    listTableView_->reloadData();
}

void TrafficVoiceListView::setReportViewInfor(std::int64_t unreadCount) {
    const bool shown = unreadCount != 0;
    if (shown) reportLabel_->setText(base::format(kUnreadFormat, unreadCount));
    reportView_->setHidden(!shown);
    if (shown) bringSubviewToFront(reportView_);
    // The list starts below the bar while it shows, so the bar covers
    // neither the notice strip at the list's top nor its first row.
    const ui::Size size = bounds().size;
    const double top = shown ? kBannerHeight : 0;
    listTableView_->setFrame(ui::Rect(0, top, size.width, size.height - top));
}

void TrafficVoiceListView::bulidListAdViewWsContent(const std::string& text) {
    removeListAdViewWsContent();
    const ui::Rect stripBounds(0, 0, screenWidth(), kStripHeight);
    adView_ = ui::View::create(stripBounds);
    adView_->setName("noticeStrip");
    adView_->setBackgroundColor(dimmedBlack());
    adView_->addSubview(traffic_row::picture(stripBounds, "Traffic_listAdBg_Image.png", "noticeBackground"));

    rateLabelOne_ = sdk::MarqueeLabel::create(stripBounds, kStripRate, kStripFadeLength);
    rateLabelOne_->setName("noticeText");
    rateLabelOne_->setNumberOfLines(1);
    rateLabelOne_->setTextAlignment(ui::TextAlignment::Left);
    rateLabelOne_->setOpaque(false);
    rateLabelOne_->setTextColor(kStripTextColour);
    rateLabelOne_->setBackgroundColor(ui::Color::clearColor());
    rateLabelOne_->setFont(ui::Font::fontWithName("Helvetica-Bold", 17));
    rateLabelOne_->setText(text);
    adView_->addSubview(rateLabelOne_);

    // The tap area belongs to the strip and goes away with it.
    auto tapArea = ui::Button::create(stripBounds);
    tapArea->setName("noticeButton");
    tapArea->addTarget(sharedFromThis<TrafficVoiceListView>(), &TrafficVoiceListView::adButtonPressed,
                       ui::ControlEvent::TouchUpInside);
    adView_->addSubview(tapArea);
    listTableView_->setTableHeaderView(adView_);
}

void TrafficVoiceListView::removeListAdViewWsContent() {
    if (!adView_) return;
    listTableView_->setTableHeaderView(nullptr);
    rateLabelOne_.reset();
    adView_->removeFromSuperview();
    adView_.reset();
}

void TrafficVoiceListView::startRunAdLabel() {
    if (rateLabelOne_) rateLabelOne_->restartLabel();
}

void TrafficVoiceListView::doneLoadingTableViewData() {
    refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*listTableView_);
}

std::shared_ptr<VoiceListCustomCell> TrafficVoiceListView::cellWithIndex(long row) const {
    return std::dynamic_pointer_cast<VoiceListCustomCell>(
        listTableView_->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
}

bool TrafficVoiceListView::isRead(const std::string& id) const {
    return std::find(readArray_.begin(), readArray_.end(), id) != readArray_.end();
}

void TrafficVoiceListView::stopListPlayback() const {
    auto player = TrafficPublicVoicePlayer::getInstance();
    if (player->getOldPlayClass() == TrafficPublicVoicePlayer::Caller::List) player->stopPlayVoice();
}

// ---- rows ----

long TrafficVoiceListView::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(listArray_.size());
}

ui::TableViewCellPtr TrafficVoiceListView::cellForRowAtIndexPath(ui::TableView& table,
                                                                 const ui::IndexPath& indexPath) {
    // A filling replaces what the row showed before.
    auto cell = std::dynamic_pointer_cast<VoiceListCustomCell>(
        table.dequeueReusableCellWithIdentifier(VoiceListCustomCell::kReuseIdentifier));
    if (!cell) {
        cell = VoiceListCustomCell::create();
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        cell->setBackgroundColor(kListBackground);
    }
    cell->setDelegate(std::weak_ptr<VoiceListCustomCellDelegate>(sharedFromThis<TrafficVoiceListView>()));
    const TrafficReport& report = listArray_[static_cast<std::size_t>(indexPath.row)];
    cell->bulidCellInfor(report);
    cell->setisReaderImage(isRead(report.id));
    return cell;
}

std::optional<double> TrafficVoiceListView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return rowHeight(listArray_[static_cast<std::size_t>(indexPath.row)]);
}

void TrafficVoiceListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // A copy: the owner may replace the list from inside the call.
    const TrafficReport report = listArray_[static_cast<std::size_t>(indexPath.row)];
    if (auto owner = delegate_.lock()) owner->pushTrafficDetailView(report);
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
}

// ---- playing one report ----

void TrafficVoiceListView::startPlayTraffic(const TrafficReport& report, VoiceListCustomCell& cell) {
    if (listCell_ && listCell_.get() != &cell) listCell_->stopPlayVoice();
    listCell_ = cell.sharedFromThis<VoiceListCustomCell>();

    auto player = TrafficPublicVoicePlayer::getInstance();
    player->bindingStopMethods(&TrafficVoiceListView::VoiceList_StopMethods,
                               &TrafficVoiceListView::VoiceList_CompleteMethods,
                               &TrafficVoiceListView::VoiceList_StartMethods,
                               &TrafficVoiceListView::VoiceList_CancelMethods);
    // A report without a recording is read out from its text.
    const bool recording = !report.audio.empty();
    player->startPlayVoiceWS(recording ? report.audio : report.content,
                             recording ? TrafficPublicVoicePlayer::ContentType::Address
                                     : TrafficPublicVoicePlayer::ContentType::Speech,
                             TrafficPublicVoicePlayer::Caller::List, sharedFromThis<TrafficVoiceListView>());
}

void TrafficVoiceListView::stopPlayTraffic(const TrafficReport&, VoiceListCustomCell&) {
    TrafficPublicVoicePlayer::getInstance()->stopPlayVoice();
}

void TrafficVoiceListView::VoiceList_StartMethods() {
    if (listCell_) listCell_->startPlayVoice();
}

void TrafficVoiceListView::VoiceList_StopMethods() {
    if (listCell_) listCell_->stopPlayVoice();
}

void TrafficVoiceListView::VoiceList_CompleteMethods() {
    if (listCell_) listCell_->fisnishPlayVoice();
}

void TrafficVoiceListView::VoiceList_CancelMethods() {
    // Only another face taking the player over cancels the row.
    if (TrafficPublicVoicePlayer::getInstance()->getOldPlayClass() == TrafficPublicVoicePlayer::Caller::List) return;
    if (listCell_) listCell_->cancelPlayVoice();
}

// ---- banner, strip, refresh ----

void TrafficVoiceListView::reportButtonPressed(ui::Button&) {
    stopListPlayback();
    TrafficByLocationParameter::getInstance().setRefreshBool(true);
    if (auto owner = delegate_.lock()) owner->reloadTrafficListData();
    setReportViewInfor(0);
}

void TrafficVoiceListView::adButtonPressed(ui::Button&) {
    if (auto owner = delegate_.lock()) owner->pushListAdDetailView();
}

void TrafficVoiceListView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
}

void TrafficVoiceListView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

void TrafficVoiceListView::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView&) {
    stopListPlayback();
    if (auto owner = delegate_.lock()) owner->reloadTrafficListData();
}

bool TrafficVoiceListView::glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView&) {
    return false;
}

base::Date TrafficVoiceListView::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView&) {
    return rt::now();
}
