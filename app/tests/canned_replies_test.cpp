// The local backend's own replies, as `make run` serves them, read through
// the models of the screens that read them: every key a screen's model reads
// is there, every module code and advert kind the dispatcher opens is
// offered, every page a reply links to is served, and replies that name each
// other agree (a list row and its detail, a channel list and its pages, the
// stored cities and their weather).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/account/client/GetUserCenterData.h"
#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/network/ServerSettings.h"
#include "app/news/Channel.h"
#include "app/requests/SynchronousPost.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/tickets/flight/QVPlaneInfoModel.h"
#include "app/traffic/models/TrafficReport.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/electricity/models/ElectricityModels.h"
#include "backend/Responders.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"
#include "platform/net/HostMap.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLResponse.h"

namespace {

using Keys = std::vector<std::string>;
using Records = std::vector<const base::Dictionary*>;

constexpr const char* kNewHost = "http://api.quvimarsk.test";
constexpr const char* kOldHost = "http://old.quvimarsk.test";

// One request: GET with the query in the address, or POST with a form or
// JSON body.
struct Request {
    std::string method;
    std::string address;
    std::string body = {};
    std::string contentType = "application/x-www-form-urlencoded";
};

Request get(std::string address) { return Request{"GET", std::move(address)}; }
Request postForm(std::string address, std::string form = {}) {
    return Request{"POST", std::move(address), std::move(form)};
}
Request postJson(std::string address, std::string json) {
    return Request{"POST", std::move(address), std::move(json), "application/json"};
}

// The reply's bytes as text; nothing when the request failed or the status
// was not 200 (the backend answers an unknown path with 404).
std::optional<std::string> fetchText(const Request& request) {
    net::URLRequest urlRequest(net::URL::withString(request.address));
    urlRequest.setHTTPMethod(request.method);
    if (request.method == "POST") {
        urlRequest.setValue(request.contentType, "Content-Type");
        urlRequest.setHTTPBody(request.body);
    }
    const auto reply = net::URLConnection::sendSynchronousRequest(urlRequest);
    const auto* http = dynamic_cast<const net::HTTPURLResponse*>(reply.response.get());
    if (!reply.data || !http || http->statusCode() != 200) return std::nullopt;
    return base::toString(*reply.data);
}

bool served(const std::string& address) { return fetchText(get(address)).has_value(); }

// The reply parsed as JSON; a failure and null when it is not.
base::Value fetch(const Request& request) {
    const auto text = fetchText(request);
    auto parsed = text ? base::json::parse(*text) : std::nullopt;
    EXPECT_TRUE(parsed.has_value()) << request.method << ' ' << request.address << " answered no JSON";
    return parsed ? std::move(*parsed) : base::Value();
}

// The records at a path of dictionary keys: the array there, or the one
// dictionary there.
Records recordsAt(const base::Value& reply, const Keys& path) {
    const base::Value* at = &reply;
    for (const auto& key : path) {
        const base::Dictionary* dictionary = at->asDictionary();
        at = dictionary ? dictionary->find(key) : nullptr;
        if (!at) return {};
    }
    Records records;
    if (const base::Array* array = at->asArray()) {
        for (const auto& element : *array) {
            if (const base::Dictionary* record = element.asDictionary()) records.push_back(record);
        }
    } else if (const base::Dictionary* record = at->asDictionary()) {
        records.push_back(record);
    }
    return records;
}

std::string textOf(const base::Dictionary& record, std::string_view key) {
    const base::Value* value = record.find(key);
    return value && !value->isNull() ? value->description() : std::string();
}

std::string describe(const base::Dictionary& record) {
    return base::json::write(base::Value(record)).value_or("?");
}

// Each record has each key, none of them null.
void expectKeys(const Records& records, const Keys& keys) {
    ASSERT_FALSE(records.empty()) << "no records";
    for (const auto* record : records) {
        for (const auto& key : keys) {
            const base::Value* value = record->find(key);
            EXPECT_TRUE(value && !value->isNull()) << "no \"" << key << "\" in " << describe(*record);
        }
    }
}

// The same for records a model reads: the model must read every key listed,
// so a key it stops reading (or renames) fails here too.
template <class Model>
void expectModelKeys(const Records& records, const Keys& keys) {
    for (const auto& key : keys) {
        EXPECT_TRUE(Model::modelFields().find(key)) << Model::modelFields().className() << " reads no \"" << key << '"';
    }
    expectKeys(records, keys);
}

// ---- the checks, one for each screen's replies ----

// The module list offers every code the dispatcher knows, once, the home
// grid's share first; each tile's picture is served.
void checkModuleList() {
    const base::Value reply = fetch(postForm(std::string(kNewHost) + QVHomePageViewController::kModulePath, "uid=0"));
    const Records home = recordsAt(reply, {"data", "dataList", "com_app"});
    Records all = home;
    for (const auto* record : recordsAt(reply, {"data", "dataList", "other_app"})) all.push_back(record);
    EXPECT_EQ(home.size(), QVHomePageViewController::kGridModules);
    expectKeys(all, {"id", "name", "ios_ico", "opentype", "openlink"});
    std::multiset<std::string> offered;
    for (const auto* record : all) {
        offered.insert(textOf(*record, "openlink"));
        EXPECT_EQ(textOf(*record, "opentype"), "0") << describe(*record);
        EXPECT_TRUE(served(textOf(*record, "ios_ico"))) << describe(*record);
    }
    for (const auto& row : HomePushModel::moduleTable()) {
        EXPECT_EQ(offered.count(std::string(row.code)), 1u) << row.code;
    }
    EXPECT_EQ(offered.size(), HomePushModel::moduleTable().size());
}

// The advert modules whose detail loads the item's own "link".
constexpr std::string_view kItemPageModules[] = {"news", "video", "imgnews", "topic"};

// What a detail advert opens is served: the page of a news, video, picture
// or subject item, the tip-off, the programme, the web page.
void expectAdvertTargetServed(const base::Dictionary& record) {
    const base::Dictionary* linkData = record.findDictionary("link_data");
    const base::Dictionary* parma = linkData ? linkData->findDictionary("parma") : nullptr;
    ASSERT_TRUE(parma) << describe(record);
    const std::string module = textOf(*linkData, "module");
    const bool detail = textOf(*linkData, "action") == "detail";
    const bool itemPage = std::ranges::find(kItemPageModules, module) != std::end(kItemPageModules);
    if (module == "webview") {
        EXPECT_TRUE(served(textOf(*linkData, "weburl"))) << describe(record);
    } else if (module == "vote") {
        const base::Value programme = fetch(
            get(std::string(kNewHost) + "/Json?method=GetProgramScheduleById&programScheduleId=" +
                textOf(*parma, "programScheduleId")));
        EXPECT_EQ(textOf(*recordsAt(programme, {"list", "schedule"}).at(0), "programId"), textOf(*parma, "id"));
    } else if (detail && module == "disclose") {
        const base::Value detail = fetch(get(std::string(kNewHost) + "/disclosure/main/show?id=" + textOf(*parma, "id")));
        const Records shown = recordsAt(detail, {"data"});
        ASSERT_EQ(shown.size(), 1u) << describe(record);
        EXPECT_EQ(textOf(*shown[0], "title"), textOf(*parma, "title"));
    } else if (detail && itemPage) {
        expectKeys({parma}, {"id", "title", "link"});
        EXPECT_TRUE(served(textOf(*parma, "link"))) << describe(record);
    }
}

// Every advert block's records have what the blocks and the dispatcher
// read, and together they offer every advert kind that opens a screen.
void checkHomeAdverts() {
    const base::Value reply = fetch(postForm(std::string(kNewHost) + QVHomePageViewController::kAdvertPath, "mid=1"));
    std::set<int> kinds;
    for (const char* block : {"pos1", "pos2", "pos3", "pos4", "pos5", "pos6"}) {
        SCOPED_TRACE(block);
        const Records records = recordsAt(reply, {"data", "dataList", block});
        expectKeys(records, {"id", "title", "img", "link_data"});
        for (const auto* record : records) {
            const base::Dictionary* linkData = record->findDictionary("link_data");
            ASSERT_TRUE(linkData) << describe(*record);
            expectKeys({linkData}, {"module", "action", "parma", "weburl"});
            const int kind = HomePushModel::getAdPushNum(textOf(*linkData, "module"));
            EXPECT_NE(kind, 0) << describe(*record);
            kinds.insert(kind);
            if (const base::Array* pictures = record->findArray("img")) {
                for (const auto& picture : *pictures) EXPECT_TRUE(served(picture.description())) << describe(*record);
            }
            expectAdvertTargetServed(*record);
        }
    }
    // Every kind, from the first prefix to the last, but "live", which opens
    // nothing.
    std::set<int> expected;
    for (int kind = HomePushModel::getAdPushNum("news"); kind <= HomePushModel::getAdPushNum("yingyong"); ++kind) {
        if (kind != HomePushModel::getAdPushNum("live")) expected.insert(kind);
    }
    EXPECT_EQ(kinds, expected);
}

// A water information list: rows with what the list and its detail read,
// each row's detail page served. Returns the rows' ids.
std::set<std::string> checkInformationPage(const std::string& kind, const std::string& channelId) {
    const base::Value page =
        fetch(postForm(std::string(kOldHost) + "/serviceapi/wateraffairs/" + kind, "page=1&channelId=" + channelId));
    const Records rows = recordsAt(page, {"list"});
    expectKeys(rows, {"newsId", "title", "content", "date"});
    std::set<std::string> ids;
    for (const auto* row : rows) {
        ids.insert(textOf(*row, "newsId"));
        EXPECT_TRUE(served(std::string(kOldHost) + "/news/Clientview/" + textOf(*row, "newsId") + ".html"))
            << describe(*row);
    }
    return ids;
}

// The water information channels (news and notices) have their titles and
// ids, and each channel's list is its own; the electricity information
// channels list grid news, none of it water news.
void checkInformationChannels() {
    std::set<std::string> waterNews;
    for (const auto& [type, kind] : {std::pair<std::string, std::string>{"1", "news"}, {"2", "notice"}}) {
        SCOPED_TRACE(kind);
        const base::Value reply = fetch(postForm(std::string(kOldHost) + "/serviceapi/wateraffairs/channels", "type=" + type));
        const Records channels = recordsAt(reply, {"list"});
        expectModelKeys<Channel>(channels, {"channelId", "title"});
        for (const auto* channel : channels) {
            const auto ids = checkInformationPage(kind, textOf(*channel, "channelId"));
            for (const auto& id : ids) EXPECT_TRUE(waterNews.insert(id).second) << "news " << id << " in two channels";
        }
    }
    // The grid's sub-channels, and the news channels of the electricity
    // information screen, which reads them from an accepted reply's "data".
    const base::Value subChannels =
        fetch(get("http://grid.quvimarsk.test/Json?method=GetElectricitySubChannels"));
    const base::Value newsChannels =
        fetch(get("http://grid.quvimarsk.test/Json?method=GetElectricityInforChannels"));
    EXPECT_EQ(newsChannels.get("errorCode").description(), "0");
    for (const Records& channels : {recordsAt(subChannels, {"list"}), recordsAt(newsChannels, {"data"})}) {
        EXPECT_FALSE(channels.empty());
        expectModelKeys<ChannelModel>(channels, {"channel_id", "channel_name"});
        for (const auto* channel : channels) {
            SCOPED_TRACE(textOf(*channel, "channel_name"));
            for (const auto& id : checkInformationPage("news", textOf(*channel, "channel_id"))) {
                EXPECT_FALSE(waterNews.contains(id)) << "water news " << id << " under a grid channel";
            }
        }
    }
}

// Every city of a user's stored list, and every city of the catalogue the
// user picks from, has its weather: now, the air and seven days ahead.
void checkWeather() {
    const base::Value stored =
        fetch(postJson("http://records.quvimarsk.test/urecord/weather/selectcity", R"({"uid":"u-1"})"));
    const base::Value catalogue = fetch(postForm(std::string(kOldHost) + "/weather/main/getcity"));
    std::string asked;
    for (const auto* city : recordsAt(catalogue, {"data", "list"})) {
        asked += (asked.empty() ? "" : ",") + textOf(*city, "cityid");
    }
    const auto text = fetchText(postJson(std::string(kOldHost) + "/weather/main/getweather/",
                                         R"({"cityids":")" + asked + R"("})"));
    ASSERT_TRUE(text);
    const auto plain = SynchronousPost::unscrambledText(*text, ServerSettings::value(ServerSettings::kWeatherScrambleKey));
    ASSERT_TRUE(plain);
    const auto reply = base::json::parse(*plain);
    ASSERT_TRUE(reply);
    // The entries as the pages read them, and each entry's own records.
    const auto pages = WeatherMainModel::pagesFromReply(reply);
    const Records entries = recordsAt(*reply, {"data"});
    ASSERT_EQ(pages.size(), entries.size());
    std::set<std::string> answered;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i]->cityname.description());
        answered.insert(pages[i]->cityid.description());
        const base::Value entry(*entries[i]);
        expectModelKeys<WeatherTodeyModel>(recordsAt(entry, {"now"}), {"cityname", "temperature", "code", "wind"});
        expectModelKeys<WeatherFutureModel>(recordsAt(entry, {"future"}), {"date", "day", "low", "high", "code"});
        EXPECT_EQ(pages[i]->futureArray.size(), 7u);
        EXPECT_TRUE(pages[i]->airWeather);
    }
    for (const auto* city : recordsAt(stored, {"data"})) {
        EXPECT_TRUE(answered.contains(textOf(*city, "city_code"))) << textOf(*city, "city_name") << " has no weather";
    }
    for (const auto* city : recordsAt(catalogue, {"data", "list"})) {
        EXPECT_TRUE(answered.contains(textOf(*city, "cityid"))) << textOf(*city, "cityname") << " has no weather";
    }
    // The launch's city lookup stores its first record, and the weather page
    // opens on that record's "city" and "cityid".
    const base::Value located = fetch(postForm(std::string(kOldHost) + "/Json?method=GetCity",
                                               "method=GetCity&method=GetCity&hint=%E5%AE%81%E6%B3%A2%E5%B8%82"));
    const Records lookedUp = recordsAt(located, {"list"});
    ASSERT_FALSE(lookedUp.empty()) << "the city lookup answered no record";
    EXPECT_EQ(textOf(*lookedUp.front(), "city"), "宁波");
    EXPECT_TRUE(answered.contains(textOf(*lookedUp.front(), "cityid"))) << "the located city has no weather";
}

// A number registered in the run signs in and has its user information, as
// the user centre asks for it.
void checkRegisteredUser() {
    GetUserCenterData client;
    const auto registered = client.getregisterFromApp("13912345678", "secret99", "新用户");
    ASSERT_TRUE(registered);
    const base::Dictionary* account = registered->findDictionary("data");
    ASSERT_TRUE(account) << describe(*registered);
    const std::string uid = textOf(*account, "uid");
    const auto signedIn = client.getUserLogin("13912345678", "secret99");
    ASSERT_TRUE(signedIn);
    const base::Dictionary* signedInAccount = signedIn->findDictionary("data");
    ASSERT_TRUE(signedInAccount) << describe(*signedIn);
    EXPECT_EQ(textOf(*signedInAccount, "uid"), uid);
    const auto information = client.getuserinfo(uid);
    ASSERT_TRUE(information);
    EXPECT_EQ(textOf(*information, "errorMsg"), "") << describe(*information);
    const base::Dictionary* data = information->findDictionary("data");
    ASSERT_TRUE(data) << describe(*information);
    expectKeys({data}, {"uid", "uname", "avatar", "reset_secret_question"});
}

// Each tip-off row of every list page opens a detail with the row's title
// and text.
void checkTipOffs() {
    const std::vector<Request> pages = {
        get(std::string(kNewHost) + "/disclosure/main/list?cateid=1&page=1"),
        get(std::string(kNewHost) + "/disclosure/main/list?cateid=1&page=2"),
        get(std::string(kNewHost) + "/disclosure/main/list?cateid=2&page=1"),
        get(std::string(kNewHost) + "/disclosure/main/list?cateid=2&page=2"),
        postForm(std::string(kNewHost) + "/disclosure/main/list", "uid=7&page=1"),
        postForm(std::string(kNewHost) + "/disclosure/main/list", "uid=7&page=2"),
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.address + " " + page.body);
        const base::Value reply = fetch(page);
        const Records rows = recordsAt(reply, {"data", "list"});
        expectModelKeys<Disclose_listCellModel>(rows, {"disclose_id", "title", "content", "imgnum", "commentnum",
                                                       "create_time"});
        for (const auto* row : rows) {
            const base::Value detail =
                fetch(get(std::string(kNewHost) + "/disclosure/main/show?id=" + textOf(*row, "disclose_id")));
            const Records shown = recordsAt(detail, {"data"});
            ASSERT_EQ(shown.size(), 1u) << describe(*row);
            EXPECT_EQ(textOf(*shown[0], "title"), textOf(*row, "title"));
            EXPECT_EQ(textOf(*shown[0], "content"), textOf(*row, "content"));
        }
    }
}

// Each video news row of the channels opens the detail of the same item.
void checkVideoNews() {
    for (const std::string page : {"channelid=201&page=1", "channelid=201&page=2", "channelid=202&page=1"}) {
        SCOPED_TRACE(page);
        const base::Value reply = fetch(get(std::string(kNewHost) + "/news/main/videoNewsList?" + page));
        Records rows = recordsAt(reply, {"data", "list"});
        for (const auto* banner : recordsAt(reply, {"data", "banner"})) rows.push_back(banner);
        expectKeys(rows, {"videonews_id", "title", "link"});
        for (const auto* row : rows) {
            const base::Value detail = fetch(get(textOf(*row, "link")));
            const Records shown = recordsAt(detail, {"data"});
            ASSERT_EQ(shown.size(), 1u) << describe(*row);
            EXPECT_EQ(textOf(*shown[0], "videonews_id"), textOf(*row, "videonews_id"));
            EXPECT_EQ(textOf(*shown[0], "title"), textOf(*row, "title"));
        }
    }
}

// Each traffic report of the road lists opens a detail of the same report.
void checkTrafficReports() {
    const std::string traffic = "http://traffic.quvimarsk.test/api/traffic/";
    for (const std::string page : {"get_traffic_by_location?long_type=1&last_id=0",
                                   "get_traffic_by_location?long_type=1&last_id=2103",
                                   "get_traffic_by_location?long_type=2", "get_traffic_by_street?street_id=77&page=1",
                                   "get_traffic_by_street?street_id=77&page=2"}) {
        SCOPED_TRACE(page);
        const auto mark = page.find('?');
        const base::Value reply = fetch(postForm(traffic + page.substr(0, mark), page.substr(mark + 1)));
        const auto* data = reply.asDictionary() ? reply.asDictionary()->findDictionary("data") : nullptr;
        ASSERT_TRUE(data);
        const base::Value* list = data->find("list");
        ASSERT_TRUE(list);
        const auto rows = TrafficReport::listFrom(*list);
        ASSERT_FALSE(rows.empty());
        for (const auto& row : rows) {
            const base::Value detail =
                fetch(postForm(traffic + "get_traffic_info", "traffic_id=" + row.id + "&page=1&size=10"));
            const Records shown = recordsAt(detail, {"data"});
            ASSERT_EQ(shown.size(), 1u) << row.id;
            const TrafficReport report = TrafficReport::fromDictionary(*shown[0]);
            EXPECT_EQ(report.id, row.id);
            EXPECT_EQ(report.content, row.content) << row.id;
            EXPECT_EQ(report.userName, row.userName) << row.id;
        }
    }
}

// Flight cabins give their discount in thousandths of the full fare, as the
// cabin rows read it (1000 is the full fare).
void checkFlightDiscounts() {
    for (const char* city : {"PEK", "SHA"}) {
        SCOPED_TRACE(city);
        const auto flights =
            readPricedFlights(fetch(get(std::string("http://flight.dataprovider.test/flight/sav?dstCity=") + city)));
        ASSERT_FALSE(flights.empty());
        for (const auto& flight : flights) {
            for (const auto& cabin : flight->Cabin) {
                const long long rate = QVPlaneInfoModel::integerValue(cabin->discountRate);
                EXPECT_TRUE(rate >= 100 && rate <= 1000) << flight->FlightNO << ' ' << cabin->discountRate;
            }
        }
    }
}

// The comment count of a news or an activity item is a number under
// "data" → "ct": the comments and their replies.
void checkCommentCounts() {
    for (const char* path : {"/news/main/commentnum", "/huodong/main/commentnum"}) {
        SCOPED_TRACE(path);
        const base::Value reply = fetch(get(std::string(kNewHost) + path + "?newsid=346&newstype=1"));
        const Records data = recordsAt(reply, {"data"});
        expectKeys(data, {"ct"});
        if (!data.empty()) {
            EXPECT_EQ(textOf(*data[0], "ct"), "0");
        }
    }
    const base::Value reply = fetch(get(std::string(kNewHost) + "/news/main/commentnum?newsid=345&newstype=1"));
    const Records commented = recordsAt(reply, {"data"});
    ASSERT_EQ(commented.size(), 1u);
    EXPECT_EQ(textOf(*commented[0], "ct"), "12");
}

// A favourite saved on the server comes back in the signed-in user's
// favourites as a success the news detail acts on, with what it copies.
void checkServerFavourites() {
    const std::string oldHost = kOldHost;
    const base::Value added = fetch(postJson(
        oldHost + "/news/favs/addfav",
        R"({"uid":"10086","newsid":"5001","newstype":"1","title":"城市地铁三号线今日开通","url":"","photo":"http://old.quvimarsk.test/avatar/10086.png","sign":"x"})"));
    ASSERT_TRUE(added.asDictionary());
    EXPECT_EQ(textOf(*added.asDictionary(), "errorCode"), "0");
    const base::Value reply =
        fetch(postJson(oldHost + "/json?method=getcollectednews", R"({"uid":"10086","newstype":"1","sign":"x"})"));
    const base::Dictionary* answer = reply.asDictionary();
    ASSERT_TRUE(answer);
    EXPECT_EQ(textOf(*answer, "errorCode"), "0");
    EXPECT_EQ(textOf(*answer, "errorMsg"), "");
    const Records saved = recordsAt(reply, {"data", "normal"});
    expectKeys(saved, {"newsid", "title", "digest", "img", "create_time"});
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(textOf(*saved[0], "newsid"), "5001");
}

// Every food guide page's articles open a web page of their own on the
// broadcaster's content host.
void checkFoodGuide() {
    const std::string content = "http://static.broadcaster.test";
    // The third page is the empty one that ends the list.
    for (const char* page : {"/app/nrzx/meishi/list.shtml", "/app/nrzx/meishi/list_2.shtml"}) {
        SCOPED_TRACE(page);
        const base::Value reply = fetch(get(content + page));
        const Records rows = recordsAt(reply, {"list"});
        expectKeys(rows, {"contentID", "title", "contentUrl"});
        for (const auto* row : rows) {
            const auto text = fetchText(get(content + textOf(*row, "contentUrl")));
            ASSERT_TRUE(text) << describe(*row);
            EXPECT_NE(text->find("<html>"), std::string::npos) << describe(*row);
            EXPECT_NE(text->find(textOf(*row, "title")), std::string::npos) << describe(*row);
        }
    }
}

class CannedRepliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        // The responders `make run` installs whose answers depend on the request.
        const auto problems = backend::installResponders(server, backend::defaultDataDir());
        ASSERT_TRUE(problems.empty()) << problems.front();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
};

TEST_F(CannedRepliesTest, EveryReplyAScreenReadsHasTheKeysItsModelReadsAndAgreesWithTheRepliesItNames) {
    struct Case {
        const char* replies;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"the home module list", checkModuleList},
        {"the home advert blocks", checkHomeAdverts},
        {"the water and electricity information channels", checkInformationChannels},
        {"the weather of the stored cities", checkWeather},
        {"the tip-off lists and details", checkTipOffs},
        {"the traffic report lists and details", checkTrafficReports},
        {"the video news lists and details", checkVideoNews},
        {"the flight cabins", checkFlightDiscounts},
        {"a user registered in the run", checkRegisteredUser},
        {"the comment counts", checkCommentCounts},
        {"the server's favourites", checkServerFavourites},
        {"the food guide pages and articles", checkFoodGuide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replies);
        c.check();
    }
}

}  // namespace
