/*
 * Shows the weather settings as a two-section table over a plain background: the page models
 * handed in beforehand, then two theme rows. The list is a copy, so a deletion is worked out
 * against the device store by city name, the list is rebuilt, and the main screen hears of it
 * through a notification when this screen goes away with a different number of cities than it
 * appeared with. For a signed-in user the deletion also goes to the server from a detached thread.
 * A theme choice is saved, announced and followed by going back.
 */
#include "app/utilities/screens/weather/WeatherCityViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/CarAndQueryUserData.h"
#include "app/utilities/UtilitiesUser.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/WeatherStores.h"
#include "app/utilities/screens/weather/WeatherCitySearchViewController.h"
#include "app/utilities/screens/weather/WeatherLook.h"
#include "app/utilities/screens/weather/WeatherMainViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using weather_look::picture;
using weather_look::whiteLabel;

namespace {

const ui::Color kSettingsBackground = ui::Color::rgb255(52, 73, 94);

// A new cell is built on each call and none is reused, so no subviews of an earlier row can remain
// in it. Both the cell and its content view are cleared, since the colour of either would cover
// the settings background.
ui::TableViewCellPtr clearCell() {
    auto cell = ui::TableViewCell::create();
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->setBackgroundColor(ui::Color::clearColor());
    return cell;
}

// The line takes the last point of the 60-point row (y 59, 1 high) and is inset 10 points a side,
// so it is 300 points long on a 320-point screen. A change to the row height has to move it too.
void addRule(ui::View& content, double width) {
    content.addSubview(picture({10, 59, width - 20, 1}, std::string("weather_cross_lineImage.png")));
}

}  // namespace

// The constructor is protected, which std::make_shared cannot reach, hence the plain new.
std::shared_ptr<WeatherCityViewController> WeatherCityViewController::create() {
    return std::shared_ptr<WeatherCityViewController>(new WeatherCityViewController());
}

// The table is not reloaded here, so the list is best set before the view loads. Taking the count
// together with the list keeps the hand-over itself from counting as a change.
void WeatherCityViewController::setCurrentStoreCity(const std::vector<std::shared_ptr<WeatherMainModel>>& pages) {
    storeCity_ = pages;
    currentNum_ = storeCity_.size();
}

void WeatherCityViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    leftButton_->setHidden(false);
    titleLabel_->setText("天气设置");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    view()->setBackgroundColor(kSettingsBackground);

    const double width = kit::screenWidth();
    auto self = sharedFromThis<WeatherCityViewController>();
    addButton_ = ui::Button::create({10, ios7Hight_ + 54, width - 20, 35});
    addButton_->setImage(ui::Image::imageNamed("weather_cityAdd_Image.png"), ui::ControlState::Normal);
    addButton_->addTarget(self, &WeatherCityViewController::weatherCity_addButtonPressed,
                          ui::ControlEvent::TouchUpInside);
    view()->addSubview(addButton_);

    // The table starts where the add button ends: 54 + 35 = 89 points below the ios7Hight_ offset.
    const double tableTop = ios7Hight_ + 89;
    weatherTableView_ = ui::TableView::create({0, tableTop, width, view()->bounds().size.height - tableTop});
    weatherTableView_->setBackgroundColor(ui::Color::clearColor());
    weatherTableView_->setSeparatorColor(ui::Color::clearColor());
    headerView_ = ui::View::create({0, 0, width, 10});
    headerView_->setBackgroundColor(ui::Color::clearColor());
    weatherTableView_->setTableHeaderView(headerView_);
    // The table gets weak references, because this controller owns the table and a strong one back
    // would keep both alive.
    weatherTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    weatherTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(weatherTableView_);

    // The guide picture is built while the stored value is 1, and it is added last so that it lies
    // over the button and the table. A screen height of exactly 568 points picks the 1136 picture,
    // any other height the 960 one.
    if (fnd::UserDefaults::standardUserDefaults()->integerForKey(kFirstInKey) == 1) {
        const bool tallScreen = kit::screenHeight() == 568;
        firstRunImage_ = picture({0, -20, width, view()->bounds().size.height + 20},
                                 std::string(tallScreen ? "weather_reportSet_image1136.png"
                                                        : "weather_reportSet_image960.png"));
        firstRunImage_->setUserInteractionEnabled(true);
        firstRunImage_->addGestureRecognizer(
            ui::TapGestureRecognizer::create(self, &WeatherCityViewController::imageTouchPressed));
        view()->addSubview(firstRunImage_);
    }
}

void WeatherCityViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    // Coming back from the city search takes a new baseline, so a deletion already announced on
    // the way there is not announced again.
    currentNum_ = storeCity_.size();
}

void WeatherCityViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    // With four cities on appearing and one deleted since, 3 differs from 4 and the notification
    // is posted. This also runs when the search screen is pushed, not just on going back.
    if (storeCity_.size() != currentNum_) {
        fnd::NotificationCenter::defaultCenter().postNotification(
            {WeatherMainViewController::kMainViewNotification, {}, {}});
    }
}

void WeatherCityViewController::weatherCity_addButtonPressed(ui::Button&) {
    if (auto navigation = navigationController()) {
        navigation->pushViewController(WeatherCitySearchViewController::create(), ui::Animated::Yes);
    }
}

void WeatherCityViewController::imageTouchPressed() {
    // The animation holds its own reference to the picture, which stays in the view tree at alpha
    // 0. Storing 2 keeps viewDidLoad from building it next time.
    if (auto guide = firstRunImage_) ui::View::animateWithDuration(1.0, [guide] { guide->setAlpha(0); });
    fnd::UserDefaults::standardUserDefaults()->setInteger(2, kFirstInKey);
}

void WeatherCityViewController::showWeatherProgress() {
    baseContentView_->setHidden(false);
    view()->bringSubviewToFront(baseContentView_);
    weatherProgress_->show(ui::Animated::Yes);
}

void WeatherCityViewController::hiddenWeatherProgress() {
    weatherProgress_->hide(ui::Animated::Yes);
    // The button was added before the table, so going below it puts the content area under both.
    // Before viewDidLoad there is no button yet, and the order is left alone.
    if (addButton_) view()->insertSubviewBelow(baseContentView_, addButton_);
}

long WeatherCityViewController::numberOfRowsInSection(ui::TableView&, long section) {
    return section == 0 ? static_cast<long>(storeCity_.size()) : 2;
}

ui::TableViewCellPtr WeatherCityViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section != 0) return themeCell(ip.row);
    // A row outside the list falls through to an empty clear cell instead of reading past the
    // vector.
    if (ip.row >= 0 && static_cast<std::size_t>(ip.row) < storeCity_.size()) return cityCell(*storeCity_[ip.row]);
    return clearCell();
}

ui::TableViewCellPtr WeatherCityViewController::cityCell(const WeatherMainModel& model) const {
    const double w = kit::screenWidth();
    auto cell = clearCell();
    // A city row is not chosen, so it never lights up; the theme rows do
    // while they are tapped.
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    auto& content = *cell->contentView();
    // A page may have no entry for today; both temperatures are then empty strings, while the
    // marks between them are still drawn.
    const auto today = model.today();
    const std::string low = today ? weather_look::shownText(today->low) : std::string();
    const std::string high = today ? weather_look::shownText(today->high) : std::string();

    auto name = whiteLabel({20, 0, 125, 60}, 18, ui::TextAlignment::Left, true);
    name->setText(model.nowCityName());
    content.addSubview(name);
    content.addSubview(picture({145, 15, 30, 30},
                               weather_look::conditionPicture("weather_state_SmallImage%@.png",
                                                              model.nowWeather ? model.nowWeather->code
                                                                               : std::nullopt)));
    const auto addText = [&content](const ui::Rect& frame, double size, const std::string& text,
                                    ui::TextAlignment alignment) {
        auto label = whiteLabel(frame, size, alignment);
        label->setText(text);
        content.addSubview(label);
    };
    // The range is laid out from the right edge, so it keeps its place there on any width. On 320
    // points the low stands at x 225, its raised mark at 245, the tilde at 255, the high at 270
    // and its mark at 290.
    addText({w - 95, 0, 20, 60}, 17, low, ui::TextAlignment::Left);
    addText({w - 75, 15, 10, 10}, 14, "。", ui::TextAlignment::Center);
    addText({w - 65, 0, 15, 60}, 17, "~", ui::TextAlignment::Left);
    addText({w - 50, 0, 20, 60}, 17, high, ui::TextAlignment::Left);
    addText({w - 30, 15, 10, 10}, 14, "。", ui::TextAlignment::Center);
    addRule(content, w);
    return cell;
}

ui::TableViewCellPtr WeatherCityViewController::themeCell(long row) const {
    const double w = kit::screenWidth();
    auto cell = clearCell();
    auto title = whiteLabel({20, 0, 200, 60}, 17);
    // The row order is tied to didSelectRowAtIndexPath, which stores 1 for row 1 and 0 for row 0.
    title->setText(row == 0 ? "纯色" : "图片");
    cell->contentView()->addSubview(title);
    addRule(*cell->contentView(), w);
    return cell;
}

std::shared_ptr<ui::View> WeatherCityViewController::viewForHeaderInSection(ui::TableView&, long section) {
    const double w = kit::screenWidth();
    auto header = ui::View::create({0, 0, w, 50});
    header->setBackgroundColor(kSettingsBackground);
    header->addSubview(picture({10, 0, w - 20, 50}, std::string("weather_partBackImage.png")));
    auto title = whiteLabel({20, 0, 200, 50}, 18, ui::TextAlignment::Left, true);
    title->setText(section == 0 ? "已选城市" : "主题");
    header->addSubview(title);
    return header;
}

bool WeatherCityViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Row 0 is fixed: commitEditingStyle and deleteCityAtRow refuse it as well, so the three
    // checks must change together.
    return ip.section == 0 && ip.row > 0;
}

void WeatherCityViewController::commitEditingStyle(ui::TableView&, ui::CellEditingStyle style,
                                                   const ui::IndexPath& ip) {
    // The row is checked before the cast, since a negative value would turn into a huge unsigned
    // one.
    if (style != ui::CellEditingStyle::Delete || ip.section != 0 || ip.row < 1) return;
    deleteCityAtRow(static_cast<std::size_t>(ip.row));
}

void WeatherCityViewController::deleteCityAtRow(std::size_t row) {
    // Passing this check also means the list is not empty, which storeCity_.front() below relies
    // on.
    if (row == 0 || row >= storeCity_.size()) return;
    const std::string key = UtilitiesUser::key();
    WeatherUserStoreCache store;
    const auto stored = store.queryuserMessageWithUserID(key);
    const std::string name = storeCity_[row]->nowCityName();
    // Every stored row of that name goes (a name stored twice must not come
    // back), and with them every settings row of that name but the first
    // (the located city's); the server's record is asked away once.
    bool matched = false;
    // A failed query counts as an empty store. Entries lacking a name or a pid are passed over, as
    // the pid is what deleteRow needs.
    for (const base::Value& city : stored.value_or(base::Array{})) {
        const std::string* cityName = city.findString("cityname");
        const std::string* pid = city.findString("pid");
        if (cityName == nullptr || *cityName != name || pid == nullptr) continue;
        store.deleteRow(*pid);
        matched = true;
    }
    // With no stored row deleted, the list and the server are left as they are.
    if (!matched) return;
    // The model is kept before the list is replaced, because the server request still needs its
    // cityid.
    const auto removed = storeCity_[row];
    // The first city stays even if it shares the name. Deleting row 2 of X, Y, X leaves X, Y;
    // deleting row 1 of X, Y, Y leaves X alone. As several rows can go at once, the whole table is
    // reloaded.
    std::vector<std::shared_ptr<WeatherMainModel>> kept{storeCity_.front()};
    for (std::size_t i = 1; i < storeCity_.size(); ++i) {
        if (storeCity_[i]->nowCityName() != name) kept.push_back(storeCity_[i]);
    }
    storeCity_ = std::move(kept);
    if (UtilitiesUser::isSignedIn(key)) deleteWeatherCityData(removed);
    weatherTableView_->reloadData();
}

void WeatherCityViewController::deleteWeatherCityData(const std::shared_ptr<WeatherMainModel>& model) {
    const std::string userId = UtilitiesUser::key();
    if (!model || !UtilitiesUser::isSignedIn(userId)) return;
    // The thread gets copies of the user id and city code and no pointer to this screen or the
    // model, so it can outlast both.
    rt::Thread::detach([userId, cityCode = weather_look::valueText(model->cityid)] {
        CarAndQueryUserData().DelectWeatherCity(userId, cityCode);
    });
}

void WeatherCityViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    if (ip.section != 1) return;
    // The theme is stored before the notification is posted, so an observer that reads the setting
    // finds the new value. Going back then runs viewWillDisappear, which may post the city change
    // as well.
    fnd::UserDefaults::standardUserDefaults()->setInteger(ip.row == 1 ? 1 : 0,
                                                          WeatherMainViewController::kBackgroundThemeKey);
    fnd::NotificationCenter::defaultCenter().postNotification(
        {WeatherMainViewController::kBackgroundNotification, {}, {}});
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}
