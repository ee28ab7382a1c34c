/*
 * Sends requests through the app's wrapper classes to the local backend of EngineTest and checks
 * what arrived: host role, method, path and parameters. Most tests describe their calls as
 * WrapperCase rows, which expectRows sends one at a time, waiting for an answer before it compares
 * the logged request. The others cover the device id across a restart, the device facts among the
 * common parameters, wrappers that send nothing, and the match between host settings and backend
 * roles. The role strings in the rows are the names of those host settings, so the last test ties
 * the two together.
 */
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "app/network/CommonRequestParameters.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "platform/base/Json.h"
#include "app/util/Utility.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"
#include "platform/net/URL.h"

namespace {

using enginetest::EngineTest;
using enginetest::Recorder;

// What a request carried: query pairs of a GET (as texts), the JSON body of a POST.
base::Dictionary sentDictionary(const backend::RecordedRequest& request) {
    if (request.method == "POST") {
        auto body = base::json::parse(request.body);
        // A body that does not parse, or is not an object, becomes an empty dictionary, so it
        // shows up as a parameter mismatch in the calling test.
        return body && body->asDictionary() ? *body->asDictionary() : base::Dictionary();
    }
    base::Dictionary result;
    // Query values arrive as text, so the expected parameters of a GET row have to be strings.
    for (const auto& [key, value] : request.queryPairs()) result.set(key, value);
    return result;
}

// Builds the expected common parameters for the device the tests run on by default. The system
// version appears twice, once as the text 8.1 and once printed as a float with six decimals. The
// uid is empty when nobody is signed in.
base::Dictionary commonSix(const std::string& uid) {
    return base::Dictionary{{"version", fnd::Bundle::mainBundle()->shortVersion()},
                            {"platform", "1"},
                            {"all_api_phone", "iPhone"},
                            {"all_api_os", "8.1"},
                            {"all_api_version", "8.100000"},
                            {"all_api_uid", uid}};
}

// On a shared key the second dictionary wins. merged(six, caller) therefore describes a wrapper
// that fills in only what the caller left out: a caller's platform of 2 survives over the common
// 1. The first argument is taken by value, so the original stays unchanged.
base::Dictionary merged(base::Dictionary a, const base::Dictionary& b) {
    for (const auto& [key, value] : b) a.set(key, value);
    return a;
}

using Send = std::function<void(QVSuccess, QVFailure)>;

// One call and the request it should cause. The call is stored as a function so that expectRows
// can clear the log and prepare a recorder before it runs.
struct WrapperCase {
    const char* what;
    Send send;
    const char* role;
    const char* method;
    const char* target;
    // What should arrive at the backend, which differs from what the call passes in whenever the
    // wrapper adds or overwrites common parameters.
    base::Dictionary parameters;
};

class WrappersTest : public EngineTest {
protected:
    void expectRows(const std::vector<WrapperCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // onlyRequest expects a single logged request, so the traffic of the previous row has
            // to go first.
            server.clearLog();
            Recorder recorder;
            c.send(recorder.success(), recorder.failure());
            // A row that gets no answer ends expectRows at once and the remaining rows are not
            // sent. Going on would read a request that may not be there.
            ASSERT_TRUE(waitFor(recorder));
            auto request = onlyRequest();
            EXPECT_EQ(request.role, c.role);
            EXPECT_EQ(request.method, c.method);
            EXPECT_EQ(std::string(request.path()), c.target);
            EXPECT_EQ(sentDictionary(request), c.parameters);
        }
    }
    const QVRequestErrorModel model = std::make_shared<RequestParameterModel>();
};

TEST_F(WrappersTest, each_wrapper_sends_to_its_host_with_its_rule_for_the_common_parameters) {
    // The platform value clashes with the common one on purpose. A wrapper that overwrites sends
    // 1, one that only fills gaps sends 2, and one that adds nothing sends 2 without the other
    // common keys.
    const base::Dictionary caller{{"platform", "2"}, {"a", "1"}};
    // The rows capture this pointer by reference, so caller must outlive the expectRows call
    // below.
    const auto* c = &caller;
    const auto six = commonSix("");
    // The name of a wrapper does not settle its method or host. On the new-host class, POST with a
    // model argument goes out as a GET to the old host and POST without one is a real POST; the
    // content and full-address classes also turn POST into GET. The rows pin this down, so a
    // change to any of these rules has to be made here too.
    std::vector<WrapperCase> cases = {
        {"new-host GET sets version and platform only",
         [&](auto s, auto f) { QVHTTPDomain_New::GET("/systemapi_v38/loadingimg/info/", c, s, f); }, "host.new", "GET",
         "/systemapi_v38/loadingimg/info/",
         base::Dictionary{{"platform", "1"}, {"a", "1"}, {"version", six.get("version")}}},
        {"new-host POST adds the six where absent",
         [&](auto s, auto f) { QVHTTPDomain_New::POST("/systemapi_v38/ad/info/", c, s, f); }, "host.new", "POST",
         "/systemapi_v38/ad/info/", merged(six, caller)},
        {"new-host POST with nothing sends exactly the six",
         [&](auto s, auto f) { QVHTTPDomain_New::POST("/systemapi_v38/ad/info/", nullptr, s, f); }, "host.new", "POST",
         "/systemapi_v38/ad/info/", six},
        {"new-host named POST with a model is a GET to the old host",
         [&](auto s, auto f) { QVHTTPDomain_New::POST("/life/check", c, model, s, f); }, "host.old", "GET",
         "/life/check", merged(six, caller)},
        {"content GET sends the caller's parameters",
         [&](auto s, auto f) { QVHTTPDomain_Content::GET("/life/list", c, model, s, f); }, "host.old", "GET",
         "/life/list", caller},
        {"content named POST is a GET with the six",
         [&](auto s, auto f) { QVHTTPDomain_Content::POST("/life/pay", c, nullptr, s, f); }, "host.old", "GET",
         "/life/pay", merged(six, caller)},
        {"full-address GET", [&](auto s, auto f) {
             // The host is part of the address passed in, and the log splits it: the name decides
             // the role and only /x/y is compared as the path.
             QVHTTPServerRequest_Url::GET("http://old.quvimarsk.test/x/y", c, model, s, f);
         }, "host.old", "GET", "/x/y", caller},
        {"full-address named POST is a GET to the old host with the caller's parameters",
         [&](auto s, auto f) { QVHTTPServerRequest_Url::POST("/x/z", c, model, s, f); }, "host.old", "GET", "/x/z",
         caller},
        {"payment GET", [&](auto s, auto f) { QVHTTPDomain_Pay::GET("/payment_mobile/banks/getBanks", c, s, f); },
         "host.pay", "GET", "/payment_mobile/banks/getBanks", caller},
        {"payment POST", [&](auto s, auto f) { QVHTTPDomain_Pay::POST("/payment_mobile/order/purchase", c, s, f); },
         "host.pay", "POST", "/payment_mobile/order/purchase", caller},
    };
    expectRows(cases);
}

TEST_F(WrappersTest, the_provider_methods_request_exactly_their_fixed_path_with_the_callers_parameters) {
    // The same single parameter is used in every row that has any, whichever provider it goes to.
    // Comparing for equality also shows that none of the common parameters are added.
    const base::Dictionary caller{{"key", ServerSettings::value(ServerSettings::kProviderViolationKey)}};
    const auto* c = &caller;
    // The path argument is empty in all rows but one, and the wrapper supplies its own. In the
    // flight line row the argument is appended, so /x becomes /flight/sav/x. The train stations
    // row passes no parameters at all and must send an empty query.
    std::vector<WrapperCase> cases = {
        {"violation cities", [&](auto s, auto f) { QVHTTPDomain_New::IIIegalGet("", c, s, f); }, "host.provViolation",
         "GET", "/wz/citys", caller},
        {"violation query", [&](auto s, auto f) { QVHTTPDomain_New::IIIegalResultGet("", c, s, f); },
         "host.provViolation", "GET", "/wz/query", caller},
        {"plan cities", [&](auto s, auto f) { QVHTTPDomain_New::planCityGet("", c, s, f); }, "host.provGeneral", "GET",
         "/plan/city", caller},
        {"flight number", [&](auto s, auto f) { QVHTTPDomain_New::planNumberGet("", c, s, f); }, "host.provFlight",
         "GET", "/flight/detr", caller},
        {"flight weather", [&](auto s, auto f) { QVHTTPDomain_New::planeCityGet("", c, s, f); }, "host.provFlight",
         "GET", "/flight/wf", caller},
        {"flight line", [&](auto s, auto f) { QVHTTPDomain_New::planLineGet("/x", c, s, f); }, "host.provFlight", "GET",
         "/flight/sav/x", caller},
        {"train tickets", [&](auto s, auto f) { QVHTTPDomain_New::trainGet("", c, s, f); }, "host.provGeneral", "GET",
         "/train/yp", caller},
        {"train stations", [&](auto s, auto f) { QVHTTPDomain_New::trainServiceGet("", nullptr, s, f); },
         "host.provGeneral", "GET", "/train/dsd", base::Dictionary{}},
    };
    expectRows(cases);
}

TEST_F(WrappersTest, the_user_id_parameter_is_read_at_each_call) {
    // Signing in before the call is enough for the id to appear as all_api_uid; with nobody signed
    // in, the other tests expect an empty text there.
    signIn("10086");
    std::vector<WrapperCase> cases = {
        {"signed in", [&](auto s, auto f) { QVHTTPDomain_New::POST("/systemapi_v38/ad/info/", nullptr, s, f); },
         "host.new", "POST", "/systemapi_v38/ad/info/", commonSix("10086")},
    };
    expectRows(cases);
}

// The home page's first request on a fresh install: its "deviceid" is the
// device's UUID, made by that first read, and the next launch sends the same.
TEST_F(WrappersTest, the_first_request_of_a_fresh_install_carries_the_device_id_and_the_next_launch_the_same) {
    // Sends the home page request and returns the device id the backend received, or an empty
    // string if none came. The id is asked for anew in each run, so the second run shows what the
    // app reads after the restart.
    auto sentDeviceId = [&] {
        server.clearLog();
        const base::Dictionary parameters{{"uid", "0"}, {"deviceid", Utility::macaddress()}};
        Recorder recorder;
        QVHTTPDomain_New::POST("/systemapi_v38/ucmodule/getmymodule/", &parameters, recorder.success(),
                               recorder.failure());
        EXPECT_TRUE(waitFor(recorder));
        const auto sent = sentParameters(onlyRequest());
        EXPECT_EQ(sent.get("all_api_uid"), base::Value("")) << "the common parameters came along";
        const std::string* deviceId = sent.findString("deviceid");
        return deviceId ? *deviceId : std::string();
    };
    const std::string first = sentDeviceId();
    // A UUID in text form has 32 hex digits and 4 hyphens. This also rules out the empty string,
    // without which the comparison after the restart could pass with no id sent in either run.
    EXPECT_EQ(first.size(), 36u);

    // The restart is simulated inside the same process, so the second id can match only if it was
    // kept somewhere that outlasts it.
    fnd::testing::TempAppRoot::simulateRestart();
    fnd::Keychain::resetPath();
    EXPECT_EQ(sentDeviceId(), first);
}

TEST_F(WrappersTest, the_device_facts_come_from_the_device_and_the_system_version_prints_as_a_float) {
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the values are read.
    ui::ScopedDeviceProfile iPad(ui::DeviceProfile::iPad().withSystemVersion("7.0.3"));
    auto values = CommonRequestParameters::values();
    EXPECT_EQ(values.get("all_api_phone"), base::Value("iPad"));
    EXPECT_EQ(values.get("all_api_os"), base::Value("7.0.3"));
    // Read as a float, 7.0.3 keeps only 7.0 and prints with six decimals, while all_api_os above
    // carries the full text.
    EXPECT_EQ(values.get("all_api_version"), base::Value("7.000000"));
    // The order of the keys is checked as well as their presence.
    EXPECT_EQ(values.keys(), (std::vector<std::string>{"version", "platform", "all_api_phone", "all_api_os",
                                                       "all_api_version", "all_api_uid"}));
}

TEST_F(WrappersTest, the_stub_wrappers_send_nothing_and_call_neither_callback) {
    Recorder recorder;
    const base::Dictionary caller{{"a", "1"}};
    QVHTTPDomain_Violation::GET("/x", &caller, model, recorder.success(), recorder.failure());
    QVHTTPDomain_Violation::POST("/x", &caller, model, recorder.success(), recorder.failure());
    QVHTTPDomain_Disclose::GET("/x", &caller, model, recorder.success(), recorder.failure());
    QVHTTPDomain_Disclose::POST("/x", &caller, model, recorder.success(), recorder.failure());
    QVHTTPDomain_Traffic::GET("/x", &caller, model, recorder.success(), recorder.failure());
    QVHTTPDomain_Traffic::POST("/x", &caller, model, recorder.success(), recorder.failure());
    QVHTTPDomain_Book::GET("/x", &caller, model, recorder.success(), recorder.failure());
    QVHTTPDomain_Book::POST("/x", &caller, model, recorder.success(), recorder.failure());
    // That nothing happened can be checked only after pending work has had time to run; without
    // this wait a late request or callback would go unnoticed.
    settle();
    // The total covers success and failure together, so a caller that waits for either callback
    // from these wrappers would wait forever.
    EXPECT_EQ(recorder.answers().total(), 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WrappersTest, every_host_setting_defaults_to_a_name_the_local_backend_serves_under_that_role) {
    // Sorts the settings by prefix. Here rfind with position 0 tests whether the key starts with
    // the prefix. The groups with a branch of their own must be plain values, and only host. and
    // url. keys go on to the address checks at the end.
    for (const std::string& key : ServerSettings::keys()) {
        if (key.rfind("city.", 0) == 0) {
            EXPECT_FALSE(ServerSettings::isSecret(key)) << "the city's constants are plain values: " << key;
            continue;
        }
        if (key.rfind("mail.", 0) == 0) {
            // A mailbox the scanner's mail fallback writes to: plain, and under the reserved domain.
            EXPECT_FALSE(ServerSettings::isSecret(key)) << key;
            const std::string mailbox = ServerSettings::value(key);
            // Compares the last five characters; a value shorter than that would make substr
            // throw.
            EXPECT_EQ(mailbox.substr(mailbox.size() - 5), ".test") << key;
            continue;
        }
        if (key.rfind("ns.", 0) == 0) {
            // A namespace URI names a service; nothing is loaded from it.
            EXPECT_FALSE(ServerSettings::isSecret(key)) << key;
            continue;
        }
        if (key.rfind("bus.", 0) == 0) {
            // The device id the bus service's details are sent with: plain.
            EXPECT_FALSE(ServerSettings::isSecret(key)) << key;
            continue;
        }
        if (key.rfind("electricity.", 0) == 0) {
            // The electricity bills screen's sample account: placeholders it shows.
            EXPECT_FALSE(ServerSettings::isSecret(key)) << key;
            continue;
        }
        if (key.rfind("pay.", 0) == 0) {
            // The payment hand-offs' plain choices: an application prefix, a mode.
            EXPECT_FALSE(ServerSettings::isSecret(key)) << key;
            continue;
        }
        // Whatever has no known prefix must be secret. A new group of plain settings therefore
        // needs its own branch above this one, or the test fails here.
        if (key.rfind("host.", 0) != 0 && key.rfind("url.", 0) != 0) {
            EXPECT_TRUE(ServerSettings::isSecret(key)) << key;
            continue;
        }
        SCOPED_TRACE(key);
        EXPECT_FALSE(ServerSettings::isSecret(key));
        auto url = net::URL::withString(ServerSettings::value(key));
        // The address is dereferenced below, so one that does not parse ends the whole test
        // instead of moving on to the next key.
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), "http") << "the scheme is part of the setting";
        std::string host = *url->host();
        // The port is added only when the address names one, so a host h with port 8001 is looked
        // up as h:8001 and one without a port as plain h.
        if (url->port()) host += ":" + std::to_string(*url->port());
        EXPECT_EQ(server.roleForHost(host), key);
    }
    EXPECT_FALSE(ServerSettings::setValue("host.unknown", "http://x"));
    // The refused write must also leave nothing behind: reading an unknown name still gives an
    // empty string.
    EXPECT_EQ(ServerSettings::value("host.unknown"), "");
}

}  // namespace
