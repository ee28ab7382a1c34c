/*
 * Runs the flight query form: two drop-down city fields, a search and a small menu. The city list
 * in planeCityArry_ is the state they share: viewDidLoad requests it or shows it again, typing
 * filters it into suggestions, and a search matches both texts against it before the results are
 * pushed. textFieldDidBeginEditing notes the edited field in currentT_, and the text-change notice
 * relies on that note to choose whose suggestions to refill. The network, field and notice
 * callbacks hold the screen weakly, so a late one does not keep it alive.
 */
#include "app/tickets/flight/QVPlaneQueryViewController.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ServerSettings.h"
#include "app/tickets/flight/QVPlaneNumberSearchViewController.h"
#include "app/tickets/flight/QVPlaneSearchViewController.h"
#include "app/tickets/flight/TicketQueryHistory.h"
#include "app/util/Utility.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/views/Window.h"

namespace {

// The oldest day the picker offers.
constexpr const char* kFirstDay = "1980-01-01 13:08:08";
// The order is a contract with siftView(), which acts on the index: 0 opens the number lookup, 1
// the airport weather. Reordering the titles means reordering those branches too.
constexpr const char* kMenuTitles[] = {"机票号查询", "机场天气"};

}  // namespace

std::shared_ptr<QVPlaneQueryViewController> QVPlaneQueryViewController::create() {
    // The constructor is protected, so std::make_shared cannot reach it. The object must be owned
    // by a shared_ptr from the start because the methods below call sharedFromThis().
    return std::shared_ptr<QVPlaneQueryViewController>(new QVPlaneQueryViewController());
}

void QVPlaneQueryViewController::startObserving() {
    // Once for the screen: a view loaded again (after a memory warning) does
    // not add a second registration.
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.removeObserver(weak_from_this(), ui::kTextFieldTextDidChangeNotification);
    // The notice is not tied to one text field, so the block runs for changes elsewhere too;
    // lianXiangCiShuRu3 sorts out whether one of this screen's fields is concerned.
    centre.addObserver(
        std::weak_ptr<void>(sharedFromThis<QVPlaneQueryViewController>()),
        base::guard(std::weak_ptr<QVPlaneQueryViewController>(sharedFromThis<QVPlaneQueryViewController>()),
                    [](QVPlaneQueryViewController& self, const fnd::Notification&) { self.lianXiangCiShuRu3(); }),
        ui::kTextFieldTextDidChangeNotification);
}

void QVPlaneQueryViewController::viewDidLoad() {
    // The base goes first: showCityRows() below dereferences both fields, so they must exist by
    // the time it runs.
    TicketQueryScreen::viewDidLoad();
    // The city list is asked for once for the screen; a view loaded again
    // gives its new fields the list already read.
    if (planeCityArry_) {
        showCityRows();
    } else {
        // Reached whenever no reply has been stored, which includes a view loaded again after a
        // failed request, since the error callback leaves planeCityArry_ unset.
        requestCityList();
    }
    // The remembered searches are read whoever is signed in; the table, shown
    // only to a signed-in user, shows them.
    setHistoryRecordArry(TicketQueryHistory::load(kHistoryKey));
    if (auto table = planeT()) table->reloadData();
}

void QVPlaneQueryViewController::limitDays(ui::DatePicker& picker) const {
    picker.setMinimumDate(Utility::stringToDate(kFirstDay));
    picker.setMaximumDate(std::nullopt);
}

// ---- the fields ----

void QVPlaneQueryViewController::createFields(const ui::Rect& departureSlot, const ui::Rect& arrivalSlot) {
    // The departure field opens with a text already in it, while the arrival field opens empty and
    // shows its placeholder.
    startStationV_ = makeField(departureSlot, "departureField", "Marsk", "始发站");
    endStationV_ = makeField(arrivalSlot, "arrivalField", "", "终点站");
    const std::weak_ptr<QVPlaneQueryViewController> weak = sharedFromThis<QVPlaneQueryViewController>();
    // The fields belong to the screen, so their blocks hold it weakly to avoid an ownership cycle.
    // The model stored here lasts until the next search: searchPlane() works out both cities again
    // from the texts, so the text decides.
    startStationV_->setJHCity(base::guard(weak, [](QVPlaneQueryViewController& self, const base::Value& row) {
        self.startCityModel_ = QVJHCityModel::initWithDic(dictionaryOrEmpty(row));
    }));
    endStationV_->setJHCity(base::guard(weak, [](QVPlaneQueryViewController& self, const base::Value& row) {
        self.endCityModel_ = QVJHCityModel::initWithDic(dictionaryOrEmpty(row));
    }));
}

std::shared_ptr<DropDownV> QVPlaneQueryViewController::makeField(const ui::Rect& slot, const std::string& name,
                                                                 const std::string& text,
                                                                 const std::string& placeholder) {
    // Takes the slot's position and width but not its height: the frame is 200 points high
    // whatever the slot says, so views laid out below a field share space with it.
    auto field = DropDownV::create(ui::Rect(slot.origin.x, slot.origin.y, slot.size.width, kFieldOpenHeight));
    field->setName(name);
    field->setBackgroundColor(ui::Color::whiteColor());
    const auto& textField = field->textField();
    textField->setFont(ui::Font::fontWithName(KTGeneralControl::kFontName, 18));
    textField->setText(text);
    textField->setPlaceholder(placeholder);
    // The delegate link is what brings textFieldDidBeginEditing here; without it currentT_ would
    // stay empty and typing would refill no suggestions.
    textField->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<QVPlaneQueryViewController>()));
    view()->addSubview(field);
    return field;
}

// Changes the texts alone. startCityModel_ and endCityModel_ keep their earlier values until
// searchPlane() matches the new texts.
void QVPlaneQueryViewController::setTexts(const std::string& departure, const std::string& arrival) {
    startStationV_->textField()->setText(departure);
    endStationV_->textField()->setText(arrival);
}

void QVPlaneQueryViewController::resignFields() {
    startStationV_->textField()->resignFirstResponder();
    endStationV_->textField()->resignFirstResponder();
}

void QVPlaneQueryViewController::textFieldDidBeginEditing(ui::TextField& field) {
    const bool departure = &field == startStationV_->textField().get();
    // A text field that is neither of the two is ignored, so currentT_ and both lists stay as they
    // are.
    if (!departure && &field != endStationV_->textField().get()) return;
    auto& editing = departure ? startStationV_ : endStationV_;
    auto& other = departure ? endStationV_ : startStationV_;
    currentT_ = editing->textField();
    // At most one list is left open by this step: starting to edit the arrival, for example, drops
    // its list and closes the departure's.
    editing->dropdown();
    other->hideTv();
}

void QVPlaneQueryViewController::lianXiangCiShuRu3() {
    // currentT_ is weak, so a field that has since been destroyed gives null and the notice is
    // dropped. A field that was replaced but still lives matches neither comparison below and is
    // dropped as well.
    auto current = currentT_.lock();
    if (!current) return;
    if (current == startStationV_->textField()) fillSuggestions(*startStationV_);
    if (current == endStationV_->textField()) fillSuggestions(*endStationV_);
}

void QVPlaneQueryViewController::fillSuggestions(DropDownV& field) {
    base::Array rows;
    // Until the city list arrives there is nothing to match, and the field is given an empty set
    // of rows rather than keeping old ones.
    if (planeCityArry_) {
        for (const auto& city : citiesContaining(*planeCityArry_, field.textField()->text())) rows.push_back(city->toRow());
    }
    field.setTableArray(std::move(rows));
    field.reloadTv();
}

// ---- the city list ----

void QVPlaneQueryViewController::requestCityList() {
    // The indicator belongs with the history: a user who is not signed in
    // sees the form alone while the list loads.
    if (planeT()) publicProgress()->show(ui::Animated::Yes);
    // Its own key: the city list is a service of its own at the provider.
    const base::Dictionary parameters{{"key", ServerSettings::value(ServerSettings::kProviderPlanCityKey)}};
    const std::weak_ptr<QVPlaneQueryViewController> weak = sharedFromThis<QVPlaneQueryViewController>();
    // Both callbacks hide the indicator, so neither outcome leaves it on screen. A failure shows
    // its message and leaves planeCityArry_ unset, which lets a later view load ask again.
    QVHTTPDomain_New::planCityGet(
        "", &parameters,
        base::guard(weak,
                    [](QVPlaneQueryViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        self.publicProgress()->hide(ui::Animated::Yes);
                        self.showCityList(reply.value_or(base::Value()));
                    }),
        base::guard(weak, [](QVPlaneQueryViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            self.publicProgress()->hide(ui::Animated::Yes);
            sdk::Toast::show(error.localizedDescription());
        }));
}

void QVPlaneQueryViewController::showCityList(const base::Value& reply) {
    // Stored before the reply is examined, so a reply without a usable "result" still counts as an
    // answer: the list is then empty, not unset, and viewDidLoad will not ask again. In that case
    // the fields keep the rows they had.
    planeCityArry_ = QVJHCityList();
    const base::Value* result = reply.asDictionary() ? reply.find("result") : nullptr;
    if (!result || result->isNull()) return;
    planeCityArry_ = readFlightCities(reply);
    showCityRows();
}

void QVPlaneQueryViewController::showCityRows() {
    base::Array rows;
    // Dereferences the optional without a test, so callers must have set planeCityArry_ first;
    // viewDidLoad and showCityList both do. Both fields get the full list here, and typing later
    // narrows the edited one.
    for (const auto& city : *planeCityArry_) rows.push_back(city->toRow());
    for (const auto& field : {startStationV_, endStationV_}) {
        field->setTableArray(rows);
        field->reloadTv();
    }
}

// ---- the search ----

std::shared_ptr<QVJHCityModel> QVPlaneQueryViewController::matchCity(const std::string& text, const char* emptyToast,
                                                                     const char* notFoundToast) const {
    if (text.empty()) {
        sdk::Toast::show(emptyToast);
        return nullptr;
    }
    // The first city in list order wins when several names hold the text. Before the list has
    // arrived the search runs over an empty one, so a non-empty text ends in the not-found toast.
    auto city = firstCityContaining(planeCityArry_ ? *planeCityArry_ : QVJHCityList(), text);
    if (!city) sdk::Toast::show(notFoundToast);
    return city;
}

void QVPlaneQueryViewController::searchPlane() {
    resignFields();
    // Runs before the cities are matched, so a search that then fails to match has already been
    // passed to the history. The reload after it lets the table show the change at once.
    recordSearch();
    if (auto table = planeT()) table->reloadData();
    startStationV_->hideTv();
    endStationV_->hideTv();
    // Both texts are matched before either result is tested, so with both fields empty the two
    // toasts are requested one after the other. A failed match also clears the model kept from an
    // earlier search.
    startCityModel_ = matchCity(departureText(), kNoDeparture, kDepartureNotFound);
    endCityModel_ = matchCity(arrivalText(), kNoArrival, kArrivalNotFound);
    if (!startCityModel_ || !endCityModel_) return;
    auto results = QVPlaneSearchViewController::create();
    // The results screen reads these values in its viewDidLoad and starts the request there, so
    // they are set before the push. The timer text is the day as displayed, and selectStr_ is the
    // one sent as the flight date.
    results->setStartModel(startCityModel_);
    results->setEndModel(endCityModel_);
    results->setTimerStr(startContentTimeL()->text());
    results->setSelectStr(selectStr_);
    pushScreen(results);
}

// ---- the menu ----

void QVPlaneQueryViewController::showMore() {
    // Each press builds a new menu and replaces the stored one.
    siftView_ = KTCustomSiftView::create({kMenuTitles[0], kMenuTitles[1]}, {"", ""}, rightButton_);
    // The menu covers the window: its own colour dims the form under the
    // panel (the panel itself is drawn by its picture).
    siftView_->setBackgroundColor(ui::Color(0, 0, 0, 0.6));
    siftView_->setDelegate(std::weak_ptr<KTCustomSiftViewDelegate>(sharedFromThis<QVPlaneQueryViewController>()));
    // Without a key window the menu is created and stored but not shown.
    if (auto window = ui::Application::shared().keyWindow()) siftView_->showInView(window);
}

void QVPlaneQueryViewController::siftView(KTCustomSiftView&, long didSelectedIndex) {
    // Indexes follow kMenuTitles; a value other than 0 or 1 does nothing.
    if (didSelectedIndex == 0) {
        pushScreen(QVPlaneNumberSearchViewController::create());
    } else if (didSelectedIndex == 1) {
        // The weather search matches its own text against the flight cities.
        base::Dictionary properties;
        // If the list has not arrived, "cityS" is left out altogether, which differs from an empty
        // array sent after a reply that held no cities.
        if (planeCityArry_) {
            base::Array cities;
            for (const auto& city : *planeCityArry_) cities.push_back(city->toRow());
            properties.set("cityS", base::Value(std::move(cities)));
        }
        // The screen is made from its class name, so this code needs no include for it, and the
        // compiler cannot check the name or the "cityS" property.
        pushScreen(ScreenTable::makeScreen(kAirportWeatherScreen, properties));
    }
}
