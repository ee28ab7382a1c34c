// The quvimarsk-backend program, started as `make run` starts it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Authcode.h"
#include "backend/Forms.h"
#include "backend/Payments.h"
#include "backend/RequestSign.h"
#include "backend/tests/TestClient.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program as a child process. However a test ends, a failed assertion
// included, the child is killed and reaped when this goes, so no program is
// left running.
class Child {
public:
    Child() = default;
    Child(Child&& other) noexcept
        : pid(std::exchange(other.pid, -1)), output(std::exchange(other.output, -1)) {}
    Child& operator=(Child&& other) noexcept {
        if (this != &other) {
            end();
            pid = std::exchange(other.pid, -1);
            output = std::exchange(other.output, -1);
        }
        return *this;
    }
    ~Child() { end(); }

    // Reaps the program once it ends of itself (or of a signal sent to
    // it); its exit status, -1 when a signal ended it.
    int waitForExit() {
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid = -1;   // -1 once reaped
    int output = -1;  // the child's stdout and stderr

private:
    void end() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
        if (output >= 0) ::close(std::exchange(output, -1));
    }
};

Child spawnBackend(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), QV_BACKEND_EXE);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    child.output = pipeFds[0];
    return child;
}

// Reads the child's output until `needle` shows or the output ends (the
// program exited); testclient::kWaitMs with nothing new only guards against a
// program that hangs.
std::string readUntil(int fd, std::string_view needle) {
    std::string output;
    while (output.find(needle) == std::string::npos) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, testclient::kWaitMs) <= 0) break;
        char chunk[4096];
        const auto count = ::read(fd, chunk, sizeof chunk);
        if (count <= 0) break;
        output.append(chunk, static_cast<std::size_t>(count));
    }
    return output;
}

std::string readToEnd(int fd) { return readUntil(fd, "text that the program never prints"); }

TEST(BackendProgram, help_documents_every_option) {
    auto child = spawnBackend({"--help"});
    ASSERT_GT(child.pid, 0);
    const auto output = readToEnd(child.output);
    EXPECT_EQ(child.waitForExit(), 0);
    for (const char* option : {"--port", "--port-file", "--data", "--hosts", "--state", "--quiet", "--help", "127.0.0.1", "--tls-dir",
                               "--tls-port", "--tls-port-file"}) {
        EXPECT_NE(output.find(option), std::string::npos) << option;
    }
}

TEST(BackendProgram, bad_arguments_and_a_missing_data_folder_fail) {
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "seventy"}, {"--port"}, {"--frobnicate", "1"}, {"--data", "/nonexistent/qv-data"},
        {"--tls-port", "0"}};  // an HTTPS port without certificates to serve
    for (const auto& arguments : cases) {
        auto child = spawnBackend(arguments);
        ASSERT_GT(child.pid, 0);
        readToEnd(child.output);
        EXPECT_NE(child.waitForExit(), 0) << arguments[0];
    }
}

// The program on a free port, with its port file in a folder of its own.
struct Running {
    Child child;
    int port = 0;
    std::string banner;  // its output up to "listening on"
    std::string folder;
};

// Started in a fresh folder (its port file, its state folder), or in
// `folder` when given, whose state folder it then keeps.
Running startOnAFreePort(std::string folder = {}) {
    Running running;
    running.folder = folder.empty() ? (fs::temp_directory_path() / "qv-backend-port-XXXXXX").string() : folder;
    if (folder.empty() && ::mkdtemp(running.folder.data()) == nullptr) return running;
    const auto portFile = fs::path(running.folder) / "port";
    fs::remove(portFile);
    running.child = spawnBackend({"--port", "0", "--port-file", portFile.string(), "--state",
                                  (fs::path(running.folder) / "state").string()});
    if (running.child.pid <= 0) return running;
    running.banner = readUntil(running.child.output, "listening on");
    std::ifstream(portFile) >> running.port;
    return running;
}

TEST(BackendProgram, writes_its_port_serves_the_seed_data_and_stops_on_sigterm) {
    auto running = startOnAFreePort();
    auto& child = running.child;
    const int port = running.port;
    ASSERT_GT(port, 0) << running.banner;
    EXPECT_NE(running.banner.find("listening on 127.0.0.1:" + std::to_string(port)), std::string::npos);

    const auto response = testclient::exchange(static_cast<std::uint16_t>(port),
                                               "POST /systemapi_v38/appConf/index/?token=t0k3n&page=1 HTTP/1.1\r\n"
                                               "Host: api.quvimarsk.test\r\nContent-Length: 0\r\n"
                                               "Connection: close\r\n\r\n");
    EXPECT_EQ(response.status, 200);
    EXPECT_NE(response.body.find(R"("errorCode":0)"), std::string::npos);
    // The request's line, with its secret hidden.
    const auto logged = readUntil(child.output, "-> 200");
    EXPECT_NE(logged.find("POST api.quvimarsk.test /systemapi_v38/appConf/index/?token=***&page=1 -> 200"),
              std::string::npos)
        << logged;
    EXPECT_EQ(logged.find("t0k3n"), std::string::npos);

    ::kill(child.pid, SIGTERM);
    EXPECT_EQ(child.waitForExit(), 0);
    fs::remove_all(running.folder);
}

// Whether the process ends (without reaping it); testclient::kWaitMs only
// guards against one that never does.
bool exits(pid_t pid) {
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0) return false;
    pollfd ended{pidFd, POLLIN, 0};
    const bool exited = ::poll(&ended, 1, testclient::kWaitMs) == 1;
    ::close(pidFd);
    return exited;
}

TEST(BackendProgram, stops_on_sigterm_even_while_a_request_cannot_finish) {
    auto running = startOnAFreePort();
    auto& child = running.child;
    ASSERT_GT(running.port, 0) << running.banner;

    // Nothing reads the program's output any more: once its pipe is full,
    // printing the next request's line blocks that request.
    const int pipeSize = ::fcntl(child.output, F_SETPIPE_SZ, 4096);
    ASSERT_GT(pipeSize, 0);
    const int fd = testclient::connectTo(static_cast<std::uint16_t>(running.port));
    const std::string request = "GET /test/error HTTP/1.1\r\nHost: api.quvimarsk.test\r\n\r\n";
    for (int sent = 0; sent < pipeSize; ++sent) {
        ASSERT_TRUE(testclient::sendText(fd, request));
        ASSERT_TRUE(testclient::readResponse(fd).complete);
        int unread = 0;
        ::ioctl(child.output, FIONREAD, &unread);
        if (unread > pipeSize - 64) break;  // no room for another line
    }
    ASSERT_TRUE(testclient::sendText(fd, request));

    // The blocked request never finishes: the program gives up waiting for
    // it (its grace is under a second) instead of hanging on.
    ::kill(child.pid, SIGTERM);
    EXPECT_TRUE(exits(child.pid));
    ::close(fd);
    fs::remove_all(running.folder);
}

TEST(BackendProgram, serves_https_with_a_ca_it_makes_for_every_listed_host) {
    std::string folder = (fs::temp_directory_path() / "qv-backend-tls-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const auto tlsPortFile = fs::path(folder) / "tls-port";

    auto child = spawnBackend({"--quiet", "--tls-dir", folder, "--tls-port-file", tlsPortFile.string(), "--state",
                                     (fs::path(folder) / "state").string()});
    ASSERT_GT(child.pid, 0);
    const auto banner = readUntil(child.output, "HTTPS on");
    ASSERT_NE(banner.find("test CA for HTTPS: " + (fs::path(folder) / "ca.pem").string()), std::string::npos) << banner;
    std::ifstream in(tlsPortFile);
    int port = 0;
    in >> port;
    ASSERT_GT(port, 0);

    const auto result = testclient::fetch(static_cast<std::uint16_t>(port),
                                          {.url = "https://api.quvimarsk.test/systemapi_v38/appConf/index/",
                                           .method = "POST",
                                           .body = "",
                                           .caFile = (fs::path(folder) / "ca.pem").string()});
    EXPECT_EQ(result.code, CURLE_OK) << curl_easy_strerror(result.code);
    EXPECT_EQ(result.status, 200);

    ::kill(child.pid, SIGTERM);
    EXPECT_EQ(child.waitForExit(), 0);
    fs::remove_all(folder);
}

// A JSON or form post (or a GET without a body) to a host of the program,
// its reply parsed.
nlohmann::json call(int port, const std::string& url, const std::string& body, bool form = false) {
    testclient::CurlRequest request{.url = url, .method = body.empty() ? "GET" : "POST"};
    if (!body.empty()) request.body = body;
    request.headers = {form ? "Content-Type: application/x-www-form-urlencoded" : "Content-Type: application/json"};
    return nlohmann::json::parse(testclient::fetch(static_cast<std::uint16_t>(port), request).body, nullptr, false);
}

std::string sign(const std::string& text) { return backend::requestSign(text); }

// What the user, their tip-off and their paid recharge look like to a
// client of a program on `port`.
struct Seen {
    std::string uid;
    std::string tipOff;
    std::string balance;
    std::size_t ownTipOffs = 0;
};

Seen look(int port, const std::string& mobile, const std::string& digest, const std::string& tipOffId) {
    Seen seen;
    const auto signedIn = call(port, "http://old.quvimarsk.test/ucenter/user/login",
                               nlohmann::json{{"account", mobile}, {"password", digest}}.dump());
    seen.uid = signedIn["data"].value("uid", "");
    const auto shown = call(port, "http://api.quvimarsk.test/disclosure/main/show?id=" + tipOffId, "");
    seen.tipOff = shown.contains("data") && shown["data"].is_object() ? shown["data"].value("content", "") : "";
    const auto balance = call(port, "http://old.quvimarsk.test/ucenter/user/getdeposit",
                              nlohmann::json{{"uid", seen.uid}, {"sign", sign(seen.uid)}}.dump());
    seen.balance = balance.contains("data") && balance["data"].is_object() ? balance["data"].value("user_money", "") : "";
    const auto own = call(port, "http://api.quvimarsk.test/disclosure/main/list",
                          nlohmann::json{{"uid", seen.uid}, {"page", "1"}, {"sign", sign(seen.uid)}}.dump());
    if (own.contains("data") && own["data"].contains("list")) {
        for (const auto& record : own["data"]["list"]) seen.ownTipOffs += record.value("uid", "") == seen.uid ? 1 : 0;
    }
    return seen;
}

void stopWith(Running& running, int signal) {
    ::kill(running.child.pid, signal);
    running.child.waitForExit();
    running.child = Child{};
}

// A user registered, a tip-off posted and a recharge paid are kept in the
// state folder: there after the program stops and starts again, and after
// it is killed while a request is coming in.
TEST(BackendProgram, what_was_registered_posted_and_paid_is_there_after_a_restart_and_after_a_kill) {
    auto first = startOnAFreePort();
    ASSERT_GT(first.port, 0) << first.banner;
    const std::string mobile = "13712345678";
    const std::string digest = "a7e938134bb0fb0d90a7c7f81dc32ddf";
    const auto registered =
        call(first.port, "http://old.quvimarsk.test/ucenter/user/register",
             nlohmann::json{{"mobile", mobile}, {"pwd1", digest}, {"pwd2", digest}, {"nick", "留下的人"},
                            {"sign", sign(mobile + digest + digest)}}
                 .dump());
    ASSERT_EQ(registered["errorCode"], 0) << registered.dump();
    const std::string uid = registered["data"]["uid"];
    const auto posted = call(first.port, "http://api.quvimarsk.test/disclosure/main/create",
                             nlohmann::json{{"uid", uid}, {"uname", "留下的人"}, {"content", "路灯坏了"},
                                            {"cateid", "1"}, {"sign", sign(uid)}}
                                 .dump());
    ASSERT_EQ(posted["errorCode"], 0) << posted.dump();
    const std::string tipOffId = posted["data"]["disclose_id"];
    const auto order = call(first.port, "http://old.quvimarsk.test/ucenter/order/createdeposit",
                            nlohmann::json{{"uid", uid}, {"money", "50"}, {"sign", sign(uid + "50")}}.dump());
    ASSERT_EQ(order["errorCode"], 0) << order.dump();
    const auto purchase = call(first.port,
                               "http://content.quvimarsk.test/pay/sandpay/purchase?ordersn=" +
                                   order["data"]["order_sn"].get<std::string>(),
                               "");
    const std::string tn = purchase["data"].value("tn", "");
    EXPECT_EQ(call(first.port, "http://gateway.payment.test/unionpay/pay", "tn=" + tn + "&mode=00", true)["result"],
              "success");
    const Seen before = look(first.port, mobile, digest, tipOffId);
    ASSERT_EQ(before.uid, uid);
    ASSERT_EQ(before.tipOff, "路灯坏了");
    ASSERT_FALSE(before.balance.empty());
    ASSERT_EQ(before.ownTipOffs, 1u);
    stopWith(first, SIGTERM);

    auto second = startOnAFreePort(first.folder);
    ASSERT_GT(second.port, 0) << second.banner;
    const Seen restarted = look(second.port, mobile, digest, tipOffId);
    EXPECT_EQ(restarted.uid, uid);
    EXPECT_EQ(restarted.tipOff, "路灯坏了");
    EXPECT_EQ(restarted.balance, before.balance);
    EXPECT_EQ(call(second.port, "http://gateway.payment.test/unionpay/pay", "tn=" + tn + "&mode=00", true)["result"],
              "fail")
        << "a payment settled before the restart is not settled again";

    // A second tip-off is coming in when the program is killed.
    const int fd = testclient::connectTo(static_cast<std::uint16_t>(second.port));
    const std::string body = nlohmann::json{{"uid", uid}, {"content", std::string(30000, 'x')}, {"sign", sign(uid)}}.dump();
    ASSERT_TRUE(testclient::sendText(fd, "POST /disclosure/main/create HTTP/1.1\r\nHost: api.quvimarsk.test\r\n"
                                         "Content-Type: application/json\r\nContent-Length: " +
                                             std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, body.size() / 2)));
    stopWith(second, SIGKILL);
    ::close(fd);

    auto third = startOnAFreePort(first.folder);
    ASSERT_GT(third.port, 0) << third.banner;
    const Seen afterKill = look(third.port, mobile, digest, tipOffId);
    EXPECT_EQ(afterKill.uid, uid);
    EXPECT_EQ(afterKill.tipOff, "路灯坏了");
    EXPECT_EQ(afterKill.balance, before.balance);
    EXPECT_EQ(afterKill.ownTipOffs, 1u) << "the post cut off by the kill is not kept";
    stopWith(third, SIGTERM);
    fs::remove_all(first.folder);
}

// ---- orders ----

// The order of each merchant (a coach ticket, a ship ticket, a mall order)
// as a client of the program on `port` sees it: its state as the service
// words it.
struct Orders {
    std::string coachPaid;     // "state" of the coach order paid at once
    std::string coachPending;  // "state" of the coach order whose payment settles later
    std::string ship;          // "BOOK_STATE"
    std::string shipPort;      // its sailing's port of departure
    std::size_t shipPassengers = 0;
    std::string mall;          // the mall's result page's state line
};

Orders lookAtOrders(int port, const std::string& uid, const std::string& mallOrder) {
    Orders seen;
    const auto coach = call(port, "http://api.quvimarsk.test/pay/main/coachorderlist", nlohmann::json{{"uid", uid}}.dump());
    if (coach.contains("data") && coach["data"].is_array() && coach["data"].size() == 2) {
        seen.coachPaid = coach["data"][0]["state"].dump();
        seen.coachPending = coach["data"][1]["state"].dump();
    }
    const auto ship = call(port, "http://api.quvimarsk.test/systemapi_v38/ship/orderMyLists", nlohmann::json{{"uid", uid}}.dump());
    if (ship.contains("data") && ship["data"].is_array() && ship["data"].size() == 1) {
        seen.ship = ship["data"][0].value("BOOK_STATE", "");
        seen.shipPort = ship["data"][0]["BILLSTATE"].value("SEAROUTE_ALISE", "");
    }
    const auto people = call(port, "http://api.quvimarsk.test/systemapi_v38/ship/passengerList", nlohmann::json{{"uid", uid}}.dump());
    if (people.contains("data") && people["data"].is_array()) seen.shipPassengers = people["data"].size();
    const auto page = testclient::fetch(static_cast<std::uint16_t>(port),
                                        {.url = "http://mall.quvimarsk.test/mobile/respond.php?order_sn=" + mallOrder});
    std::smatch state;
    if (std::regex_search(page.body, state, std::regex("class=\"mall-state\">([^<]*)<"))) seen.mall = state[1];
    return seen;
}

bool settle(int port, const std::string& paySn) {
    return call(port, "http://gateway.payment.test/unionpay/pay", "tn=" + paySn + "&mode=00", true)["result"] == "success";
}

// A coach order of the user: made and its payment opened; the payment's number.
std::pair<std::string, std::string> coachOrderWithPayment(int port, const std::string& uid, const std::string& passenger) {
    const auto order = call(port, "http://api.quvimarsk.test/serviceapi/coach/confirmOrder",
                            nlohmann::json{{"uid", uid}, {"contacts", passenger}, {"schedulecode", "K1024"},
                                           {"seatnum", "2"}, {"departdate", "2026-12-20"},
                                           {"reachstationName", "杭州"}, {"reachstationcode", "DD01"}}
                                .dump());
    const std::string number = order.contains("data") ? order["data"].value("ordersn", "") : "";
    const auto purchase = call(port, "http://api.quvimarsk.test/pay/sandpay/purchase",
                               nlohmann::json{{"ordersn", number}}.dump());
    return {number, purchase.contains("data") ? purchase["data"].value("tn", "") : ""};
}

// Coach, ship and mall orders are kept in the state folder: a paid one is
// there, paid, after the program stops and starts again and after a kill;
// a payment opened before the restart and settled after it still pays its
// coach order; and a new mall order after the restart gets a number of its
// own, not the paid one's.
TEST(BackendProgram, orders_paid_for_coach_ship_and_mall_are_there_after_a_restart_and_after_a_kill) {
    auto first = startOnAFreePort();
    ASSERT_GT(first.port, 0) << first.banner;
    const std::string uid = "10321";

    // Coach: a passenger, two orders, the first paid now.
    const auto added = call(first.port, "http://api.quvimarsk.test/serviceapi/coach/addContacts",
                            "uid=" + uid + "&name=" + backend::percentEncode("张三") +
                                "&cardno=330203199001011234&mobile=13712345678",
                            true);
    ASSERT_EQ(added["status"], 1) << added.dump();
    const std::string passenger = added["data"]["id"].dump();
    const auto [paidCoach, paidCoachPayment] = coachOrderWithPayment(first.port, uid, passenger);
    const auto [pendingCoach, pendingCoachPayment] = coachOrderWithPayment(first.port, uid, passenger);
    ASSERT_FALSE(paidCoachPayment.empty());
    ASSERT_FALSE(pendingCoachPayment.empty());
    EXPECT_TRUE(settle(first.port, paidCoachPayment));

    // Ship: a passenger added, a sailing listed, an order made and paid.
    const auto shipAdded = call(first.port, "http://api.quvimarsk.test/systemapi_v38/ship/passengerAdd",
                                nlohmann::json{{"uid", uid}, {"PASSENGER_NAME", "李四"},
                                               {"PERSON_CARD_ID", "33020319900101123X"}}
                                    .dump());
    ASSERT_EQ(shipAdded["errorCode"], 0) << shipAdded.dump();
    const auto sailings = call(first.port, "http://api.quvimarsk.test/systemapi_v38/ship/shipsList",
                               nlohmann::json{{"starsite", "宁波"}, {"endsite", "舟山"}, {"departureDate", "2026-12-20"}}.dump());
    ASSERT_FALSE(sailings["data"].empty()) << sailings.dump();
    const auto collectors = call(first.port, "http://api.quvimarsk.test/systemapi_v38/ship/ticketsLists",
                                 nlohmann::json{{"uid", uid}}.dump());
    const auto shipOrder =
        call(first.port, "http://api.quvimarsk.test/systemapi_v38/ship/orderPay",
             nlohmann::json{{"uid", uid}, {"BOOKINGID", collectors["data"][0]["BOOKINGID"]}, {"ticketNum", "1"},
                            {"planId", sailings["data"][0]["PLAN_ID"]}, {"PASSENGERID", shipAdded["data"]["PASSENGERID"]},
                            {"gradeId", "G3"}}
                 .dump());
    ASSERT_EQ(shipOrder["errorCode"], 0) << shipOrder.dump();
    const auto shipPaid = call(first.port, "http://api.quvimarsk.test/systemapi_v38/ship/orderPost",
                               nlohmann::json{{"payType", "2"}, {"BILL_ID", shipOrder["data"]["BILL_ID"]}}.dump());
    ASSERT_FALSE(shipPaid["data"]["sign"]["sn"].get<std::string>().empty()) << shipPaid.dump();
    EXPECT_TRUE(settle(first.port, shipPaid["data"]["sign"]["sn"]));

    // Mall: an order placed and paid through its cashier token's payment.
    const auto mallPage =
        testclient::fetch(static_cast<std::uint16_t>(first.port), {.url = "http://mall.quvimarsk.test/mobile/flow.php?goods=1"});
    std::smatch found;
    ASSERT_TRUE(std::regex_search(mallPage.body, found, std::regex("订单号：(M\\d+)"))) << mallPage.body;
    const std::string mallOrder = found[1];
    ASSERT_TRUE(std::regex_search(mallPage.body, found, std::regex("data=([^\"]+)\""))) << mallPage.body;
    const auto bridge = nlohmann::json::parse(backend::percentDecode(found[1].str()), nullptr, false);
    const auto token = backend::authcode::decode(bridge["params"].value("tn", ""), backend::kCashierTokenKey);
    ASSERT_TRUE(token);
    EXPECT_TRUE(settle(first.port, nlohmann::json::parse(*token).value("pay_sn", "")));

    const Orders before = lookAtOrders(first.port, uid, mallOrder);
    ASSERT_EQ(before.coachPaid, "1");
    ASSERT_EQ(before.coachPending, "0");
    ASSERT_EQ(before.ship, "已支付");
    ASSERT_EQ(before.shipPort, "宁波");
    ASSERT_EQ(before.shipPassengers, 7u);
    ASSERT_EQ(before.mall, "支付成功，订单已付款。");
    stopWith(first, SIGTERM);

    auto second = startOnAFreePort(first.folder);
    ASSERT_GT(second.port, 0) << second.banner;
    EXPECT_TRUE(settle(second.port, pendingCoachPayment)) << "a payment opened before the restart settles after it";
    Orders expected = before;
    expected.coachPending = "1";
    const auto same = [](const Orders& seen, const Orders& wanted) {
        EXPECT_EQ(seen.coachPaid, wanted.coachPaid);
        EXPECT_EQ(seen.coachPending, wanted.coachPending);
        EXPECT_EQ(seen.ship, wanted.ship);
        EXPECT_EQ(seen.shipPort, wanted.shipPort);
        EXPECT_EQ(seen.shipPassengers, wanted.shipPassengers);
        EXPECT_EQ(seen.mall, wanted.mall);
    };
    same(lookAtOrders(second.port, uid, mallOrder), expected);
    const auto nextMallPage =
        testclient::fetch(static_cast<std::uint16_t>(second.port), {.url = "http://mall.quvimarsk.test/mobile/flow.php?goods=7"});
    ASSERT_TRUE(std::regex_search(nextMallPage.body, found, std::regex("订单号：(M\\d+)")));
    EXPECT_NE(found[1].str(), mallOrder) << "a new order after the restart took the paid order's number";
    stopWith(second, SIGKILL);

    auto third = startOnAFreePort(first.folder);
    ASSERT_GT(third.port, 0) << third.banner;
    same(lookAtOrders(third.port, uid, mallOrder), expected);
    stopWith(third, SIGTERM);
    fs::remove_all(first.folder);
}

}  // namespace
