#pragma once

// The fixture of the tip-off community's tests: the kit's backend screen
// fixture (the local backend with its reply folder, every host mapped to
// it) over the application's own bundle and bar background, a gate that
// holds a reply, and the shared state the screens touch reset.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/disclose/screens/DiscloseInforListView.h"
#include "app/disclose/screens/DiscloseMainViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace disclose_test {

using kit_test::argb;

// A reply in the servers' envelope around `data` (JSON text).
inline backend::Reply envelopeReply(const std::string& dataJson) {
    return backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":)" + dataJson + "}");
}

// A list page's reply: the end mark and the records (JSON texts).
inline backend::Reply listReply(const std::string& isend, const std::string& recordsJson) {
    return envelopeReply(R"({"isend":")" + isend + R"(","list":)" + recordsJson + "}");
}

// A tip-off record as JSON text; `extra` adds members (",\"video\":…").
inline std::string recordJson(const std::string& id, const std::string& imgnum, const std::string& extra = {}) {
    return R"({"disclose_id":")" + id + R"(","title":"标题)" + id + R"(","content":"内容","uname":"市民","imgnum":")" +
           imgnum + R"(","commentnum":"1","create_time":"12-01 09:30")" + extra + "}";
}

// A disc of `colour` on a clear ground, `size` pixels across.
inline ui::PixelBuffer discPixels(int size, std::uint32_t colour) {
    ui::PixelBuffer px(size, size);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) <= c) px.pixels[static_cast<std::size_t>(y * size + x)] = colour;
        }
    }
    return px;
}

class DiscloseTest : public kit_test::BackendScreenTest {
protected:
    static constexpr const char* kListPath = "/disclosure/main/list";
    static constexpr const char* kCategoryPath = "/disclosure/main/getcategory";

    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    void TearDown() override {
        gate.open();
        kit_test::BackendScreenTest::TearDown();
    }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        sdk::StandInLog::shared().clear();
        sdk::EventAnalytics::resetForTesting();
        sdk::Toast::clearRecord();
        sdk::ImageCache::sharedImageCache().clearMemory();
    }

    // The community as the root of a navigation stack with a hidden bar,
    // in the key window, with every reply and picture arrived.
    std::shared_ptr<DiscloseMainViewController> openMain() {
        auto screen = DiscloseMainViewController::create();
        navigation = ui::NavigationController::create(screen);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        settle();
        return screen;
    }

    // One category's page alone, full screen, settled.
    std::shared_ptr<DiscloseInforListView> openPage(const std::string& categoryId) {
        auto page = DiscloseInforListView::initWithFrame(window->bounds(), base::Dictionary{{"id", categoryId}});
        window->addSubview(page);
        settle();
        return page;
    }

    // Waits until every reply and every picture has arrived and the main
    // loop is drained.
    void settle() { settleWithPictures(); }

    // The "page" and "cateid" of the list requests seen, in order, as "cateid/page".
    std::vector<std::string> listRequests() const {
        std::vector<std::string> seen;
        for (auto& request : requestsFor(kListPath)) {
            std::string cateid = "?", page = "?";
            for (const auto& [key, value] : request.queryPairs()) {
                if (key == "cateid") cateid = value;
                if (key == "page") page = value;
            }
            seen.push_back(cateid + "/" + page);
        }
        return seen;
    }

    backend::testing::ReplyGate gate;
};

}  // namespace disclose_test
