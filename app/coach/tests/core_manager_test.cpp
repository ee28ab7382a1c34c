// The coach core manager: what each operator call sends, the pending
// handler, the synchronous queries, favourite routes, the station cache and
// the order texts.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include "CoachFixture.h"
#include "app/coach/core/bus_tickets_BaseCoreModel.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/util/XmlParser.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"

using namespace coach_test;

namespace {

constexpr std::string_view kServicePath = "/ticketGDV2Service/services/ticketBuy";

// An operator reply around a payload of our choosing.
backend::Reply soapReply(std::string_view operation, std::string_view payload) {
    // The operation name forms the element around the return value. The payload goes in unescaped:
    // JSON with quotes is fine as element text, but a `<` or `&` in it would break the XML.
    return backend::Reply::xml(
        "<?xml version='1.0' encoding='UTF-8'?><soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><" +
        std::string(operation) + "Response><return>" + std::string(payload) + "</return></" + std::string(operation) +
        "Response></soapenv:Body></soapenv:Envelope>");
}

// Reads back both ends of a call: `payloads` holds what the handler got, `sent` what went out.
// Members of a derived class are built after the base and destroyed before it, so the manager is
// fetched once the hosts are mapped, and the fixture's reference is gone when the base destructor
// releases the shared instance.
class CoreManagerTest : public CoachTest {
protected:
    // Records what the pending handler was given.
    bus_tickets_CoreMgr::CompletionHandler handler() {
        return [this](const std::optional<std::string>& payload) { payloads.push_back(payload); };
    }
    bool awaitPayloads(std::size_t count) {
        // Counts what has arrived since the list was last cleared. A test that makes several calls
        // clears it first, or an older answer would end the wait at once.
        return loop.runUntil([&] { return payloads.size() >= count; });
    }
    // The parameter elements of the last request, by name.
    std::optional<std::string> sent(std::string_view element) const {
        // Looks at the newest request alone, so it has to be read before another call goes out.
        // The path fixes the depth, a child of the operation element in the SOAP body, and
        // compares local names, so neither the operation nor the element's namespace matters.
        XmlParser parser(lastRequest().body);
        parser.registerNamespace("http://schemas.xmlsoap.org/soap/envelope/", "soap");
        return parser.parseValue("/soap:Envelope/soap:Body/*/*[local-name()='" + std::string(element) + "']");
    }
    // Reads the saved list from the user defaults, past the manager; with nothing stored it is
    // empty. Compared with `routeNames`, which reads the manager's memory, it shows whether a
    // change was saved too.
    std::vector<std::string> storedRouteNames() const {
        std::vector<std::string> names;
        const auto stored = fnd::UserDefaults::standardUserDefaults()->arrayForKey(bus_tickets_CoreMgr::kFavoriteRoutesKey);
        for (const base::Value& route : stored.value_or(base::Array{})) names.push_back(route["toAddress"].stringValue());
        return names;
    }
    std::vector<std::string> routeNames(const bus_tickets_CoreMgr& manager) const {
        std::vector<std::string> names;
        for (const base::Value& route : manager.favoriteRoutes()) names.push_back(route["toAddress"].stringValue());
        return names;
    }

    std::shared_ptr<bus_tickets_CoreMgr> manager = bus_tickets_CoreMgr::instance();
    std::vector<std::optional<std::string>> payloads;
};

// A departure with the three fields an order sends on: FIELDS1 as drive_date, FIELDS2 as bus_code
// and FIELDS11 as busPK. The fare is set afterwards on the object so that it can also be absent.
bus_tickets_bus_number schedule(std::optional<std::string> fare) {
    auto bus = bus_tickets_bus_number::initWithDictionary(
        {{"FIELDS1", "20240315"}, {"FIELDS2", "K1024"}, {"FIELDS11", "D0188"}});
    bus.fullPrice = std::move(fare);
    return bus;
}

TEST_F(CoreManagerTest, IsOneSharedInstance) {
    EXPECT_EQ(bus_tickets_CoreMgr::instance(), manager);
    EXPECT_EQ(manager->wsProxy()->url(), "http://coach.operator.test:8083/ticketGDV2Service/services/ticketBuy");
    EXPECT_FALSE(manager->orderPaid());
    EXPECT_TRUE(manager->favoriteRoutes().empty());
}

TEST_F(CoreManagerTest, QueryBusDataSendsTheDayAsEightDigitsAndEncryptsThemWithTheThreeTexts) {
    // 00:30 in the device's time zone is still the day before in UTC.
    const base::Date day = base::Date::fromTimeIntervalSince1970(1710433800.0);  // 2024-03-15 00:30 +08:00
    manager->queryBusData(day, "0201", "宁波北站", "杭州", handler());
    ASSERT_TRUE(awaitPayloads(1));
    EXPECT_EQ(sent("drive_date"), "20240315");
    EXPECT_EQ(sent("unit_code"), "0201");
    EXPECT_EQ(sent("rst_name"), "宁波北站");
    EXPECT_EQ(sent("dst_name"), "杭州");
    // The four values are joined in this order with no separator; another order or another form of
    // the date gives another code.
    EXPECT_EQ(sent("verfity_code"), bus_tickets_CommonMgr::encrypt("202403150201宁波北站杭州"));

    const auto answer = bus_tickets_BaseCoreModel::initWithRawData(payloads.front());
    ASSERT_TRUE(answer.success) << payloads.front().value_or("(none)");
    ASSERT_EQ(answer.records().size(), 2u);
    EXPECT_EQ(bus_tickets_bus_number::initWithDictionary(answer.records().front()).fromSiteName, "宁波北站");
}

TEST_F(CoreManagerTest, OrderTicketsSendsTheChosenScheduleCountAndPassenger) {
    manager->setCurrentBusNumber(schedule("45.5"));
    manager->setCurrentOrderedTickeCount(2);
    manager->setCustomerName("张三");
    manager->setCustomerID("210202199001011234");
    manager->setCustomerPhone("13800000000");
    manager->orderTicketsWithCompletionHander(handler());
    ASSERT_TRUE(awaitPayloads(1));

    // The rows stand in the order in which the values are encrypted, because `joined` is built
    // from them: it begins 20240315K1024D018820018 and goes on with the bxFlag 0 and the tbInfo
    // text. Empty values add nothing. Moving a row would break the check of the code below.
    const std::pair<std::string, std::string> elements[] = {
        {"drive_date", "20240315"}, {"bus_code", "K1024"}, {"busPK", "D0188"},    {"full_tickets", "2"},
        {"half_tickets", "0"},      {"sa_st_code", "018"}, {"sa_p_code", ""},     {"buyName", ""},
        {"buyTel", ""},             {"bxFlag", "0"},       {"tbInfo", "0|张三|01|210202199001011234|13800000000"}};
    std::string joined;
    for (const auto& [name, value] : elements) {
        // An empty element has no text.
        EXPECT_EQ(sent(name).value_or(""), value) << name;
        joined += value;
    }
    EXPECT_EQ(sent("verfity_code"), bus_tickets_CommonMgr::encrypt(joined));
    const auto answer = bus_tickets_BaseCoreModel::initWithRawData(payloads.front());
    ASSERT_TRUE(answer.success) << "the operator accepted the code";
    EXPECT_EQ(bus_tickets_orderticketresponse::initWithDictionary(answer.records().front()).seatNumber, "3-4");
}

TEST_F(CoreManagerTest, OrderPaySendsTheExactAmount) {
    struct Case {
        std::optional<std::string> fare;
        std::int64_t count;
        std::string price;
    };
    // The amount is fare times count in exact decimals: 0.1 x 3 gives 0.3, where binary floating
    // point would give 0.30000000000000004. Zeros at the end are dropped, 45.50 x 2 being 91. Text
    // after the number is ignored, as in 12.5元; a missing or unreadable fare counts as 0, and a
    // negative one passes through.
    const Case cases[] = {
        {"45.5", 3, "136.5"}, {"45", 2, "90"},    {"0.1", 3, "0.3"},       {"45.50", 2, "91"},
        {"12.5元", 2, "25"},  {std::nullopt, 3, "0"}, {"abc", 1, "0"},     {"45.5", 0, "0"},
        {"0.05", 7, "0.35"},  {"-2.5", 2, "-5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fare.value_or("(none)") + " x " + std::to_string(c.count));
        manager->setCurrentBusNumber(schedule(c.fare));
        manager->setCurrentOrderedTickeCount(c.count);
        payloads.clear();
        manager->orderPayWithOrderNumber("DL202403150001", handler());
        ASSERT_TRUE(awaitPayloads(1));
        EXPECT_EQ(sent("orderid"), "DL202403150001");
        EXPECT_EQ(sent("payType"), "0");
        EXPECT_EQ(sent("ticket_price"), c.price);
        EXPECT_TRUE(bus_tickets_BaseCoreModel::initWithRawData(payloads.front()).success) << "code accepted";
    }

    // An order picked from the user's list pays its own total.
    bus_tickets_order_center_orderdetail picked;
    // The last case leaves a fare of -2.5 and a count of 2 on the manager, which would make -5.
    // Sending 88.8 shows that with the flag set the picked order's total is used as it stands,
    // without the count.
    picked.totalPrice = "88.8";
    manager->setMySelectedOrderDetail(picked);
    manager->setDealingMyOrderDetail(true);
    payloads.clear();
    manager->orderPayWithOrderNumber("DL9", handler());
    ASSERT_TRUE(awaitPayloads(1));
    EXPECT_EQ(sent("ticket_price"), "88.8");
    EXPECT_EQ(sent("verfity_code"), bus_tickets_CommonMgr::encrypt("DL9088.8"));
}

TEST_F(CoreManagerTest, AFailedCallCallsNothing) {
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    manager->queryAreaWithCompletionHandler(handler());
    // There is no payload to wait for, so the loop is left to settle instead. A handler called
    // with an absent payload would also show up in the list, since `handler` records those too.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(payloads.empty());
    EXPECT_TRUE(manager->currentHandler()) << "the handler stays pending";

    // queryArea carries no verification value, and the operator answers it.
    net::URLStubs::clear();
    payloads.clear();
    manager->queryAreaWithCompletionHandler(handler());
    ASSERT_TRUE(awaitPayloads(1));
    EXPECT_EQ(sent("verfity_code"), "(null)");
    EXPECT_EQ(bus_tickets_BaseCoreModel::initWithRawData(payloads.front()).records().size(), 3u);
}

TEST_F(CoreManagerTest, ANewCallReplacesThePendingHandler) {
    std::vector<std::string> heard;
    manager->queryAreaWithCompletionHandler([&](const std::optional<std::string>&) { heard.push_back("first"); });
    manager->queryAreaWithCompletionHandler([&](const std::optional<std::string>&) { heard.push_back("second"); });
    ASSERT_TRUE(loop.runUntil([&] { return !heard.empty(); }));
    // Gives the other call's answer time to come in as well: the list must still hold one entry,
    // so the replaced handler stays silent and the newer one runs once.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(CoreManagerTest, OrderStatusIsQueriedOnAWorker) {
    struct Case {
        std::string name;
        std::optional<std::string> payload;  // none: the responder's own answer
        bool offline;
        std::optional<std::int32_t> status;
        std::optional<std::string> message;
    };
    // The rows build on each other: they share one manager, and the offline row expects the
    // message that the refused row left. The refused row carries a record and yet gives no status,
    // so the success value counts, not just the records. An answer without a status still replaces
    // the message.
    const Case cases[] = {
        {"paid", std::nullopt, false, 1, "查询成功"},
        {"success without records", R"({"success":0,"other":"无记录","msg":[]})", false, std::nullopt, "无记录"},
        {"refused", R"({"success":1,"other":"订单号错误","msg":[{"FIELDS1":"0"}]})", false, std::nullopt, "订单号错误"},
        {"offline: the last message stays", std::nullopt, true, std::nullopt, "订单号错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.payload) server.route("host.coachOperator", "POST", kServicePath, soapReply("queryOrderStatus", *c.payload));
        net::URLStubs::setNetworkState(c.offline ? net::NetworkState::Down : net::NetworkState::Up);
        // The query blocks its caller until it has a result, so it runs on a worker while this
        // thread keeps the main loop going.
        const auto state = onWorker<std::optional<bus_tickets_order_status>>(
            [&] { return manager->queryOrderStatus("DL202403150001"); });
        EXPECT_EQ(state ? std::optional<std::int32_t>(state->status) : std::nullopt, c.status);
        EXPECT_EQ(manager->lastMessage(), c.message);
    }
}

TEST_F(CoreManagerTest, StationsOfAnAreaAreQueriedOnAWorker) {
    using Sites = std::optional<std::vector<bus_tickets_Site>>;
    const Sites sites = onWorker<Sites>([&] { return manager->querySitesWithAreaCode("0201", "海曙区"); });
    ASSERT_TRUE(sites);
    ASSERT_EQ(sites->size(), 2u);
    EXPECT_EQ(sites->front().siteName, "宁波北站");
    EXPECT_EQ(sites->back().siteName, "汽车东站");
    EXPECT_EQ(sites->front().parentAreaName, "海曙区");
    // Only the area code is encrypted; the area name passed along with it is not part of the code.
    EXPECT_EQ(sent("verfity_code"), bus_tickets_CommonMgr::encrypt("0201"));

    server.route("host.coachOperator", "POST", kServicePath,
                 soapReply("queryRstation", R"({"success":1,"other":"区域不存在"})"));
    // A refusal gives no list at all and leaves its reason in lastMessage. An empty list is a
    // different result: it stands for an answer without records, and being offline gives it too.
    EXPECT_FALSE(onWorker<Sites>([&] { return manager->querySitesWithAreaCode("9999", "?"); }));
    EXPECT_EQ(manager->lastMessage(), "区域不存在");

    // No answer decodes as success without records.
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    const Sites offline = onWorker<Sites>([&] { return manager->querySitesWithAreaCode("0201", "海曙区"); });
    ASSERT_TRUE(offline);
    EXPECT_TRUE(offline->empty());
}

TEST_F(CoreManagerTest, FavouriteRoutesKeepTheNewestTenFirst) {
    const auto add = [&](const std::string& to) { manager->addFavoriteRouteFromAreaCode("0201", "宁波北站", to, "D" + to); };
    add("杭州");
    add("杭州");
    EXPECT_EQ(routeNames(*manager), std::vector<std::string>{"杭州"}) << "twice is one";
    add("温州");
    add("旅顺");
    // Before this call the list is 旅顺, 温州, 杭州. A known route is taken out and put in front; the
    // others keep their order.
    add("杭州");
    EXPECT_EQ(routeNames(*manager), (std::vector<std::string>{"杭州", "旅顺", "温州"})) << "moved to the top";
    add("温州");
    EXPECT_EQ(routeNames(*manager), (std::vector<std::string>{"温州", "杭州", "旅顺"})) << "the third moves up";

    // Three routes plus eight make eleven, so the last one, 旅顺, falls out and leaves 城8 down to
    // 城1, then 温州 and 杭州.
    for (int i = 1; i <= 8; ++i) add("城" + std::to_string(i));
    EXPECT_EQ(manager->favoriteRoutes().size(), 10u) << "the eleventh drops the oldest";
    EXPECT_EQ(routeNames(*manager).front(), "城8");
    EXPECT_EQ(routeNames(*manager).back(), "杭州");
    EXPECT_EQ(storedRouteNames(), routeNames(*manager));

    // A route differs by any of its four values.
    manager->addFavoriteRouteFromAreaCode("0202", "宁波北站", "杭州", "D杭州");
    EXPECT_EQ(routeNames(*manager).front(), "杭州");
    // The names at the front and the back would be the same if the old 杭州 had simply moved up. The
    // area code 0202 is what shows a new route, with the old one dropped as the eleventh.
    EXPECT_EQ(manager->favoriteRoutes().front()["fromAreaCode"].stringValue(), "0202");
    EXPECT_EQ(routeNames(*manager).back(), "温州");

    // A fresh start reads them back.
    bus_tickets_CoreMgr::releaseInstance();
    // With the instance and the defaults object both dropped, the routes have to come from what
    // was saved. A new manager holds none until loadFavoriteRoutes is called.
    fnd::UserDefaults::resetStandardUserDefaults();
    auto restarted = bus_tickets_CoreMgr::instance();
    EXPECT_TRUE(restarted->favoriteRoutes().empty());
    restarted->loadFavoriteRoutes();
    EXPECT_EQ(routeNames(*restarted), storedRouteNames());
}

TEST_F(CoreManagerTest, AnOverlongStoredListLosesOneRoutePerNewRoute) {
    base::Array stored;
    for (int i = 0; i < 14; ++i) stored.push_back(base::Dictionary{{"toAddress", "旧" + std::to_string(i)}});
    stored.push_back("not a route");
    fnd::UserDefaults::standardUserDefaults()->setObject(stored, bus_tickets_CoreMgr::kFavoriteRoutesKey);
    manager->loadFavoriteRoutes();
    EXPECT_EQ(manager->favoriteRoutes().size(), 14u);
    manager->addFavoriteRouteFromAreaCode("0201", "宁波北站", "杭州", "D0188");
    // One route goes out for the one that came in, 14 + 1 - 1, and the list is not cut to ten. The
    // last is therefore 旧12, with 旧13 gone.
    EXPECT_EQ(storedRouteNames().size(), 14u) << "the new route in, the oldest out";
    EXPECT_EQ(storedRouteNames().front(), "杭州");
    EXPECT_EQ(storedRouteNames().back(), "旧12");
    // A kept route moves up and drops nothing.
    manager->addFavoriteRouteFromAreaCode(std::nullopt, std::nullopt, "旧5", std::nullopt);
    EXPECT_EQ(storedRouteNames().size(), 14u);
    EXPECT_EQ(storedRouteNames().front(), "旧5");
}

TEST_F(CoreManagerTest, TheStationCacheListsAreasBySequence) {
    const auto site = [](std::string area, std::string areaName, std::string name) {
        bus_tickets_Site s;
        s.areaCode = std::move(area);
        s.parentAreaName = std::move(areaName);
        s.siteName = std::move(name);
        return s;
    };
    const auto area = [](std::string code) {
        bus_tickets_Area a;
        a.code = std::move(code);
        return a;
    };
    // The manager supplies the stations, the list passed to the archive the order: 0202 gets
    // sequence 0 and 0201 gets 1, against the order of their codes. 0203 has no stations in the
    // dictionary and is written all the same.
    manager->setAreaSitesDict({{"0201", {site("0201", "海曙区", "宁波北站"), site("0201", "海曙区", "汽车东站")}},
                               {"0202", {site("0202", "江北区", "西岗站")}}});
    manager->archiveAreaSitesCacheWithAreaList({area("0202"), area("0201"), area("0203")});

    bus_tickets_CoreMgr::AreaSites sites{{"0999", {}}};
    const auto areas = manager->loadAreaSitesFromCacheWithSitesData(sites);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(sites.size(), 3u) << "the cached areas alone";
    EXPECT_EQ(areas[0].code, "0202");
    EXPECT_EQ(areas[0].name, "江北区");
    EXPECT_EQ(areas[0].seq, 0);
    // An area without stations has no station to name it or give its
    // sequence: it reads as sequence 0.
    EXPECT_EQ(areas[1].code, "0203");
    EXPECT_EQ(areas[1].name, std::nullopt);
    EXPECT_EQ(areas[1].seq, 0);
    EXPECT_EQ(areas[2].code, "0201");
    EXPECT_EQ(areas[2].name, "海曙区");
    EXPECT_EQ(areas[2].seq, 1);
    ASSERT_EQ(sites["0201"].size(), 2u);
    EXPECT_EQ(sites["0201"][1].siteName, "汽车东站");
    EXPECT_EQ(sites["0201"][1].parentAreaSeq, 1);
    // Indexing would add a missing key, so the size of 3 checked above is what proves that 0203
    // came from the cache.
    EXPECT_TRUE(sites["0203"].empty());
}

TEST_F(CoreManagerTest, AMissingOrDamagedStationCacheIsEmpty) {
    const std::string path = fnd::stringByAppendingPathComponent(fnd::documentsDirectory(),
                                                                 bus_tickets_CoreMgr::kAreaSitesCacheFile);
    // What the out dictionary held before does not survive a load.
    const bus_tickets_CoreMgr::AreaSites stale{{"0999", {bus_tickets_Site{}}}};
    bus_tickets_CoreMgr::AreaSites sites = stale;
    EXPECT_TRUE(manager->loadAreaSitesFromCacheWithSitesData(sites).empty());
    EXPECT_TRUE(sites.empty());
    // The plist breaks off inside a key. The temporary stream closes at the end of the statement,
    // so the text is in the file before the load reads it.
    std::ofstream(path) << "<?xml version=\"1.0\"?><plist><dict><key>0201";
    sites = stale;
    EXPECT_TRUE(manager->loadAreaSitesFromCacheWithSitesData(sites).empty());
    EXPECT_TRUE(sites.empty());
}

TEST_F(CoreManagerTest, TheStationCacheIsRewrittenInPlace) {
    const std::string path = fnd::stringByAppendingPathComponent(fnd::documentsDirectory(),
                                                                 bus_tickets_CoreMgr::kAreaSitesCacheFile);
    bus_tickets_Area first;
    first.code = "0201";
    manager->archiveAreaSitesCacheWithAreaList({first});
    // A second name for the same file: the next write goes into that file
    // rather than into a new one renamed over it.
    const std::string sameFile = path + ".same";
    // Both names now lead to one file. A new file renamed over `path` would leave this name with
    // the old content, and the two comparisons below would fail: the bytes would be unchanged and
    // differ from those at `path`.
    std::filesystem::create_hard_link(path, sameFile);
    const auto before = fnd::dataWithContentsOfFile(sameFile);
    bus_tickets_Area second;
    second.code = "0999";
    manager->archiveAreaSitesCacheWithAreaList({second, first});
    EXPECT_NE(fnd::dataWithContentsOfFile(sameFile), before);
    EXPECT_EQ(fnd::dataWithContentsOfFile(sameFile), fnd::dataWithContentsOfFile(path));
    bus_tickets_CoreMgr::AreaSites sites;
    EXPECT_EQ(manager->loadAreaSitesFromCacheWithSitesData(sites).size(), 2u);
    std::filesystem::remove(sameFile);
}

TEST_F(CoreManagerTest, ResetClearsTheOrderButKeepsTheSearch) {
    manager->setSelectedFromAreaCode("0201");
    manager->setSelectedDstName("杭州");
    // The list of departures belongs to the search and stays, while the one chosen from it on the
    // next line belongs to the order and goes.
    manager->setCurrentBusNumbers({schedule("45.5")});
    manager->setCurrentBusNumber(schedule("45.5"));
    manager->setCurrentOrderedTickeCount(2);
    manager->setCustomerName("张三");
    manager->setCustomerID("210202199001011234");
    manager->setCustomerPhone("13800000000");
    manager->setCurrentOrderResponse(bus_tickets_orderticketresponse{});
    manager->setCurrentTravelNumber("T1");
    manager->setMySelectedOrderDetail(bus_tickets_order_center_orderdetail{});
    manager->setDealingMyOrderDetail(true);
    manager->setOrderPaid(true);
    manager->resetOrderInformation();

    EXPECT_FALSE(manager->currentBusNumber());
    EXPECT_EQ(manager->currentOrderedTickeCount(), 0);
    EXPECT_FALSE(manager->customerName() || manager->customerID() || manager->customerPhone());
    EXPECT_FALSE(manager->currentOrderResponse() || manager->currentTravelNumber() || manager->mySelectedOrderDetail());
    EXPECT_FALSE(manager->dealingMyOrderDetail() || manager->orderPaid());
    EXPECT_EQ(manager->selectedFromAreaCode(), "0201");
    EXPECT_EQ(manager->selectedDstName(), "杭州");
    EXPECT_EQ(manager->currentBusNumbers().size(), 1u);
}

// Both helpers are static and work on the text alone, so a plain test without the server and the
// manager is enough.
TEST(CoreManagerTextsTest, BarcodesAndSeats) {
    // The last 12 characters are the barcode: of these 20 the first 8 are cut. A shorter number is
    // kept whole.
    EXPECT_EQ(bus_tickets_CoreMgr::getBarcodeByTravelNumber("ABCDEFGH123456789012"), "123456789012");
    EXPECT_EQ(bus_tickets_CoreMgr::getBarcodeByTravelNumber("123456789012"), "123456789012");
    EXPECT_EQ(bus_tickets_CoreMgr::getBarcodeByTravelNumber("98765"), "98765");
    EXPECT_EQ(bus_tickets_CoreMgr::getBarcodeByTravelNumber(""), "");

    // The text is split at the dashes. Each seat but the last is followed by 号 and one space, the
    // last by three spaces and 号; a single seat counts as the last one.
    EXPECT_EQ(bus_tickets_CoreMgr::formatDisplaySeatsByRawData("3-4"), "3号 4   号");
    EXPECT_EQ(bus_tickets_CoreMgr::formatDisplaySeatsByRawData("12"), "12   号");
    EXPECT_EQ(bus_tickets_CoreMgr::formatDisplaySeatsByRawData("1-2-3"), "1号 2号 3   号");
}

}  // namespace
