/*
 * Lays out one flight record as a fixed card with a table of its cabins below. The record arrives
 * through the setters or fromProperties; viewDidLoad makes sure there is one, then builds the card
 * and after it the table. The card's labels copy their texts while it is built, whereas the table
 * reads model_ each time it asks for rows. A record set after loading would therefore reach the
 * table's callbacks but not the card.
 */
#include "app/tickets/flight/QVPlaneDetailViewController.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/NullSafe.h"
#include "app/tickets/flight/QVPlaneDetailTableViewCell.h"
#include "app/tickets/flight/TicketLook.h"
#include "platform/base/Format.h"
#include "platform/ui/text/TextMetrics.h"

namespace {

constexpr double kSideMargin = 15;
// The cabin table starts this far under the bar, 10 points below the card.
constexpr double kCabinTableTop = 125;
// The pill's size also fixes the two lines beside it, since addTimeRow derives their length from
// the pill's left edge.
constexpr double kPillWidth = 70;
constexpr double kPillHeight = 15;
constexpr double kFactIconSize = 16;

// A property that is absent gives no city at all, while one that is present goes through
// initWithDic and may give a city with empty strings.
std::shared_ptr<QVJHCityModel> cityFromRow(const base::Value* row) {
    return row ? QVJHCityModel::initWithDic(dictionaryOrEmpty(*row)) : nullptr;
}

}  // namespace

std::string mealText(const std::string& meal) { return meal == "0" ? "无食物" : "有食物"; }

std::string stopOverText(const std::string& stopNumber) {
    // The text is compared, not parsed, so only these two forms count as no stop; "1" gives "经停1".
    if (stopNumber.empty() || stopNumber == "0") return {};
    return "经停" + stopNumber;
}

std::shared_ptr<QVPlaneDetailViewController> QVPlaneDetailViewController::create() {
    return std::shared_ptr<QVPlaneDetailViewController>(new QVPlaneDetailViewController());
}

std::shared_ptr<QVPlaneDetailViewController> QVPlaneDetailViewController::fromProperties(
    const ScreenTable::Properties& properties) {
    auto screen = create();
    const base::Value* flight = properties.find("model");
    // A missing "model" is read as a null value, so the flight is still built through initWithDic
    // and not left unset.
    screen->setModel(QVPlaneInfoModel::initWithDic(dictionaryOrEmpty(flight ? *flight : base::Value::null())));
    if (const std::string* day = properties.findString("timerStr")) screen->setTimerStr(*day);
    screen->setStartModel(cityFromRow(properties.find("startModel")));
    screen->setEndModel(cityFromRow(properties.find("endModel")));
    return screen;
}

void QVPlaneDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    // Has to come before the card is built, because createMainV and its helpers dereference model_
    // without a test. A screen made by create() without a record then shows its fixed captions
    // with empty values.
    if (!model_) model_ = std::make_shared<QVPlaneInfoModel>();
    tickets::paintThemeBar(*this, kTitle);
    createMainV();
    createPlaneDetail();
}

void QVPlaneDetailViewController::createMainV() {
    const double width = view()->bounds().size.width;
    mainV_ = ui::View::create(ui::Rect(0, ios7Hight_ + kit::kBarHeight, width, kCardHeight));
    mainV_->setName("mainV");
    mainV_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(mainV_);

    // Half the width less one margin, so the day and the carrier meet in the middle without
    // overlapping: at 320 points they span 15 to 160 and 160 to 305.
    const double half = width / 2 - kSideMargin;
    mainV_->addSubview(tickets::ticketLabel("dayL", ui::Rect(kSideMargin, 10, half, 20), 16, 0,
                                            ui::Color::blackColor(), timerStr_));
    mainV_->addSubview(tickets::ticketLabel("carrierL", ui::Rect(width / 2, 10, half, 20), 15, 2, ui::Color::grey255(102),
                                            model_->carrier));
    addTimeRow(*mainV_, width);
    // The terminals always carry their suffix, an empty one too.
    const double third = (width - 2 * kSideMargin) / 3;
    // At 320 points a third is (320 − 30) / 3, about 96.7, so the three columns start at 15, 111.7
    // and 208.3.
    mainV_->addSubview(tickets::ticketLabel("startTerminal", ui::Rect(kSideMargin, 63, third, 20), 15, 0,
                                            ui::Color::blackColor(), base::format("%@航站楼", model_->OrgAirportTerminal)));
    // The label is added for a direct flight too; its text is then empty and the middle column
    // stays blank.
    mainV_->addSubview(tickets::ticketLabel("stopOverL", ui::Rect(kSideMargin + third, 63, third, 20), 15, 1,
                                            tickets::kThemeBlue, stopOverText(model_->stopNumber)));
    mainV_->addSubview(tickets::ticketLabel("endTerminal", ui::Rect(kSideMargin + 2 * third, 63, third, 20), 15, 2,
                                            ui::Color::blackColor(), base::format("%@航站楼", model_->DstAirportTerminal)));
    addFactsRow(*mainV_, width);
}

void QVPlaneDetailViewController::addTimeRow(ui::View& card, double width) {
    const double timeWidth = 70;
    card.addSubview(tickets::ticketLabel("startTime", ui::Rect(kSideMargin, 35, timeWidth, 25), 18, 0,
                                         ui::Color::blackColor(), fegeTime(model_->depTime)));
    card.addSubview(tickets::ticketLabel("endTime", ui::Rect(width - kSideMargin - timeWidth, 35, timeWidth, 25), 18, 2,
                                         ui::Color::blackColor(), fegeTime(model_->arrtime)));
    // A theme-blue line either side of the duration pill.
    const double pillLeft = (width - kPillWidth) / 2;
    // The vertical middle of the time labels, which start at 35 and are 25 high.
    const double lineTop = 35 + 12.5;
    const double lineStart = kSideMargin + timeWidth + 5;
    for (const double left : {lineStart, pillLeft + kPillWidth + 5}) {
        // Both lines share one length, which leaves 5 points free at each end. At 320 points the
        // pill starts at 125, so the length is 125 − 5 − 90 = 30: the left line runs from 90 to
        // 120 and the right one from 200 to 230, where 5 points remain before the arrival time at
        // 235.
        auto line = ui::View::create(ui::Rect(left, lineTop, pillLeft - 5 - lineStart, 0.5));
        line->setBackgroundColor(tickets::kThemeBlue);
        card.addSubview(line);
    }
    // Raised by half its height, to 47.5 − 7.5 = 40, so that the lines on both sides meet it at
    // mid-height.
    auto pill = tickets::ticketLabel("durationPill", ui::Rect(pillLeft, lineTop - kPillHeight / 2, kPillWidth, kPillHeight),
                                     15, 1, tickets::kThemeBlue, model_->FlightTime);
    pill->layer().setBorderColor(tickets::kThemeBlue);
    pill->layer().setBorderWidth(0.5);
    pill->layer().setCornerRadius(3);
    card.addSubview(pill);
}

void QVPlaneDetailViewController::addFactsRow(ui::View& card, double width) {
    const double top = 88;
    // Centres the 16-point icons on the 20-point labels, (20 − 16) / 2 = 2.
    const double iconTop = top + 2;
    const ui::Color factColour = ui::Color::grey255(102);
    card.addSubview(KTGeneralControl::createImageView(ui::Rect(kSideMargin, iconTop, kFactIconSize, kFactIconSize), "zaocan"));
    card.addSubview(tickets::ticketLabel("mealL", ui::Rect(kSideMargin + 20, top, 60, 20), 13, 0, factColour,
                                         mealText(model_->meal)));
    // Places icon and text as a group around the middle: at 320 points the icon starts at 100 and
    // the label runs from 120 to 220.
    const double punctualLeft = width / 2 - 60;
    card.addSubview(KTGeneralControl::createImageView(ui::Rect(punctualLeft, iconTop, kFactIconSize, kFactIconSize), "zhunshi"));
    card.addSubview(tickets::ticketLabel("punctualityL", ui::Rect(punctualLeft + 20, top, 100, 20), 13, 0, factColour,
                                         base::format("准点率%@", model_->PunctualityRate)));
    const double planeWidth = 80;
    const double planeLeft = width - kSideMargin - planeWidth;
    auto planeStyle = tickets::ticketLabel("planeStyleL", ui::Rect(planeLeft, top, planeWidth, 20), 13, 2, factColour,
                                           base::format("机型%@", model_->planeStyle));
    // The picture stands just left of the right-aligned text.
    const double textWidth = std::min(planeWidth, ui::TextMetrics::sizeWithFont(planeStyle->text(), planeStyle->font()).width);
    // With 320 points and a text 60 wide, the picture starts at 320 − 15 − 60 − 16 − 4 = 225 and
    // ends at 241, 4 points before the text at 245.
    card.addSubview(KTGeneralControl::createImageView(
        ui::Rect(width - kSideMargin - textWidth - kFactIconSize - 4, iconTop, kFactIconSize, kFactIconSize), "feiji"));
    card.addSubview(planeStyle);
}

void QVPlaneDetailViewController::createPlaneDetail() {
    const ui::Size size = view()->bounds().size;
    // Measured from the same bar height as the card's top, so card and table move together if the
    // bar changes.
    const double top = ios7Hight_ + kit::kBarHeight + kCabinTableTop;
    auto self = sharedFromThis<QVPlaneDetailViewController>();
    planDetailT_ = KTGeneralControl::createTableView(ui::Rect(0, top, size.width, size.height - top),
                                                     std::weak_ptr<ui::TableViewDataSource>(self),
                                                     std::weak_ptr<ui::TableViewDelegate>(self));
    planDetailT_->setName("planDetailT");
    planDetailT_->setBackgroundColor(ui::Color::whiteColor());
    // cellForRowAtIndexPath asks for a cell by this identifier and uses the cast result without a
    // null test, so the registration must stay and must produce this cell class.
    planDetailT_->registerClass(QVPlaneDetailTableViewCell::kReuseIdentifier,
                                [](const std::string&) { return QVPlaneDetailTableViewCell::create(); });
    view()->addSubview(planDetailT_);
}

long QVPlaneDetailViewController::numberOfRowsInSection(ui::TableView&, long) {
    // The test covers a call made before viewDidLoad has supplied a record; a flight without
    // cabins gives an empty table.
    return model_ ? static_cast<long>(model_->Cabin.size()) : 0;
}

ui::TableViewCellPtr QVPlaneDetailViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVPlaneDetailTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVPlaneDetailTableViewCell::kReuseIdentifier));
    // The row needs no range check as long as the count came from this same Cabin list; the list
    // must not shrink without a reload of the table.
    cell->setCellContent(*model_->Cabin[static_cast<std::size_t>(ip.row)]);
    return cell;
}

std::optional<double> QVPlaneDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Taken from the cell class because its labels and bottom line are laid out for exactly this
    // height.
    return QVPlaneDetailTableViewCell::kRowHeight;
}

void QVPlaneDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // A tap leads nowhere from here; the highlight is just faded out again so the row does not
    // stay selected.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
