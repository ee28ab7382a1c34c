/*
 * Lists the accident claims service points with their name, address, telephone and distance from
 * the user. viewDidLoad builds the table and the progress display, reads the stored user position
 * and then asks the server; the reply fills myArray_ and reloads the table. Heights, cells and
 * button taps go back to myArray_ through servicePoint, and the buttons carry their row number as
 * a tag. A row's map button pushes a map screen, and its call button hands the number to the
 * system.
 */
#include "app/traffic/accident/AccidentInsuranceController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/traffic/client/TrafficRequest.h"
#include "app/traffic/map/TrafficMapViewController.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/location/Location.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebView.h"

namespace {

// The user's position texts, kept for every instance of the screen.
std::string& sharedClaimsLatitude() {
    // A local static is created on first use and lives as long as the program, so the text
    // outlasts the screen that read it.
    static std::string latitude;
    return latitude;
}

std::string& sharedClaimsLongitude() {
    static std::string longitude;
    return longitude;
}

// Gives an empty string both for a key that is absent and for one that is null, so a point without
// "tel" shows just the caption "电话：".
std::string claimsText(const base::Dictionary& point, std::string_view key) {
    const base::Value* value = point.find(key);
    return value && !value->isNull() ? value->stringValue() : std::string();
}

std::shared_ptr<ui::ImageView> claimsSeparator(double y) {
    auto line = ui::ImageView::create(ui::Rect(0, y, 320, 0.5));
    line->setImage(ui::Image::imageNamed("GameCentre-Line.png"));
    return line;
}

std::shared_ptr<ui::Label> claimsLabel(const char* name, const ui::Rect& frame, const std::string& text,
                                       const ui::Font& font) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(font);
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<AccidentInsuranceController> AccidentInsuranceController::create() {
    return std::shared_ptr<AccidentInsuranceController>(new AccidentInsuranceController());
}

const std::string& AccidentInsuranceController::latitude() { return sharedClaimsLatitude(); }
const std::string& AccidentInsuranceController::longitude() { return sharedClaimsLongitude(); }

void AccidentInsuranceController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    // The view can be loaded again, and the list then starts empty until the new reply arrives.
    myArray_.clear();
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::blackColor());
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    leftButton_->setHidden(false);

    auto self = sharedFromThis<AccidentInsuranceController>();
    const ui::Size content = baseContentView_->bounds().size;
    myTable_ = ui::TableView::create(ui::Rect(0, 0, content.width, content.height), ui::TableViewStyle::Plain);
    myTable_->setName("myTable");
    myTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    myTable_->setSeparatorColor(ui::Color::clearColor());
    myTable_->setTableHeaderView(returnHeadView());
    baseContentView_->addSubview(myTable_);

    // Must exist before requestFastDoneData, because finishFastDoneData hides it without a null
    // check.
    publicProgress_ = sdk::ProgressHUD::create(baseContentView_->frame());
    publicProgress_->setLabelText(kLoadingText);
    // The frame is the content area's in the screen's view: it lies over
    // the list, not below it.
    view()->addSubview(publicProgress_);
    publicProgress_->show(ui::Animated::Yes);

    // Read before the request goes out, so the position is in place when the reply builds the
    // cells that show distances.
    readUserPosition();
    requestFastDoneData();
}

// Takes the position once per loading of the view. Both texts are cleared first, so when nothing
// is stored the distances stay blank instead of using the position of an earlier visit.
void AccidentInsuranceController::readUserPosition() {
    sharedClaimsLatitude().clear();
    sharedClaimsLongitude().clear();
    auto stored = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(QvbvLocalMagnder::kStoreKey);
    if (!stored) return;
    sharedClaimsLatitude() = claimsText(*stored, QvbvLocalMagnder::kLatitudeKey);
    sharedClaimsLongitude() = claimsText(*stored, QvbvLocalMagnder::kLongitudeKey);
}

void AccidentInsuranceController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    // The page name must match the one passed in viewWillDisappear, so both take it from
    // className().
    sdk::AppAnalytics::beginLogPageView(className());
}

void AccidentInsuranceController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// ---- the list ----

void AccidentInsuranceController::requestFastDoneData() {
    startTrafficRequest<AccidentInsuranceController>(
        sharedFromThis<AccidentInsuranceController>(),
        [](RankingPostData& client) { return client.getClaimsList(base::Dictionary()); },
        [](AccidentInsuranceController& self, const RankingPostData::Reply& reply) { self.finishFastDoneData(reply); });
}

void AccidentInsuranceController::finishFastDoneData(const std::optional<base::Value>& answer) {
    // Hidden before the reply is examined, so a failed request does not leave it covering the
    // list.
    publicProgress_->hide(ui::Animated::Yes);
    if (!answer || !trafficReplySucceeded(*answer)) return;
    const base::Value data = trafficReplyData(*answer);
    const base::Array* points = data.asArray();
    // A successful reply whose data is not an array empties the list instead of keeping the old
    // one.
    myArray_ = points ? *points : base::Array();
    myTable_->reloadData();
}

// The opening hours are fixed text and do not come from the server. The header is built during
// viewDidLoad and takes its width from the view at that moment.
std::shared_ptr<ui::View> AccidentInsuranceController::returnHeadView() {
    auto header = ui::View::create(ui::Rect(0, 0, view()->bounds().size.width, kHeaderHeight));
    header->setName("claimsHeader");
    auto hoursTitle =
        claimsLabel("hoursTitle", ui::Rect(15, 15, 250, 30), "理赔服务点上下班时间：", ui::Font::boldSystemFontOfSize(18));
    auto hours = claimsLabel("hours", ui::Rect(15, 50, 200, 20), "每日8：00-19：00", ui::Font::systemFontOfSize(17));
    for (const auto& label : {hoursTitle, hours}) {
        label->setBackgroundColor(ui::Color::clearColor());
        header->addSubview(label);
    }
    header->addSubview(claimsSeparator(79.5));
    return header;
}

// Returns a pointer into myArray_, so it must not be kept past a new reply, which replaces the
// array. It is null when the entry is not a dictionary, and callers test for that. The row itself
// is not checked and must be below the list's size.
const base::Dictionary* AccidentInsuranceController::servicePoint(long row) const {
    return myArray_[static_cast<std::size_t>(row)].asDictionary();
}

// Measures the address as the cell will draw it. The caption "地址：", the font size 16 and
// kAddressWidth must match addressLabel in cellForRowAtIndexPath, or the text would be cut off or
// leave a gap. The height of 20000 stands for no limit, so long addresses wrap freely.
double AccidentInsuranceController::addressHeight(const std::string& address) {
    const double wrapped = ui::TextMetrics::sizeWithFont(base::format("地址：%@", address), ui::Font::systemFontOfSize(16),
                                                         ui::Size(kAddressWidth, 20000), ui::LineBreakMode::WordWrap)
                               .height;
    // A short address still gets the minimum, which keeps the parts placed below it from moving up
    // too far.
    return std::max(wrapped, kMinimumAddressHeight);
}

long AccidentInsuranceController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(myArray_.size());
}

std::optional<double> AccidentInsuranceController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const base::Dictionary* point = servicePoint(ip.row);
    // The measured address plus a fixed amount for the rest of the row. In the cell the lowest
    // part is the call button, which ends at h + 126, so a change to that layout has to be matched
    // in kRowChrome. An entry that is not a dictionary is measured as an empty address.
    return addressHeight(point ? claimsText(*point, "address") : std::string()) + kRowChrome;
}

ui::TableViewCellPtr AccidentInsuranceController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Rows differ in height and layout: each is built afresh.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    cell->setBackgroundColor(ui::Color::grey255(248));
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    const base::Dictionary* found = servicePoint(ip.row);
    // Such a row stays in the list as a bare cell, so row numbers keep matching the positions in
    // myArray_.
    if (!found) return cell;
    const base::Dictionary& point = *found;
    const std::string address = claimsText(point, "address");
    // The parts under the address are placed from this height. With h = 40 the address covers y 72
    // to 112, the separator lies at 125 and the telephone starts at 135.
    const double h = addressHeight(address);
    auto content = cell->contentView();

    auto band = ui::View::create(ui::Rect(0, 0, 320, 15));
    band->setBackgroundColor(ui::Color::grey255(220));
    content->addSubview(band);
    content->addSubview(claimsSeparator(56.5));
    content->addSubview(
        claimsLabel("nameLabel", ui::Rect(15, 30, 250, 20), claimsText(point, "name"), ui::Font::boldSystemFontOfSize(16)));

    auto addressLabel = claimsLabel("addressLabel", ui::Rect(15, 72, kAddressWidth, h), base::format("地址：%@", address),
                                    ui::Font::systemFontOfSize(16));
    addressLabel->setTextColor(ui::Color::grayColor());
    // Zero means no limit on lines, which the wrapped height from addressHeight relies on.
    addressLabel->setNumberOfLines(0);
    content->addSubview(addressLabel);
    content->addSubview(claimsSeparator(h + 85));

    auto telephone = claimsLabel("telLabel", ui::Rect(15, h + 95, 300, 20),
                                 base::format("电话：%@", claimsText(point, "tel")), ui::Font::systemFontOfSize(16));
    telephone->setTextColor(ui::Color::grayColor());
    content->addSubview(telephone);

    std::string distance;
    // Without a stored latitude the distance label is still added, but with empty text.
    if (!latitude().empty()) {
        // Every position is read in single precision.
        const sdk::Location user({base::Value(latitude()).floatValue(), base::Value(longitude()).floatValue()});
        const sdk::Location centre({point.get("google_lat").floatValue(), point.get("google_lng").floatValue()});
        // The distance is in metres and is shown in kilometres with one decimal: 2345 becomes
        // "2.3km", and 40 becomes "0.0km".
        distance = base::format("%.1fkm", user.distanceFromLocation(centre) / 1000);
    }
    content->addSubview(claimsLabel("distanceLabel", ui::Rect(250, 30, 60, 20), distance, ui::Font::systemFontOfSize(15)));

    auto self = sharedFromThis<AccidentInsuranceController>();
    auto mapButton = ui::Button::create(ui::Rect(285, 72, 30, 41));
    mapButton->setName("mapButton");
    // The tag is how BTNLocationClick finds the service point again. It is a row number, so it is
    // looked up in whatever list is current when the tap comes.
    mapButton->setTag(ip.row);
    mapButton->setImage(ui::Image::imageNamed("Accident-Location-BTN.png"), ui::ControlState::Normal);
    mapButton->addTarget(self, &AccidentInsuranceController::BTNLocationClick, ui::ControlEvent::TouchUpInside);
    content->addSubview(mapButton);

    // Moves down with the address height to stay beside the telephone. It is added after that
    // label, whose frame reaches x 315, and so lies on top of it.
    auto callButton = ui::Button::create(ui::Rect(285, h + 85, 30, 41));
    callButton->setName("callButton");
    callButton->setTag(ip.row);
    callButton->setImage(ui::Image::imageNamed("Accident-Tele-BTN.png"), ui::ControlState::Normal);
    callButton->addTarget(self, &AccidentInsuranceController::BTNTeleClick, ui::ControlEvent::TouchUpInside);
    content->addSubview(callButton);
    return cell;
}

// ---- the row buttons ----

void AccidentInsuranceController::BTNLocationClick(ui::Button& sender) {
    const base::Dictionary* point = servicePoint(sender.tag());
    auto navigation = navigationController();
    // Does nothing for an entry that is not a dictionary, or when there is no navigation
    // controller to push onto.
    if (!point || !navigation) return;
    auto map = TrafficMapViewController::create();
    // The map gets the centre's coordinates in double precision, unlike the distance label.
    map->setLatitude(point->get("google_lat").doubleValue());
    map->setLongitude(point->get("google_lng").doubleValue());
    navigation->pushViewController(map, ui::Animated::Yes);
}

void AccidentInsuranceController::BTNTeleClick(ui::Button& sender) {
    const base::Dictionary* point = servicePoint(sender.tag());
    if (!point) return;
    // Only the digits and "+-#*" of the number reach the dialler.
    const std::string address = Utility::telephoneAddress(claimsText(*point, "tel"));
    // An off-screen web view hands the "tel:" address to the system, which
    // asks the user to confirm the call.
    if (!phoneCallWebView_) phoneCallWebView_ = web::WebView::create(ui::Rect(0, 0, 0, 0));
    // The web view is kept in a member, so it outlives this method while the address is handled,
    // and later calls reuse it.
    phoneCallWebView_->loadRequest(net::URLRequest::requestWithURL(net::URL::withString(address)));
}
