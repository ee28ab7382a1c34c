#pragma once

// The road-report screen the smart-traffic main screen presents over a
// picture of itself: the user speaks, types or photographs what is on the
// road and sends it to "/api/traffic/sub_form" with the position and its
// street address. The address is looked up once, when the screen loads,
// from the stored fix or the current position; a report sent before it is
// known says "未获取到当前地址！". The report carries the fix stored at the
// moment it is sent, or "0" and "0" when none is stored yet, so the server
// can tell a report without a position.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/traffic/send/TrafficSendViewController.h"
#include "platform/sdk/map/MapSearch.h"

class TrafficDiscloseViewController : public TrafficSendViewController, public sdk::GeoCodeSearchDelegate {
public:
    static constexpr const char* kNoAddress = "未获取到当前地址！";
    static constexpr const char* kReportTopic = "0";
    static constexpr const char* kSuccessToast = "上传成功！";
    static constexpr const char* kNoPosition = "0";

    static std::shared_ptr<TrafficDiscloseViewController> create();
    ~TrafficDiscloseViewController() override;
    std::string className() const override { return "TrafficDiscloseViewController"; }

    const std::optional<std::string>& addressTraffic() const { return addressTraffic_; }
    void setAddressTraffic(std::optional<std::string> address) { addressTraffic_ = std::move(address); }
    const std::shared_ptr<sdk::GeoCodeSearch>& geoSearch() const { return geoSearch_; }

    void viewDidLoad() override;

    // sdk::GeoCodeSearchDelegate
    void onGetReverseGeoCodeResult(sdk::GeoCodeSearch& search, const sdk::ReverseGeoCodeResult& result,
                                   sdk::SearchErrorCode error) override;

    // The stored fix ("Lat", "Lng" under "QVBVLOCAL"), if any.
    static std::optional<std::pair<std::string, std::string>> storedPosition();

protected:
    TrafficDiscloseViewController() = default;

    long recorderTag() const override { return 0; }
    std::string uploadCategory() const override { return "traffic"; }
    ui::Rect uploadButtonFrame(double width) const override;
    std::function<RankingPostData::Reply(RankingPostData&)> sendRequest() override;
    const char* successToast() const override { return kSuccessToast; }

private:
    void startAddressLookup();

    std::shared_ptr<sdk::GeoCodeSearch> geoSearch_;
    std::optional<std::string> addressTraffic_;
};
