/*
 * Runs the violation query form: it collects the city, plate, frame and engine numbers, checks
 * them, sends the query and pushes the results screen. Loading builds the form first and then asks
 * for the city list, whose reply fills the province drop-down; choosing a province fills the city
 * drop-down, and choosing a city sets the record whose rules and code the query uses. Below the
 * form stands either the history table or a login panel, chosen anew at each appearance by whether
 * a user is signed in. The progress view is kept on top of all of these while a request runs.
 */
#include "app/traffic/violation/QVIIIegalViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ServerSettings.h"
#include "app/traffic/violation/QVIIIegalDetailViewController.h"
#include "app/traffic/violation/QVIIIegalHistory.h"
#include "app/traffic/violation/ViolationLabel.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// The controls take the top 285 points of the panel; the rest, down to kPanelHeight, is the strip
// with the history title.
constexpr double kControlsHeight = 285;
constexpr double kRowHeight = 44;
// The history table ends this far above the screen's bottom edge.
constexpr double kTableBottomGap = 64;
constexpr double kLoginPanelHeight = 108;
constexpr const char* kHistoryTitle = "查询历史";
constexpr const char* kRowIndexKey = "index";
constexpr const char* kHistoryCell = "IIIegalHistoryCell";
const ui::Color kHouseBlue = ui::Color::rgb255(88, 120, 201);
const ui::Color kClearOrange = ui::Color::rgb255(250, 145, 39);

// The 26 plate letters, "A" to "Z".
base::Array plateLetters() {
    base::Array letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) letters.push_back(base::Value(std::string(1, letter)));
    return letters;
}

// A drop-down row: the text it shows under `key` and its place in the
// form's own list, to find the record again when it is chosen.
base::Value dropRow(const char* key, const std::string& text, std::size_t index) {
    return base::Value(base::Dictionary{{key, text}, {kRowIndexKey, static_cast<std::int64_t>(index)}});
}

// A row without an index becomes -1, which the range checks of both choice handlers turn away.
long rowIndex(const base::Value& row) { return static_cast<long>(row.findInt(kRowIndexKey).value_or(-1)); }

// In the coordinates of the panel's superview, so it can place a sibling directly under the panel.
double bottomOf(const ui::View& panel) { return panel.frame().origin.y + panel.frame().size.height; }

}  // namespace

std::shared_ptr<QVIIIegalViewController> QVIIIegalViewController::create() {
    return std::shared_ptr<QVIIIegalViewController>(new QVIIIegalViewController());
}

void QVIIIegalViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    initNav();
    // Must come before the request: the request shows the progress view at once, and its reply
    // fills the province drop-down, both of which are made here.
    createMianV();
    getIIIegalAllProvinceRequest();
}

void QVIIIegalViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // The signed-in state may have changed while another screen was in front, so the lower part is
    // chosen again each time. The check skips this as long as the form has not been built.
    if (mainBackV_) showHistoryOrLogin();
}

void QVIIIegalViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void QVIIIegalViewController::initNav() {
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setBackgroundColor(kHouseBlue);
    // Tag 1: back dismisses the navigation controller the form came in.
    leftButton_->setTag(1);
    leftButton_->setHidden(false);
}

// ---- the form ----

void QVIIIegalViewController::createMianV() {
    const double width = view()->bounds().size.width;
    mainBackV_ = ui::View::create(ui::Rect(0, ios7Hight_ + kit::kBarHeight + 10, width, kPanelHeight));
    mainBackV_->setName("mainBackV");
    mainBackV_->setBackgroundColor(violationGrey(235));
    auto area = ui::View::create(ui::Rect(0, 0, width, kControlsHeight));
    area->setName("controls");
    area->setBackgroundColor(ui::Color::whiteColor());
    mainBackV_->addSubview(area);
    mainBackV_->addSubview(violationLabel("historyTitle",
                                          ui::Rect(0, kControlsHeight, width, kPanelHeight - kControlsHeight),
                                          violationGrey(51), ui::TextAlignment::Center, kHistoryTitle));
    // The drop-downs are added after the fields so that they lie above them: the province's frame
    // reaches from 15 to 209 and overlaps the frame and engine number fields at 113 and 162.
    createTextFields(area, width);
    createDropDowns(area, width);
    view()->addSubview(mainBackV_);
    // The progress view does not exist yet at this point, so the history or login panel is simply
    // added on top of the view, and the progress view then goes over it.
    showHistoryOrLogin();
    // Last, so that it covers the form and the panel under it while a
    // request runs.
    requestProgress_ = sdk::ProgressHUD::initWithView(view());
    requestProgress_->setName("requestProgress");
    requestProgress_->setLabelText(kLoading);
    view()->addSubview(requestProgress_);
}

void QVIIIegalViewController::createDropDowns(const std::shared_ptr<ui::View>& area, double width) {
    // The form owns the drop-downs and they keep these callbacks, so a strong reference to the
    // form in a callback would keep both alive for good.
    const std::weak_ptr<QVIIIegalViewController> weak = sharedFromThis<QVIIIegalViewController>();
    provinceV_ = DropDownV::create(ui::Rect(10, 15, 140, kRowHeight + 150), "1");
    provinceV_->setDropTypeStr("1");
    // The saved province and city names are shown straight away, before the city list has arrived.
    provinceV_->textField()->setText(ServerSettings::value(ServerSettings::kCityProvinceName));
    provinceV_->setProvince(
        base::guard(weak, [](QVIIIegalViewController& self, const base::Value& row) { self.didChooseProvince(row); }));
    cityV_ = DropDownV::create(ui::Rect(width - 150, 15, 140, kRowHeight + 100), "2");
    cityV_->setDropTypeStr("2");
    cityV_->textField()->setText(ServerSettings::value(ServerSettings::kCityName));
    cityV_->setCity(
        base::guard(weak, [](QVIIIegalViewController& self, const base::Value& row) { self.didChooseCity(row); }));
    // The plate character's list holds the one character and has no
    // height: it shows what the chosen province's cities use.
    provinceJV_ = DropDownV::create(ui::Rect(10, 64, 65, kRowHeight), "3");
    provinceJV_->setDropTypeStr("3");
    provinceJV_->setTableArray(base::Array{base::Value(ServerSettings::value(ServerSettings::kCityPlateCharacter))});
    provinceJV_->textField()->setText(ServerSettings::value(ServerSettings::kCityPlateCharacter));
    provinceZV_ = DropDownV::create(ui::Rect(80, 64, 70, kRowHeight + 150), "3");
    provinceZV_->setDropTypeStr("3");
    provinceZV_->setTableArray(plateLetters());
    // The callback below runs only when a letter is chosen, so the saved letter is taken here;
    // otherwise a query without a choice would have no letter in its plate.
    typeStr_ = ServerSettings::value(ServerSettings::kCityPlateLetter);
    provinceZV_->textField()->setText(typeStr_);
    provinceZV_->setFloor(base::guard(weak, [](QVIIIegalViewController& self, const base::Value& letter) {
        const std::string* text = letter.asString();
        // A row that is not text clears the letter instead of keeping the former one.
        self.typeStr_ = text ? *text : std::string();
    }));
    for (const auto& dropDown : {provinceV_, cityV_, provinceJV_, provinceZV_}) {
        // The drop-downs' text fields share this delegate with the form's own fields, which is why
        // textFieldShouldReturn checks which field is calling.
        dropDown->textField()->setDelegate(weak);
        area->addSubview(dropDown);
    }
}

// The plate field shares the row at 64 with the two plate drop-downs; the frame number, engine
// number and search button follow at 113, 162 and 221. The button ends at 221 + 44 = 265, inside
// the 285 points of the controls.
void QVIIIegalViewController::createTextFields(const std::shared_ptr<ui::View>& area, double width) {
    carNumberT_ = makeField(ui::Rect(width - 150, 64, 140, kRowHeight), "carNumberT", "车牌号码后五位");
    carFrameNoT_ = makeField(ui::Rect(10, 113, width - 20, kRowHeight), "carFrameNoT", "车架号");
    egineNumberT_ = makeField(ui::Rect(10, 162, width - 20, kRowHeight), "egineNumberT", "发动机号码后六位");
    for (const auto& field : {carNumberT_, carFrameNoT_, egineNumberT_}) area->addSubview(field);

    searchButton_ =
        KTGeneralControl::createButton(ui::Rect(10, 221, width - 20, kRowHeight), 18, ui::Color::whiteColor(),
                                       std::nullopt, std::nullopt, std::string("点击查询"));
    searchButton_->setName("searchButton");
    searchButton_->setBackgroundColor(kHouseBlue);
    searchButton_->layer().setCornerRadius(3);
    searchButton_->addAction(
        "searchRequest",
        base::guard(std::weak_ptr<QVIIIegalViewController>(sharedFromThis<QVIIIegalViewController>()),
                    [](QVIIIegalViewController& self, ui::Control&, const ui::Event*) { self.searchRequest(); }),
        ui::ControlEvent::TouchUpInside);
    area->addSubview(searchButton_);
}

std::shared_ptr<ui::TextField> QVIIIegalViewController::makeField(const ui::Rect& frame, const char* name,
                                                                  const char* placeholder) {
    auto field = KTGeneralControl::createTextFieldView(
        frame, std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<QVIIIegalViewController>()), 0, 18,
        violationGrey(51), 0);
    field->setName(name);
    field->setPlaceholder(placeholder);
    // A blank margin of 10 points before the text.
    field->setLeftView(ui::View::create(ui::Rect(0, 0, 10, kRowHeight)));
    // Without this mode the blank view would not show, as a text field's left view is hidden by
    // default.
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->layer().setCornerRadius(3);
    field->layer().setBorderWidth(0.5);
    field->layer().setBorderColor(violationGrey(204));
    return field;
}

bool QVIIIegalViewController::textFieldShouldReturn(ui::TextField& field) {
    // Compared by address, so only the three typed fields give up the keyboard here; the return
    // key in a drop-down's field changes nothing in this method.
    if (&field == egineNumberT_.get() || &field == carFrameNoT_.get() || &field == carNumberT_.get()) {
        field.resignFirstResponder();
    }
    return true;
}

// ---- the city list ----

void QVIIIegalViewController::getIIIegalAllProvinceRequest() {
    // Shown before the request starts; the success and failure callbacks each hide it again, so
    // any new way out of them has to do the same.
    requestProgress_->show(ui::Animated::Yes);
    const base::Dictionary parameters{{"key", ServerSettings::value(ServerSettings::kProviderViolationKey)}};
    const std::weak_ptr<QVIIIegalViewController> weak = sharedFromThis<QVIIIegalViewController>();
    QVHTTPDomain_New::IIIegalGet(
        "", &parameters,
        base::guard(weak,
                    [](QVIIIegalViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // A reply with no body is read as a null value and gives an empty list, so
                        // the province drop-down is then emptied rather than left waiting.
                        const auto list = readViolationCityList(reply.value_or(base::Value()),
                                                                ServerSettings::value(ServerSettings::kCityProvinceKey),
                                                                ServerSettings::value(ServerSettings::kCityName));
                        self.proviceArry_ = list.provinces;
                        // When the saved city is not in the list, the current choice stays as it
                        // is instead of being cleared.
                        if (list.serviceCity) self.selectCityModel_ = list.serviceCity;
                        base::Array rows;
                        for (std::size_t i = 0; i < self.proviceArry_.size(); ++i) {
                            // The row carries its position in proviceArry_, so the rows must be
                            // rebuilt whenever that list is replaced; an old index would point at
                            // another province.
                            rows.push_back(dropRow("province", self.proviceArry_[i]->province, i));
                        }
                        self.provinceV_->setTableArray(std::move(rows));
                        self.provinceV_->reloadTv();
                        self.hideProgress();
                    }),
        base::guard(weak, [](QVIIIegalViewController& self, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            // A failed request leaves the province list and the chosen city as they were.
            self.hideProgress();
        }));
}

void QVIIIegalViewController::didChooseProvince(const base::Value& row) {
    const long index = rowIndex(row);
    // The row comes back from the drop-down as a loose value, so its index is checked before it is
    // used.
    if (index < 0 || index >= static_cast<long>(proviceArry_.size())) return;
    // City rows hold an index within their province only, so didChooseCity needs to know which
    // province they were made from.
    shownProvince_ = index;
    const auto& province = *proviceArry_[static_cast<std::size_t>(index)];
    base::Array cities;
    for (std::size_t i = 0; i < province.citys.size(); ++i) {
        cities.push_back(dropRow("city_name", province.citys[i]->city_name, i));
    }
    cityV_->setTableArray(std::move(cities));
    cityV_->reloadTv();
    // A province without cities has no character to offer, and the one on show stays. The text set
    // here is display only: the query takes the character from the chosen city's record.
    if (!province.citys.empty()) provinceJV_->textField()->setText(province.citys.front()->abbr);
    // The chosen city, and the city field's text, stay until the user picks
    // one of this province's cities.
}

void QVIIIegalViewController::didChooseCity(const base::Value& row) {
    const long index = rowIndex(row);
    // Until a province has been chosen from the list there is none to look the city up in, and the
    // choice is ignored.
    if (shownProvince_ < 0 || shownProvince_ >= static_cast<long>(proviceArry_.size())) return;
    const auto& cities = proviceArry_[static_cast<std::size_t>(shownProvince_)]->citys;
    if (index < 0 || index >= static_cast<long>(cities.size())) return;
    // Shares the record with the province's list. From here on it supplies the city code, the
    // plate character and the rules on the frame and engine numbers.
    selectCityModel_ = cities[static_cast<std::size_t>(index)];
}

// ---- the query ----

std::string QVIIIegalViewController::refusal() const {
    // The order of the checks decides which single message the user sees: city first, then engine
    // number, then plate. An empty result means nothing was refused. The frame number is not
    // checked here, as only some cities ask for it.
    const auto city = selectCityModel();
    if (!city || city->city_code.empty()) return kNoCity;
    if (egineNumberT_->text().empty()) return kNoEngineNumber;
    if (carNumberT_->text().empty()) return kNoPlate;
    return {};
}

void QVIIIegalViewController::searchRequest() {
    // This has to run first, since the code below uses the chosen city without testing it for
    // null.
    if (const std::string refused = refusal(); !refused.empty()) {
        sdk::Toast::show(refused);
        return;
    }
    carFrameNoT_->resignFirstResponder();
    egineNumberT_->resignFirstResponder();
    const auto city = selectCityModel();
    // Whether an empty frame number is accepted depends on the city: it is refused only when the
    // city's "class" is "1".
    if (city->needsFrameNumber() && carFrameNoT_->text().empty()) {
        sdk::Toast::show(kNoFrameNumber);
        return;
    }
    // The city's own engine rule; the engine number is already asked of
    // every city above, so this holds whenever the query gets here.
    if (city->needsEngineNumber() && egineNumberT_->text().empty()) {
        sdk::Toast::show(kNoEngineNumber);
        return;
    }
    const std::string plate = carNumberT_->text();
    // Only a signed-in user's queries are kept.
    historyRecordArry_ = signedInUserId().empty() ? std::vector<std::string>() : QVIIIegalHistory::add(plate);
    if (IIIegalT_) IIIegalT_->reloadData();
    // For a city with the character "京", the letter "A" and the typed "12345" the query is for
    // "京A12345".
    sendQuery(*city, city->abbr + typeStr_ + plate);
}

void QVIIIegalViewController::sendQuery(const QVIIIegalCityModel& city, const std::string& hphm) {
    requestProgress_->show(ui::Animated::Yes);
    // The engine encodes each value on its own, so a plate holding "&" or
    // "=" stays one "hphm".
    const base::Dictionary parameters{
        {"key", ServerSettings::value(ServerSettings::kProviderViolationKey)},
        {"city", city.city_code},
        {"hphm", hphm},
        {"engineno", egineNumberT_->text()},
        {"classno", carFrameNoT_->text()},
    };
    const std::weak_ptr<QVIIIegalViewController> weak = sharedFromThis<QVIIIegalViewController>();
    QVHTTPDomain_New::IIIegalResultGet(
        "", &parameters,
        base::guard(weak,
                    [hphm](QVIIIegalViewController& self, const QVHTTPRequestOperation::Pointer&,
                           const QVHTTPRequestOperation::ResponseObject& reply) {
                        // A reply with no body passes a null result on, which the results screen
                        // shows as no violations. A failed request opens no screen at all.
                        self.showResults(reply ? reply->get("result") : base::Value(), hphm);
                        self.hideProgress();
                    }),
        base::guard(weak, [](QVIIIegalViewController& self, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            self.hideProgress();
        }));
}

void QVIIIegalViewController::showResults(const base::Value& result, const std::string& hphm) {
    auto results = QVIIIegalDetailViewController::create();
    // Both values are set before the push because the results screen expects them when it loads.
    // Without a navigation controller nothing is shown and the new screen is simply released.
    results->setDic(result);
    results->setCityInfoStr(hphm);
    if (auto navigation = navigationController()) navigation->pushViewController(results, ui::Animated::Yes);
}

void QVIIIegalViewController::hideProgress() { requestProgress_->hide(ui::Animated::Yes); }

// ---- history or login ----

std::string QVIIIegalViewController::signedInUserId() {
    auto user = InforResource::getPersonalInfo();
    // The empty text stands for "signed out" throughout this form, whether there is no user or one
    // without a usable id.
    return user && user->hasUsableUserId() ? user->userId : std::string();
}

void QVIIIegalViewController::showHistoryOrLogin() {
    if (!signedInUserId().empty()) {
        // The panel not needed is only taken off the view; its member keeps it for the next change
        // of state, so each of the two is built at most once.
        if (loginV_) loginV_->removeFromSuperview();
        if (!IIIegalT_) createIIIegalT(mainBackV_);
        // Read anew: a table kept from an earlier sign-in shows the stored
        // list, not what a signed-out query left in memory.
        historyRecordArry_ = QVIIIegalHistory::load();
        addUnderProgress(IIIegalT_);
        IIIegalT_->reloadData();
    } else {
        if (IIIegalT_) IIIegalT_->removeFromSuperview();
        if (!loginV_) createLoginV(mainBackV_);
        addUnderProgress(loginV_);
    }
}

void QVIIIegalViewController::addUnderProgress(const std::shared_ptr<ui::View>& panel) {
    // The progress view can serve as a reference only while it is a direct child of the same view.
    // During the first build it is still null and the panel is just added.
    if (requestProgress_ && requestProgress_->superview() == view()) {
        view()->insertSubviewBelow(panel, requestProgress_);
    } else {
        view()->addSubview(panel);
    }
}

void QVIIIegalViewController::createLoginV(const std::shared_ptr<ui::View>& panel) {
    const double width = view()->bounds().size.width;
    loginV_ = ui::View::create(ui::Rect(0, bottomOf(*panel), width, kLoginPanelHeight));
    loginV_->setName("loginV");
    loginV_->addSubview(violationLabel("loginPrompt", ui::Rect(0, 20, width, 16), violationGrey(51),
                                       ui::TextAlignment::Center, kLoginPrompt));
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName("loginButton");
    // The button covers the top 44 points of the panel, which include the prompt at 20 to 36, and
    // is added after the label, so a tap on the text reaches the button.
    button->setFrame(ui::Rect(0, 0, width, kRowHeight));
    button->addAction(
        "loginClick",
        base::guard(std::weak_ptr<QVIIIegalViewController>(sharedFromThis<QVIIIegalViewController>()),
                    [](QVIIIegalViewController& self, ui::Control&, const ui::Event*) { self.loginClick(); }),
        ui::ControlEvent::TouchUpInside);
    loginV_->addSubview(button);
}

void QVIIIegalViewController::createIIIegalT(const std::shared_ptr<ui::View>& panel) {
    const ui::Size size = view()->bounds().size;
    const double top = bottomOf(*panel);
    // With a view 667 high and a panel ending at 400, the table is 667 - 64 - 400 = 203 high.
    IIIegalT_ = ui::TableView::create(ui::Rect(0, top, size.width, size.height - kTableBottomGap - top));
    IIIegalT_->setName("IIIegalT");
    IIIegalT_->setDataSource(sharedFromThis<QVIIIegalViewController>());
    IIIegalT_->setDelegate(sharedFromThis<QVIIIegalViewController>());
}

void QVIIIegalViewController::loginClick() {
    // A tap is ignored once a user is signed in, even if the login panel is still on show.
    if (!signedInUserId().empty()) return;
    account::presentSignIn(sharedFromThis<QVIIIegalViewController>());
}

void QVIIIegalViewController::clearHistory() {
    QVIIIegalHistory::clear();
    // The list in memory is emptied along with the store, as the table reads its rows from memory
    // and would go on showing the old plates.
    historyRecordArry_.clear();
    if (!IIIegalT_) return;
    // The one row left shows at the top, where the list began.
    IIIegalT_->setContentOffset(ui::Point(0, 0));
    IIIegalT_->reloadData();
}

long QVIIIegalViewController::numberOfRowsInSection(ui::TableView&, long) {
    // The extra row is the last one, for clearing the history or for saying that there is none:
    // three plates give four rows, an empty list gives one.
    return static_cast<long>(historyRecordArry_.size()) + 1;
}

std::optional<double> QVIIIegalViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kHistoryRowHeight;
}

ui::TableViewCellPtr QVIIIegalViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Rows are few and differ in their views: each is made afresh.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kHistoryCell);
    const double width = view()->bounds().size.width;
    const ui::Rect line(0, 0, width, kHistoryRowHeight);
    const auto entries = static_cast<long>(historyRecordArry_.size());
    // Rows below the count are plates. The row after them offers to clear the list when there is a
    // plate, and otherwise carries the "no history" text.
    if (ip.row < entries) {
        cell->contentView()->addSubview(violationLabel("historyEntry", line, violationGrey(51),
                                                       ui::TextAlignment::Center,
                                                       historyRecordArry_[static_cast<std::size_t>(ip.row)]));
    } else if (entries > 0) {
        cell->contentView()->addSubview(
            violationLabel("clearHistory", line, kClearOrange, ui::TextAlignment::Center, kClearHistory));
        // The underline under the centred text.
        const double textWidth = ui::TextMetrics::sizeWithFont(kClearHistory, ui::Font::systemFontOfSize(16)).width;
        // The width is measured at 16 points, so it fits the text only while the label uses that
        // size. On a view 320 wide, a text of 64 gives an underline from (320 - 64) / 2 = 128 to
        // 192.
        auto underline = ui::View::create(ui::Rect((width - textWidth) / 2, 23, textWidth, 1));
        underline->setName("clearUnderline");
        underline->setBackgroundColor(kClearOrange);
        cell->contentView()->addSubview(underline);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setName("clearButton");
        // The button fills the whole row and is added last, above the label and underline, so a
        // tap anywhere in the row clears the history.
        button->setFrame(line);
        button->addAction(
            "clearHistory",
            base::guard(std::weak_ptr<QVIIIegalViewController>(sharedFromThis<QVIIIegalViewController>()),
                        [](QVIIIegalViewController& self, ui::Control&, const ui::Event*) { self.clearHistory(); }),
            ui::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(button);
    } else {
        cell->contentView()->addSubview(
            violationLabel("noHistory", line, violationGrey(51), ui::TextAlignment::Center, kNoHistory));
    }
    return cell;
}

void QVIIIegalViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Takes the highlight off again; choosing a plate neither fills the form nor starts a query.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
