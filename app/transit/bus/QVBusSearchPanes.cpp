/*
 * Runs the bus search: a base pane owns the field, button, table and results, while two subclasses
 * supply the request and the result rows. A search starts in performTime, called by the button or
 * after a delay by a text change, goes out through sendSearch and comes back to showReply, which
 * replaces the results and reloads. The flag busSelectModel_ decides whether the row callbacks
 * read the tips or the results. Text changes lead to searches only after addTextFiledNotification
 * has been called.
 */
#include "app/transit/bus/QVBusSearchPanes.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/transit/bus/QVBusSearchCells.h"
#include "app/transit/bus/TransitDetailLayout.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Perform.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

constexpr double kSectionGap = 10;

// Numbered from 2 because searchTips puts the pane's own tip in front.
const char* const kSharedTips[] = {
    "2、系统将会列出所有符合的公交线路供您选择",
    "3、输入以后，点击搜索按钮，就可以得到所有相关线路的列表，列表显示票价",
    "4、点击您需要的线路，进入线路的公交详情，显示票价和首末班车时间",
};

// The engine's two callbacks as one: the reply, or nothing on failure.
template <class Reply>
void sendToEngine(void (QVHTTPRequestEngine::*endpoint)(const base::Dictionary&, QVHTTPRequestEngine::Success,
                                                        QVHTTPRequestEngine::Failure),
                  base::Dictionary query, Reply reply) {
    // A success without a body becomes an empty Value, not nullopt. showReply can so tell an empty
    // answer, which clears the list, from a failure, which leaves it alone.
    auto engine = QVHTTPRequestEngine::getInstance();
    ((*engine).*endpoint)(
        query, [reply](const auto&, const auto& object) { reply(object.value_or(base::Value())); },
        [reply](const auto&, const auto&) { reply(std::nullopt); });
}

}  // namespace

std::vector<std::string> transit::searchTips(std::string firstTip) {
    std::vector<std::string> tips{std::move(firstTip)};
    tips.insert(tips.end(), std::begin(kSharedTips), std::end(kSharedTips));
    return tips;
}

QVBusSearchPane::QVBusSearchPane(const ui::Rect& frame, std::string firstTip)
    : KTBaseRefreshView(frame), tipArry_(transit::searchTips(std::move(firstTip))) {}

// The setup happens here and not in the constructor because it needs sharedFromThis, which works
// only once a shared pointer owns the pane.
void QVBusSearchPane::didCreate() {
    KTBaseRefreshView::didCreate();
    createSearchView();
}

void QVBusSearchPane::createSearchView() {
    const double width = kit::screenWidth();
    // The 107 is the left margin of 10, a gap of 10, the button's 77 and the right margin of 10.
    // At 320 points the box spans 10 to 223 and the button 233 to 310.
    auto box = ui::View::create(ui::Rect(10, 10, width - 107, 44));
    box->setName("searchBox");
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer().setCornerRadius(3);
    box->layer().setBorderWidth(1);
    box->layer().setBorderColor(ui::Color::whiteColor());
    box->setClipsToBounds(true);
    addSubview(box);

    auto glass = ui::ImageView::create(ui::Rect(5, 13, 18, 18));
    glass->setImage(ui::Image::imageNamed("seach"));
    box->addSubview(glass);

    const auto boxSize = box->frame().size;
    searchTextF_ = ui::TextField::create(ui::Rect(glass->frame().maxX() + 5, 0, boxSize.width, boxSize.height));
    searchTextF_->setName("searchTextF");
    searchTextF_->setFont(ui::Font::systemFontOfSize(16));
    searchTextF_->setTextColor(ui::Color::grey255(153));
    searchTextF_->setTag(kSearchFieldTag);
    // Held weakly: the pane owns the field, so a strong reference back would keep both alive.
    searchTextF_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<QVBusSearchPane>()));
    box->addSubview(searchTextF_);

    searchButton_ = ui::Button::create(ui::Rect(box->frame().maxX() + 10, 10, 77, 44));
    searchButton_->setName("searchButton");
    searchButton_->setTitle("搜索", ui::ControlState::Normal);
    searchButton_->setTitleColor(transit::kModuleBlue, ui::ControlState::Normal);
    searchButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
    searchButton_->setBackgroundColor(ui::Color::whiteColor());
    searchButton_->layer().setCornerRadius(2);
    searchButton_->addTarget(sharedFromThis<QVBusSearchPane>(), &QVBusSearchPane::hideTextFKeyBoard,
                             ui::ControlEvent::TouchUpInside);
    addSubview(searchButton_);

    // The button ends at y 54, so the table moves down to 54 and loses 54 in height. A table that
    // started at y 0 with a height of 500 becomes 446 high and keeps its lower edge.
    const double top = searchButton_->frame().maxY();
    auto tableFrame = baseTable()->frame();
    tableFrame.origin.y = top;
    tableFrame.size.width = width;
    tableFrame.size.height -= top;
    baseTable()->setFrame(tableFrame);
}

// ---- observing and searching ----

void QVBusSearchPane::addTextFiledNotification() {
    // textDidChange is virtual, so the one registration here reaches the handler of the concrete
    // pane.
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<QVBusSearchPane>(),
                                                         &QVBusSearchPane::textDidChange,
                                                         ui::kTextFieldTextDidChangeNotification);
}

// Does not cancel a search that is already scheduled.
void QVBusSearchPane::removeTextFNotification() {
    fnd::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(sharedFromThis<QVBusSearchPane>()));
}

void QVBusSearchPane::scheduleSearch() {
    auto self = sharedFromThis<QVBusSearchPane>();
    // Cancelling finds the pending call by pane and selector, so both calls must use the same
    // pair. Changes at 0, 0.2 and 0.4 s thus lead to a single search at 0.9 s.
    rt::cancelPreviousPerformRequests(self, kPerformTimeSelector);
    rt::performAfterDelay(self, kPerformTimeSelector, [](QVBusSearchPane& pane) { pane.performTime(); },
                          kSearchDelay);
}

void QVBusSearchPane::hideTextFKeyBoard() {
    searchTextF_->resignFirstResponder();
    performTime();
}

void QVBusSearchPane::performTime() {
    // The callback keeps its own copy of this number for showReply to compare. If search 2 goes
    // out before reply 1 arrives, the counter is 2 and reply 1 is dropped.
    const std::uint64_t search = ++searchesSent_;
    // Comes before sending, so that even an immediate reply finds the start already signalled.
    searchWillStart();
    sendSearch(searchTextF_->text(),
               base::guard(std::weak_ptr<QVBusSearchPane>(sharedFromThis<QVBusSearchPane>()),
                           [search](QVBusSearchPane& pane, std::optional<base::Value> reply) {
                               pane.showReply(search, reply);
                           }));
}

void QVBusSearchPane::showReply(std::uint64_t search, const std::optional<base::Value>& reply) {
    // Must come before searchDidEnd, or an outdated reply would hide the indicator of the search
    // still running.
    if (search != searchesSent_) return;  // a later search is under way
    searchDidEnd();
    if (!reply) return;
    // Replaces the whole list but does not touch busSelectModel_: while the tips are showing, the
    // new results stay out of sight until an edit clears the flag.
    dataArry_ = QVBusLineModel::linesOfReply(*reply);
    baseTable()->reloadData();
}

bool QVBusSearchPane::shouldChangeCharactersInRange(ui::TextField& field, base::Range,
                                                    const std::string& replacement) {
    // The field still holds its old text at this point. Typing "2" into an empty field gives
    // false, and the reload swaps the tips for the results held so far.
    busSelectModel_ = field.text().empty() && replacement.empty();
    baseTable()->reloadData();
    return true;
}

// ---- table ----

long QVBusSearchPane::numberOfRowsInSection(ui::TableView&, long) {
    // Count, cell and height must choose their list by the same flag. For that reason a change of
    // the flag or of dataArry_ is followed by a reload.
    return static_cast<long>(busSelectModel_ ? tipArry_.size() : dataArry_.size());
}

ui::TableViewCellPtr QVBusSearchPane::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (!busSelectModel_) return resultCell(table, dataArry_[row]);
    auto cell = std::dynamic_pointer_cast<QVBusLineTipTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVBusLineTipTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVBusLineTipTableViewCell::create();
    cell->setCellContent(tipArry_[row]);
    return cell;
}

std::optional<double> QVBusSearchPane::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (!busSelectModel_) return resultRowHeight();
    return QVBusLineTipTableViewCell::heightForTip(tipArry_[static_cast<std::size_t>(ip.row)]);
}

std::optional<double> QVBusSearchPane::heightForHeaderInSection(ui::TableView&, long) { return kSectionGap; }

std::shared_ptr<ui::View> QVBusSearchPane::viewForHeaderInSection(ui::TableView&, long) {
    return transit::makeSectionGap(ui::Color::clearColor());
}

void QVBusSearchPane::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Tips are not selectable, and their row numbers must not be used to index dataArry_.
    if (busSelectModel_) return;
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // The callback gets a reference into dataArry_, which the next successful reply replaces; a
    // receiver that needs the line for longer must copy it.
    if (result_) result_(dataArry_[static_cast<std::size_t>(ip.row)]);
}

// ---- the line pane ----

QVBusLineV::QVBusLineV(const ui::Rect& frame) : QVBusSearchPane(frame, transit::kLineFirstTip) {}

std::shared_ptr<QVBusLineV> QVBusLineV::initWithFrame(const ui::Rect& frame) { return adopt(new QVBusLineV(frame)); }

std::shared_ptr<QVBusLineV> QVBusLineV::create(const ui::Rect& frame) { return initWithFrame(frame); }

void QVBusLineV::didCreate() {
    QVBusSearchPane::didCreate();
    // Created after the base's views and added last, so it lies above the field and the table.
    // searchWillStart uses it unchecked, so it has to exist before the first search.
    publicProgress_ = sdk::ProgressHUD::create(bounds());
    addSubview(publicProgress_);
}

// Sends no search itself; one scheduled by typing still runs.
bool QVBusLineV::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return false;
}

void QVBusLineV::sendSearch(const std::string& text, Reply reply) {
    sendToEngine(&QVHTTPRequestEngine::getBuslineList, {{"line", text}}, std::move(reply));
}

// With two overlapping searches this runs twice but searchDidEnd once, since showReply drops the
// older reply first.
void QVBusLineV::searchWillStart() { publicProgress_->show(ui::Animated::Yes); }

void QVBusLineV::searchDidEnd() { publicProgress_->hide(ui::Animated::Yes); }

// Tips and results share one table, so the separate reuse identifier keeps the two kinds of cell
// apart.
ui::TableViewCellPtr QVBusLineV::resultCell(ui::TableView& table, const QVBusLineModel& line) {
    auto cell = std::dynamic_pointer_cast<QVBusLineTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVBusLineTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVBusLineTableViewCell::create();
    cell->setCellContent(line);
    return cell;
}

double QVBusLineV::resultRowHeight() const { return QVBusLineTableViewCell::kRowHeight; }

// ---- the station pane ----

QVBusStationV::QVBusStationV(const ui::Rect& frame) : QVBusSearchPane(frame, transit::kStationFirstTip) {}

std::shared_ptr<QVBusStationV> QVBusStationV::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVBusStationV(frame));
}

std::shared_ptr<QVBusStationV> QVBusStationV::create(const ui::Rect& frame) { return initWithFrame(frame); }

// This pane leaves searchWillStart and searchDidEnd at their empty defaults, so its searches run
// without an indicator.
void QVBusStationV::sendSearch(const std::string& text, Reply reply) {
    sendToEngine(&QVHTTPRequestEngine::getBusStationList, {{"linename", text}}, std::move(reply));
}

ui::TableViewCellPtr QVBusStationV::resultCell(ui::TableView& table, const QVBusLineModel& line) {
    auto cell = std::dynamic_pointer_cast<QVBusStationTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVBusStationTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVBusStationTableViewCell::create();
    cell->contentLabel()->setText(line.linenumber);
    return cell;
}

double QVBusStationV::resultRowHeight() const { return QVBusStationTableViewCell::kRowHeight; }

// The notification is not read: performTime takes the text from the pane's own field when the
// delay ends, and so sends the latest text.
void QVBusLineV::lianXiangCiShuRu1(const fnd::Notification&) { scheduleSearch(); }

void QVBusStationV::lianXiangCiShuRu2(const fnd::Notification&) { scheduleSearch(); }
