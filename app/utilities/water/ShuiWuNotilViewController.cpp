/*
 * Fills in the water side of a shared outlet screen: where a load searches, how the server is
 * asked and how its reply is judged. Loading the view makes the request builder; outletFetcher
 * then hands out a closure holding it, and running that closure goes through requestOutlets.
 * positionForLoad notes each load's coordinates for lat() and lng().
 */
#include "app/utilities/water/ShuiWuNotilViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"

std::shared_ptr<ShuiWuNotilViewController> ShuiWuNotilViewController::create() {
    return std::shared_ptr<ShuiWuNotilViewController>(new ShuiWuNotilViewController());
}

ShuiWuNotilViewController::~ShuiWuNotilViewController() {
    if (locak()) locak()->stopLocationServices();
}

void ShuiWuNotilViewController::viewDidLoad() {
    // Set before the base class loads, because headerTop() returns this offset and outletFetcher()
    // copies the builder made on the next line.
    iosVerFloat_ = kit::statusBarOverlaps() ? 20.0f : 0.0f;
    youhuiMessage_ = std::make_shared<ShuiWuGetDataClass>();
    PaymentOutletsViewController::viewDidLoad();
}

void ShuiWuNotilViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

OutletPosition ShuiWuNotilViewController::positionForLoad() {
    const OutletPosition position = currentPosition();
    lat_ = position.latitude;
    lng_ = position.longitude;
    return position;
}

OutletPosition ShuiWuNotilViewController::defaultPosition() const {
    return {ServerSettings::value(ServerSettings::kWaterOutletLatitude),
            ServerSettings::value(ServerSettings::kWaterOutletLongitude)};
}

OutletLoad ShuiWuNotilViewController::requestOutlets(ShuiWuGetDataClass& network, const OutletPosition& position,
                                                     const std::string& rangeCode) {
    const auto reply = network.getPowerPoint(position.latitude, position.longitude, rangeCode);
    if (!reply) return {};
    const base::Dictionary* fields = reply->isDictionary() ? reply->asDictionary() : nullptr;
    const std::string* refusal = fields ? fields->findString("errorMsg") : nullptr;
    // A reply that is no dictionary, or has no "errorMsg" string, ends here like a refusal; past
    // this line fields cannot be null.
    if (refusal == nullptr || !refusal->empty()) return OutletLoad{OutletLoad::Outcome::NoOutlets, {}};
    return OutletLoad::fromData(fields->find("data"));
}

PaymentOutletsViewController::OutletFetcher ShuiWuNotilViewController::outletFetcher() const {
    // Captures the builder, not the screen, so the closure stays usable after the screen is gone.
    return [network = youhuiMessage_](const OutletPosition& position, const std::string& rangeCode) {
        return requestOutlets(*network, position, rangeCode);
    };
}
