/*
 * Shows one city's weather as a table with a day section and a night section, one forecast day at
 * a time. Loading the screen builds the segments, the table and the progress view, then looks up
 * the city's code in the list handed over and sends the request. The reply fills weatherArry_, and
 * currentModel_ points at the day being drawn. Choosing a segment only moves currentModel_ and
 * reloads the table, without another request. The city name and list have to be set before the
 * view loads, because the lookup runs once, at the end of viewDidLoad.
 */
#include "app/tickets/flight/QVAirWeatherDetailViewController.h"

#include <array>
#include <utility>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ServerSettings.h"
#include "app/tickets/flight/TicketLook.h"
#include "app/util/Utility.h"
#include "app/utilities/QVWeatherTableViewCell.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/toast/Toast.h"

namespace {

// In seconds, 24 × 3600; a tab's date is the load time plus one or two of these.
constexpr double kOneDay = 86400;
constexpr const char* kTabDayFormat = "MM月dd日";

using WeatherRow = std::pair<const char*, std::string QVWeatherModel::*>;

// Section 0 is the day, section 1 the night; four rows each.
const std::array<std::array<WeatherRow, 4>, 2> kWeatherRows{{
    {{{"白天天气", &QVWeatherModel::daystatus},
      {"白天风向", &QVWeatherModel::daydirection},
      {"白天风速", &QVWeatherModel::daypower},
      {"最高气温", &QVWeatherModel::heighttemp}}},
    {{{"晚间天气:", &QVWeatherModel::nightstatus},
      {"晚间风向:", &QVWeatherModel::nightdirection},
      {"晚间风速:", &QVWeatherModel::nightpower},
      {"最低气温:", &QVWeatherModel::lowtemp}}},
}};

}  // namespace

// The constructor is protected, so std::make_shared cannot reach it and the object is made with
// plain new. It has to live in a shared_ptr because the screen later calls sharedFromThis.
std::shared_ptr<QVAirWeatherDetailViewController> QVAirWeatherDetailViewController::create() {
    return std::shared_ptr<QVAirWeatherDetailViewController>(new QVAirWeatherDetailViewController());
}

std::shared_ptr<QVAirWeatherDetailViewController> QVAirWeatherDetailViewController::fromProperties(
    const ScreenTable::Properties& properties) {
    auto screen = create();
    if (const std::string* name = properties.findString("planeCityStr")) screen->setPlaneCityStr(*name);
    const base::Value* cities = properties.find("cityS");
    // A missing "cityS" leaves rows null just as a null from asArray() does; the city list then
    // stays empty and the lookup finds nothing.
    if (const base::Array* rows = cities ? cities->asArray() : nullptr) {
        QVJHCityList list;
        // Each array element yields one list entry; one without usable fields becomes a city with
        // empty strings instead of being dropped.
        for (const auto& row : *rows) list.push_back(QVJHCityModel::initWithDic(dictionaryOrEmpty(row)));
        screen->setCityS(std::move(list));
    }
    return screen;
}

void QVAirWeatherDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(235));
    tickets::paintThemeBar(*this, kTitle);
    weatherArry_.clear();
    const ui::Size size = view()->bounds().size;
    const double top = ios7Hight_ + kit::kBarHeight;
    createChooser(top, size.width);
    createTable(top + kChooserHeight, size);
    publicProgress_ = sdk::ProgressHUD::initWithView(view());
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
    // Comes last because the request shows publicProgress_ and its reply reloads airWeatherT_, so
    // both must exist by now.
    getPlaneNumberRequest();
}

void QVAirWeatherDetailViewController::createChooser(double top, double width) {
    // The time is read once, so both date tabs count from the same moment. Opened on 30 April, the
    // tabs read 今天, 05月01日 and 05月02日.
    currentDate_ = rt::now();
    segmentedCtr_ = sdk::StripeSegmentedControl::create(
        {"今天", Utility::formateDate(currentDate_ + kOneDay, kTabDayFormat),
         Utility::formateDate(currentDate_ + 2 * kOneDay, kTabDayFormat)},
        ui::Rect(0, top, width, kChooserHeight));
    segmentedCtr_->setName("segmentedCtr");
    segmentedCtr_->setBackgroundColor(ui::Color::whiteColor());
    segmentedCtr_->setSelectionIndicatorColor(ui::Color::rgb255(225, 18, 32));
    segmentedCtr_->setSelectedSegmentIndex(0);
    // The screen owns the control and the control keeps this block, so the block gets a weak
    // pointer; a strong one would form a cycle and keep both alive.
    segmentedCtr_->setIndexChangeBlock(base::guard(
        std::weak_ptr<QVAirWeatherDetailViewController>(sharedFromThis<QVAirWeatherDetailViewController>()),
        [](QVAirWeatherDetailViewController& self, long index) { self.chooseDay(index); }));
    view()->addSubview(segmentedCtr_);
    // Drawn over the bottom half point of the chooser, from top + 39.5 to top + 40, where the
    // table begins. It is added after the control so that it lies on top of it.
    view()->addSubview(tickets::rowLine(0, top + kChooserHeight - 0.5, width));
}

void QVAirWeatherDetailViewController::createTable(double top, const ui::Size& size) {
    auto self = sharedFromThis<QVAirWeatherDetailViewController>();
    // The height is what remains below the chooser, so the table ends at the bottom edge of the
    // view.
    airWeatherT_ = KTGeneralControl::createTableView(ui::Rect(0, top, size.width, size.height - top),
                                                     std::weak_ptr<ui::TableViewDataSource>(self),
                                                     std::weak_ptr<ui::TableViewDelegate>(self));
    airWeatherT_->setName("airWeatherT");
    view()->addSubview(airWeatherT_);
}

std::optional<std::string> QVAirWeatherDetailViewController::getCitySpell(const std::string& cityName) const {
    for (const auto& city : cityS_) {
        // Null entries are skipped. A matching city with an empty code still returns that empty
        // string, which the caller treats as found, unlike nullopt.
        if (city && city->city == cityName) return city->spell;
    }
    return std::nullopt;
}

void QVAirWeatherDetailViewController::getPlaneNumberRequest() {
    const std::optional<std::string> code = getCitySpell(planeCityStr_);
    if (!code) {
        sdk::Toast::show(kNoSuchCity);
        return;
    }
    // Shown only once a code is found, so the early return above has no progress view to hide.
    // From here both the reply and the error handler hide it.
    publicProgress_->show(ui::Animated::Yes);
    const base::Dictionary parameters{{"key", ServerSettings::value(ServerSettings::kProviderFlightKey)},
                                      {"cityCode", *code}};
    const std::weak_ptr<QVAirWeatherDetailViewController> weak = sharedFromThis<QVAirWeatherDetailViewController>();
    QVHTTPDomain_New::planeCityGet(
        "", &parameters,
        base::guard(weak,
                    [](QVAirWeatherDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // A reply without a value is passed on as a default Value, so it takes the
                        // same path through showDays and the progress view is still hidden.
                        self.showDays(reply.value_or(base::Value()));
                    }),
        base::guard(weak, [](QVAirWeatherDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error&) { self.publicProgress_->hide(ui::Animated::Yes); }));
}

void QVAirWeatherDetailViewController::showDays(const base::Value& reply) {
    weatherArry_ = readWeatherDays(reply);
    publicProgress_->hide(ui::Animated::Yes);
    // With no days the pointer becomes null, and the reload then draws the captions with empty
    // contents.
    currentModel_ = weatherArry_.empty() ? nullptr : weatherArry_.front();
    airWeatherT_->reloadData();
}

void QVAirWeatherDetailViewController::chooseDay(long index) {
    // Until a reply arrives the list is empty, so every index returns here. With two days, index 1
    // passes and index 2 returns, keeping the day already shown.
    if (index < 0 || static_cast<std::size_t>(index) >= weatherArry_.size()) return;
    currentModel_ = weatherArry_[static_cast<std::size_t>(index)];
    airWeatherT_->reloadData();
}

ui::TableViewCellPtr QVAirWeatherDetailViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A new cell is made on each call instead of reusing one, so the separator added below cannot
    // pile up on a cell that already has one.
    auto cell = QVWeatherTableViewCell::create(kRowHeight);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    // The table's dimensions must match the counts returned in the header, two sections of four
    // rows, as the index is not checked here. Section 1, row 3 gives 最低气温: and the member lowtemp.
    const auto& [caption, member] = kWeatherRows[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)];
    cell->titleLabel()->setText(caption);
    // The member pointer picks the field from whichever day is current, so one cell method serves
    // all eight rows. Before the first reply there is no day and the text is empty.
    cell->contentLabel()->setText(currentModel_ ? (*currentModel_).*member : std::string());
    // The last row of a section ends on the grey footer instead of a line.
    if (ip.row < 3) {
        // Starts 15 points in and is 15 points shorter than the view, so it reaches the right
        // edge.
        const double width = view()->bounds().size.width;
        cell->contentView()->addSubview(tickets::rowLine(15, kRowHeight - 0.5, width - 15));
    }
    return cell;
}

std::shared_ptr<ui::View> QVAirWeatherDetailViewController::viewForFooterInSection(ui::TableView&, long) {
    // The band's height of 10 equals the footer height the header returns; change the two
    // together.
    return tickets::greyBand(view()->bounds().size.width, 10);
}

void QVAirWeatherDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
