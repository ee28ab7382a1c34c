#pragma once

// The coach order tab's screens (the orders hub, my coach orders, the order
// detail, the mail and barcode screens) and the knowledge tab against the
// local backend: the order fixture's signed-in user "8801", the coach
// operator kept to script the states it reports, orders recorded with the
// order centre, and the module opened on a chosen tab.

#include <memory>
#include <string>
#include <vector>

#include "app/coach/base/bus_tickets_AlertView.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "backend/CoachOperator.h"
#include "backend/Reply.h"
#include "coach_order_fixture.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/views/ImageView.h"

namespace coach_screens_test {

class CoachOrdersTest : public CoachOrderTest {
protected:
    void SetUp() override {
        CoachOrderTest::SetUp();
        // The real order list and order detail, not the stand-ins.
        registerCoachScreens();
        coachOperator = backend::CoachOperator::install(server);
        media::PhotoAlbum::resetForTesting();
    }

    void TearDown() override {
        CoachOrderTest::TearDown();
        media::PhotoAlbum::resetForTesting();
    }

    // An order of the user recorded with the order centre in that state,
    // leaving far in the future.
    void recordOrder(const std::string& number, int status, const std::string& travelNumber = "DL20990101880000101") {
        bus_tickets_order_center_orderdetail order;
        order.orderNumber = number;
        order.busNumber = "K1024";
        order.fromSite = "宁波北站";
        order.destName = "杭州";
        order.startDate = "2099-01-01";
        order.startTime = "08:30";
        order.seatNumber = "3-4";
        order.price = "45";
        order.totalPrice = "90";
        order.totalTicket = "2";
        order.userName = "张三";
        order.userIdCard = "21020219900101123X";
        order.userTell = "13800000000";
        ASSERT_TRUE(onWorker<bool>([&] { return bus_tickets_OrderMgr::instance()->createOrder(order, kUser); }));
        ASSERT_TRUE(onWorker<bool>([&] {
            return bus_tickets_OrderMgr::instance()->updateOrderWithOrderId(number, travelNumber, status);
        }));
    }

    // The engine's order list answered with these elements.
    void listReplies(const std::string& elements) {
        server.route("host.new", "POST", "/pay/main/coachorderlist",
                     backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[)" + elements + "]}"));
    }

    // The module opened on the tab (0 search, 1 orders, 2 knowledge); the
    // tab's navigation stack.
    std::shared_ptr<ui::NavigationController> openTab(std::size_t tab) {
        openModule();
        module->setSelectedIndex(tab);
        finish();
        return tabStack(tab);
    }
    std::shared_ptr<ui::NavigationController> tabStack(std::size_t tab) const {
        return std::dynamic_pointer_cast<ui::NavigationController>(module->viewControllers().at(tab));
    }

    // The screen pushed on a stack over its root, as a screen of that class.
    template <class Screen>
    std::shared_ptr<Screen> pushed(const std::shared_ptr<ui::ViewController>& screen,
                                   const std::shared_ptr<ui::NavigationController>& on) {
        on->pushViewController(screen, ui::Animated::No);
        finish();
        return std::dynamic_pointer_cast<Screen>(screen);
    }

    // Covers the screen with another presented over it, so its view goes at
    // the memory warning that follows; uncover() dismisses the cover. (Back
    // from a cover the module returns the tab to its first screen unless the
    // order flow is shown.)
    void coverAndWarn(const std::shared_ptr<ui::ViewController>& screen) {
        screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
        ui::ViewController::simulateMemoryWarning();
    }
    void uncover(const std::shared_ptr<ui::ViewController>& screen) {
        screen->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }

    // The name the image view's picture was found under ("" without one).
    static std::string pictureOf(const ui::ImageView& view) { return view.image() ? view.image()->name() : ""; }

    // Lets the module alert's text settle in, then reads it.
    std::string alertAfterWork() {
        EXPECT_TRUE(loop.runUntil([&] { return !alerts().empty(); }));
        return alertText();
    }

    std::shared_ptr<backend::CoachOperator> coachOperator;
};

}  // namespace coach_screens_test
