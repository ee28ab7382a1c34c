/*
 * Fetches the electricity payment outlets around a position and supplies them to the outlets
 * screen it derives from. The outletFetcher override hands out a callable that posts the position
 * and range code to the server and turns the reply into an OutletLoad. That callable copies the
 * request builder's pointer, so viewDidLoad has to make the builder first. Appearing and
 * disappearing open and close one analytics page view under the same name.
 */
#include "app/utilities/electricity/outlets/PowerNotilViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ServerSettings.h"
#include "app/requests/MoreDataGetNetWork.h"
#include "app/requests/SynchronousPost.h"
#include "app/utilities/electricity/grid/ElectricityVisitStatistics.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "platform/sdk/analytics/AppAnalytics.h"

std::shared_ptr<PowerNotilViewController> PowerNotilViewController::initWithNibName(std::string nibName) {
    // The height test overrides whatever name the caller passed, including the default one from
    // create().
    if (kit::screenHeight() == 568) nibName = kTallLayoutName;
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<PowerNotilViewController>(new PowerNotilViewController(std::move(nibName)));
}

void PowerNotilViewController::viewDidLoad() {
    // Made before the base class loads, because outletFetcher copies this pointer at the moment it
    // is called; a copy taken earlier would be null and requestOutlets would dereference it.
    youhuiMessage_ = std::make_shared<MoreDataGetNetWork>();
    PaymentOutletsViewController::viewDidLoad();
    reloadStatistics();
}

void PowerNotilViewController::reloadStatistics() {
    ElectricityVisitStatistics::send(ElectricityVisitStatistics::kPaymentOutletsScreen);
}

OutletPosition PowerNotilViewController::defaultPosition() const {
    return {ServerSettings::value(ServerSettings::kElectricityOutletLatitude),
            ServerSettings::value(ServerSettings::kElectricityOutletLongitude)};
}

OutletLoad PowerNotilViewController::requestOutlets(MoreDataGetNetWork& network, const OutletPosition& position,
                                                    const std::string& rangeCode) {
    // The same exchange as MoreDataGetNetWork::getPowerPoint, read whole so
    // a failed exchange is told from a reply without "data".
    const std::string query = "?" + SynchronousPost::formFields({{"lon", position.longitude},
                                                                 {"lat", position.latitude},
                                                                 {"distance", rangeCode},
                                                                 {"platform", "1"}});
    const std::string address = ServerSettings::value(ServerSettings::kNewHost) + kOutletPath;
    const auto reply = SynchronousPost::parsedJson(network.httpConnectModath()->sendHttpPostRequestWithURL(address, query));
    if (!reply) return {};
    // A reply that is not a dictionary is passed on as a null "data", the same as a missing key,
    // so OutletLoad::fromData judges both cases.
    return OutletLoad::fromData(reply->isDictionary() ? reply->asDictionary()->find("data") : nullptr);
}

PaymentOutletsViewController::OutletFetcher PowerNotilViewController::outletFetcher() const {
    // Captures the shared builder and not the controller, so a fetch still in progress stays valid
    // after the screen is gone.
    return [network = youhuiMessage_](const OutletPosition& position, const std::string& rangeCode) {
        return requestOutlets(*network, position, rangeCode);
    };
}

void PowerNotilViewController::viewWillAppear(bool animated) {
    PaymentOutletsViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void PowerNotilViewController::viewDidDisappear(bool animated) {
    PaymentOutletsViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}

void PowerNotilViewController::backClick(ui::Button&) {
    GridChannel::leaveAndReportBack();
    locak()->stopLocationServices();
    dismissViewControllerAnimated(ui::Animated::Yes);
}
