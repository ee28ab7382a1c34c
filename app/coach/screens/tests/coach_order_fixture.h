#pragma once

// The coach order screens (the form, the passenger picker, editor and
// manager, the order check) against the local backend: the coach fixture
// with a signed-in user "8801", the coach K1024 from 宁波北站 to 杭州 on
// 2024-03-01 at 08:30 (45.5 yuan) chosen in the core manager, fresh
// passenger requests and share centre, and stand-ins for the cashier and
// the coach orders list, which the check opens by name.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/coach/base/bus_tickets_AlertView.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "app/coach/screens/bus_tickets_SubmitOrder_ViewController.h"
#include "app/share/QVShareCenter.h"
#include "coach_screens_fixture.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"

namespace coach_screens_test {

class CoachOrderTest : public CoachScreenTest {
protected:
    static constexpr const char* kUser = "8801";

    void SetUp() override {
        CoachScreenTest::SetUp();
        bus_tickets_OrderMgr::releaseInstance();
        QVShareCenter::resetForTesting();
        for (const char* name : {"LMPayViewController", "bus_tickets_MyOrders_ViewController"}) {
            ScreenTable::registerMaker(name, [this, name](const ScreenTable::Properties& properties) {
                auto screen = StandInScreen::create(name, properties);
                made.push_back(screen);
                return screen;
            });
        }
        signIn(kUser);
        chooseCoach("3");
    }

    void TearDown() override {
        closeAlerts();
        CoachScreenTest::TearDown();
        bus_tickets_OrderMgr::releaseInstance();
        QVShareCenter::resetForTesting();
    }

    // The coach K1024 with that many seats left, as the schedules store it.
    static void chooseCoach(const std::string& seatsLeft) {
        bus_tickets_bus_number bus;
        bus.fromSiteName = "宁波北站";
        bus.stopSiteName = "杭州";
        bus.stopSiteCode = "DD01";
        bus.startDate = "2024-03-01";
        bus.startTime = "08:30";
        bus.busNumber = "K1024";
        bus.fullPrice = "45.5";
        bus.leftTicketCount = seatsLeft;
        auto manager = bus_tickets_CoreMgr::instance();
        manager->setSelectedDstCode("DD01");
        manager->setCurrentBusNumber(bus);
    }

    // Runs a blocking request on a worker while the main loop turns.
    template <class Result>
    Result onWorker(const std::function<Result()>& request) {
        Result result{};
        std::atomic<bool> done = false;
        rt::DispatchQueue::global()->async([&] {
            result = request();
            done = true;
        });
        EXPECT_TRUE(loop.runUntil([&] { return done.load(); }));
        return result;
    }

    // A passenger written into the user's book on the server.
    bus_tickets_link_person addToBook(const std::string& name, const std::string& idcard, const std::string& mobile) {
        bus_tickets_link_person person;
        person.name = name;
        person.idcard = idcard;
        person.mobile = mobile;
        person.personId = onWorker<std::optional<std::string>>([&] {
            return bus_tickets_OrderMgr::instance()->createLinkPersonWithName(name, mobile, idcard, kUser);
        });
        EXPECT_TRUE(person.personId);
        return person;
    }

    // The order form pushed over the dashboard in the module, as the
    // schedules push it.
    std::shared_ptr<bus_tickets_SubmitOrder_ViewController> shownForm() {
        openModule();
        auto form = bus_tickets_SubmitOrder_ViewController::create();
        form->setHidesBottomBarWhenPushed(true);
        stack()->pushViewController(form, ui::Animated::No);
        finish();
        return form;
    }

    // The module alerts on the window, in the order shown.
    std::vector<std::shared_ptr<bus_tickets_AlertView>> alerts() const {
        return ui::query::findAll<bus_tickets_AlertView>(window);
    }
    // The text of the one module alert shown ("" without, "<n alerts>" with
    // more than one).
    std::string alertText() const {
        const auto shown = alerts();
        if (shown.empty()) return "";
        if (shown.size() > 1) return "<" + std::to_string(shown.size()) + " alerts>";
        return shown.front()->alertContentLabel()->text();
    }
    // Closes every module alert with its right button.
    void closeAlerts() {
        for (const auto& alert : alerts()) ui::TouchDriver::tap(*alert->rightBtn());
        loop.settle();
    }
    // The text shown, then the alert closed.
    std::string takeAlert() {
        const std::string text = alertText();
        closeAlerts();
        return text;
    }

    bool tap(const std::shared_ptr<ui::Button>& button) {
        const bool tapped = ui::TouchDriver::tap(*button);
        finish();
        return tapped;
    }
};

}  // namespace coach_screens_test
