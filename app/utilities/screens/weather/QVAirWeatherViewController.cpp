/*
 * Lets the user type a city and opens the weather detail for it. The city list handed over by the
 * opener is kept in cityS_ and forwarded with the typed name, without being used here. viewDidLoad
 * sets up the bar and then the search controls, and the button's action leads to searchWeather,
 * which reads the field at the moment of the tap.
 */
#include "app/utilities/screens/weather/QVAirWeatherViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/util/Util.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Layer.h"

namespace {

constexpr double kAirSearchBarHeight = 45;
constexpr double kAirSearchButtonHeight = 44;

}  // namespace

std::shared_ptr<QVAirWeatherViewController> QVAirWeatherViewController::create() {
    return std::shared_ptr<QVAirWeatherViewController>(new QVAirWeatherViewController());
}

// Builds the screen from loosely typed properties. A "cityS" that is missing or no array is
// ignored, which leaves cityS_ unset, and searchWeather then sends no list on.
std::shared_ptr<QVAirWeatherViewController> QVAirWeatherViewController::fromProperties(
    const ScreenTable::Properties& properties) {
    auto screen = create();
    if (const base::Value* cities = properties.find("cityS"); cities != nullptr && cities->isArray()) {
        screen->setCityS(*cities);
    }
    return screen;
}

// The base class loads first because both steps below work on members inherited from it.
void QVAirWeatherViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    initNav();
    createSearchV();
}

void QVAirWeatherViewController::initNav() {
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    leftButton_->setHidden(false);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setImage(Util::createImageWithColor(kit::houseBlue()));
}

// Stacks the bar and the button below the navigation bar: the button starts 10 under the search
// bar, at top + 55, with a margin of 15 on both sides.
void QVAirWeatherViewController::createSearchV() {
    const double width = view()->bounds().size.width;
    const double top = ios7Hight_ + kit::kBarHeight;
    searchV_ = QVSearchBarV::initWithFrame(ui::Rect(0, top, width, kAirSearchBarHeight));
    searchV_->setName("searchV");
    view()->addSubview(searchV_);

    searchButton_ = KTGeneralControl::createButton(ui::Rect(15, top + kAirSearchBarHeight + 10, width - 30,
                                                            kAirSearchButtonHeight),
                                                   18, ui::Color::whiteColor(), std::nullopt, std::nullopt, "查询");
    searchButton_->setName("searchButton");
    searchButton_->setBackgroundColor(kit::houseBlue());
    searchButton_->layer().setCornerRadius(2);
    // The screen owns the button and the button owns this action, so a strong pointer here would
    // keep both alive for good. sharedFromThis needs an object already held by a shared_ptr, which
    // create provides.
    searchButton_->addAction("searchWeather",
                             base::guard(std::weak_ptr<QVAirWeatherViewController>(
                                             sharedFromThis<QVAirWeatherViewController>()),
                                         [](QVAirWeatherViewController& self, ui::Control&, const ui::Event*) {
                                             self.searchWeather();
                                         }),
                             ui::ControlEvent::TouchUpInside);
    view()->addSubview(searchButton_);
}

void QVAirWeatherViewController::searchWeather() {
    const std::string name = searchV_->searchT()->text();
    // Only an empty text is refused; anything else goes on to the detail screen without trimming
    // or a lookup in the list.
    if (name.empty()) {
        sdk::Toast::show(kNoCity);
        return;
    }
    ScreenTable::Properties properties;
    properties.set("planeCityStr", base::Value(name));
    if (cityS_) properties.set("cityS", *cityS_);
    // The detail screen is made by its class name, so this code needs no header of it; the
    // property names are the whole contract between the two screens.
    auto detail = ScreenTable::makeScreen(kDetailScreen, properties);
    // Outside a navigation controller the new screen is simply dropped.
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
