// The user-centre client against the local backend: every operation's
// path, members and sign; missing arguments; the reply rules; the avatar
// upload byte for byte; the social sign-in query through the request engine.
//
// Signs are recomputed here from the digest primitives and the salt
// setting, not through the helpers the client uses.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/client/GetUserCenterData.h"
#include "app/network/ServerSettings.h"
#include "backend/Server.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HostMap.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/image/Image.h"

namespace {

std::string md5(std::string_view text) { return base::digest::md5Hex(text); }
// The request sign: the MD5 of the MD5 followed by the salt.
std::string S(std::string_view text) { return md5(md5(text) + ServerSettings::value(ServerSettings::kSignSalt)); }

const char* const kReply = R"({"errorCode":0,"errorMsg":"","data":{"uid":"7"}})";

class UserCenterClientTest : public ::testing::Test {
protected:
    UserCenterClientTest() {
        ServerSettings::resetToDefaults();
        EXPECT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
    }
    ~UserCenterClientTest() override { ServerSettings::resetToDefaults(); }

    backend::RecordedRequest onlyRequest() {
        const auto requests = server.requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? backend::RecordedRequest{} : requests.back();
    }

    static base::Dictionary bodyOf(const backend::RecordedRequest& request) {
        auto parsed = base::json::parse(request.body);
        const base::Dictionary* object = parsed ? parsed->asDictionary() : nullptr;
        return object ? *object : base::Dictionary();
    }

    fnd::testing::TempAppRoot root;
    testkit::MainLoop loop;
    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    GetUserCenterData client;
};

struct OperationCase {
    std::string name;
    std::function<GetUserCenterData::Reply(GetUserCenterData&)> call;
    std::string role;
    std::string target;                    // path and query as sent
    std::optional<base::Dictionary> body;  // nothing: no body at all
};

TEST_F(UserCenterClientTest, EveryOperationPostsItsMembersAndSignToItsPath) {
    const std::string pw = md5("secret");
    const std::string pw2 = md5("secret2");
    const std::vector<OperationCase> cases = {
        {"getUserLogin", [](auto& c) { return c.getUserLogin("13800138000", "secret"); }, "host.old",
         "/ucenter/user/login", base::Dictionary{{"account", "13800138000"}, {"password", pw}}},
        {"getuserinfo", [](auto& c) { return c.getuserinfo("u1"); }, "host.old", "/ucenter/user/getuserinfo",
         base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"getmobilestatus", [](auto& c) { return c.getmobilestatus("u1"); }, "host.old",
         "/ucenter/user/getmobilestatus", base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"getverifycode", [](auto& c) { return c.getverifycode("138"); }, "host.old", "/ucenter/user/getverifycode",
         base::Dictionary{{"mobile", "138"}, {"sign", S("138")}}},
        // The code is signed before the mobile number.
        {"getCheckVerifycode", [](auto& c) { return c.getCheckVerifycode("138", "8642"); }, "host.old",
         "/ucenter/user/checkVerifyCode",
         base::Dictionary{{"verifycode", "8642"}, {"mobile", "138"}, {"sign", S("8642138")}}},
        {"bindmobile", [](auto& c) { return c.bindmobile("u1", "138", "8642"); }, "host.old",
         "/ucenter/user/bindmobile",
         base::Dictionary{{"uid", "u1"}, {"mobile", "138"}, {"verifycode", "8642"}, {"sign", S("u11388642")}}},
        {"updatemobile", [](auto& c) { return c.bindmobile("u1", "138", "139", "8642"); }, "host.old",
         "/ucenter/user/updatemobile",
         base::Dictionary{{"uid", "u1"},
                          {"mobile", "138"},
                          {"newmobile", "139"},
                          {"verifycode", "8642"},
                          {"sign", S("u11381398642")}}},
        {"updateuserinfo",
         [](auto& c) { return c.updateuserinfo("u1", "138", "王小", "1", "1990", "5", "20", "2102", "7"); }, "host.old",
         "/ucenter/user/updateuserinfo",
         base::Dictionary{{"uid", "u1"},
                          {"mobile", "138"},
                          {"realname", "王小"},
                          {"gender", "1"},
                          {"byear", "1990"},
                          {"bmonth", "5"},
                          {"bday", "20"},
                          {"idcard", "2102"},
                          {"vocationid", "7"},
                          {"sign", S("u1")}}},
        {"getdeposit", [](auto& c) { return c.getdeposit("u1"); }, "host.old", "/ucenter/user/getdeposit",
         base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"getUserRegister",
         [](auto& c) { return c.getUserRegister("138", "secret", "secret2", "open", "2", "小王", "1990-05-20", "1"); },
         "host.old", "/ucenter/user/register",
         base::Dictionary{{"mobile", "138"},
                          {"pwd1", pw},
                          {"pwd2", pw2},
                          {"sign", S("138" + pw + pw2)},
                          {"nick", "小王"},
                          {"birthday", "1990-05-20"},
                          {"sex", "1"},
                          {"open_id", "open"},
                          {"bind_type", "2"}}},
        // The token loses its NUL character before anything is computed.
        {"getThirdregisterWithToken",
         [](auto& c) { return c.getThirdregisterWithToken(std::string("tok\0en", 6), "小王", "1"); }, "host.old",
         "/ucenter/user/registerbytoken",
         base::Dictionary{{"token", "token"},
                          {"tokentype", "1"},
                          {"password", md5("token")},
                          {"uname", "小王"},
                          {"sign", S("token1" + md5("token"))}}},
        {"getregisterFromApp", [](auto& c) { return c.getregisterFromApp("138", "secret", "小王"); }, "host.old",
         "/ucenter/user/register", base::Dictionary{{"mobile", "138"}, {"password", pw}, {"uname", "小王"}}},
        {"getSaveappmobile", [](auto& c) { return c.getSaveappmobile("u1", "app", "138"); }, "host.old",
         "/ucenter/user/saveappmobile",
         base::Dictionary{{"uid", "u1"}, {"app", "app"}, {"mobile", "138"}, {"sign", S("u1app138")}}},
        {"getSavecurrency", [](auto& c) { return c.getSavecurrency("u1", "5", "a9", "sn1"); }, "host.old",
         "/ucenter/currency/makecurrency",
         base::Dictionary{
             {"uid", "u1"}, {"currency", "5"}, {"appid", "a9"}, {"order_sn", "sn1"}, {"sign", S("u15a9sn1")}}},
        {"getCreateUserOrder",
         [](auto& c) { return c.getCreateUserOrder("u1", "1", "0", "9.5", "bus", "车票", "sn1", "t"); }, "host.old",
         "/ucenter/order/create",
         base::Dictionary{{"uid", "u1"},
                          {"order_status", "1"},
                          {"pay_status", "0"},
                          {"order_amount", "9.5"},
                          {"source", "bus"},
                          {"source_order_title", "车票"},
                          {"source_order_sn", "sn1"},
                          {"confirm_time", "t"}}},
        {"getUpdateUserOrder", [](auto& c) { return c.getUpdateUserOrder("u1", "bus", "sn1", "2", "1", "t"); },
         "host.old", "/ucenter/order/update",
         base::Dictionary{{"uid", "u1"},
                          {"source", "bus"},
                          {"source_order_sn", "sn1"},
                          {"order_status", "2"},
                          {"pay_status", "1"},
                          {"pay_time", "t"}}},
        {"getMcenterPushBind",
         [](auto& c) { return c.getMcenterPushBind("ch", "pu", "u1", "7.0", "iPhone", "2.1", "1"); }, "host.old",
         "/mcenter/push/bind",
         base::Dictionary{{"channel_id", "ch"},
                          {"user_id", "pu"},
                          {"uid", "u1"},
                          {"os", "7.0"},
                          {"device", "iPhone"},
                          {"norvekt_version", "2.1"},
                          {"platform", "1"}}},
        {"getmcenterPushCancelBind", [](auto& c) { return c.getmcenterPushCancelBind("pu", "u1"); }, "host.old",
         "/mcenter/push/cancelbind", base::Dictionary{{"user_id", "pu"}, {"uid", "u1"}}},
        {"getMcenterPushGetnews", [](auto& c) { return c.getMcenterPushGetnews(); }, "host.old",
         "/mcenter/push/getnews", std::nullopt},
        {"getUcenterUpdateNimane", [](auto& c) { return c.getUcenterUpdateNimane("u1", "市民小王"); }, "host.old",
         "/ucenter/user/updateuname", base::Dictionary{{"uid", "u1"}, {"uname", "市民小王"}, {"sign", S("u1")}}},
        // The old password goes as the caller holds it; only the new ones are digested.
        {"getUCenterUpdatePassword",
         [](auto& c) { return c.getUCenterUpdatePassword("u1", "olddigest", "secret", "secret2"); }, "host.old",
         "/ucenter/user/updatepassword",
         base::Dictionary{{"uid", "u1"},
                          {"oldpwd", "olddigest"},
                          {"newpwd1", pw},
                          {"newpwd2", pw2},
                          {"sign", S("u1olddigest" + pw + pw2)}}},
        {"getUserIsOpenPassWord", [](auto& c) { return c.getUserIsOpenPassWord("u1"); }, "host.old",
         "/ucenter/user/getpaypasswordstatus", base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"setPayPassWord",
         [](auto& c) { return c.setPayPassWord("u1", "123456", "123457", "q1", "a1", "q2", "a2", "q3", "a3"); },
         "host.old", "/ucenter/user/setpaypassword",
         base::Dictionary{{"uid", "u1"},
                          {"pwd1", S("123456")},
                          {"pwd2", S("123457")},
                          {"question", "q1"},
                          {"answer", "a1"},
                          {"question2", "q2"},
                          {"answer2", "a2"},
                          {"question3", "q3"},
                          {"answer3", "a3"},
                          {"sign", S("u1" + S("123456") + S("123457"))}}},
        {"changeUserPayPassWord",
         [](auto& c) { return c.changeUserPayPassWord("u1", "111111", "123456", "123457", "8642"); }, "host.old",
         "/ucenter/user/updatepaypassword",
         base::Dictionary{{"uid", "u1"},
                          {"oldpwd", S("111111")},
                          {"newpwd1", S("123456")},
                          {"newpwd2", S("123457")},
                          {"verifycode", "8642"},
                          {"sign", S("u1" + S("111111") + S("123456") + S("123457") + "8642")}}},
        {"getReChargeData", [](auto& c) { return c.getReChargeData("u1", "50"); }, "host.old",
         "/ucenter/order/createdeposit", base::Dictionary{{"uid", "u1"}, {"money", "50"}, {"sign", S("u150")}}},
        {"getCollectionTimerData", [](auto& c) { return c.getCollectionTimerData("u1"); }, "host.old",
         "/json?method=getcollectednewsbytimeline", base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"getCollectionNumbers", [](auto& c) { return c.getCollectionNumbers("u1"); }, "host.old", "/news/favs/myfav/",
         base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        // The uid is one encoded query value; without one, no query at all.
        {"getADNotice", [](auto& c) { return c.getADNotice("u1&all=1"); }, "host.old",
         "/ucenter/productNotice/getnotice?uid=u1%26all%3D1", std::nullopt},
        {"getADNotice without uid", [](auto& c) { return c.getADNotice(std::nullopt); }, "host.old",
         "/ucenter/productNotice/getnotice", std::nullopt},
        // The year is not sent.
        {"getDepositRecordData", [](auto& c) { return c.getDepositRecordData("u1", "2014"); }, "host.old",
         "/ucenter/user/getdepositrecord", base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"getDepositstatus", [](auto& c) { return c.getDepositstatus("sn1"); }, "host.old",
         "/ucenter/order/getdepositstatus", base::Dictionary{{"order_sn", "sn1"}, {"sign", S("sn1")}}},
        {"reSetPayPassWord",
         [](auto&
                c) { return c.reSetPayPassWord("u1", "a1", "q1", "a2", "q2", "a3", "q3", "123456", "123457", "8642"); },
         "host.old", "/ucenter/user/resetpaypassword",
         base::Dictionary{{"uid", "u1"},
                          {"answer", "a1"},
                          {"question", "q1"},
                          {"answer2", "a2"},
                          {"question2", "q2"},
                          {"answer3", "a3"},
                          {"question3", "q3"},
                          {"newpwd1", S("123456")},
                          {"newpwd2", S("123457")},
                          {"verifycode", "8642"},
                          {"sign", S("u18642")}}},
        {"getOrderRecode", [](auto& c) { return c.getOrderRecode("u1"); }, "host.old", "/ucenter/order/list",
         base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"checkOrderRecode", [](auto& c) { return c.checkOrderRecode("u1"); }, "host.old", "/ucenter/order/statement",
         base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"deleteOrderRecode", [](auto& c) { return c.deleteOrderRecode("u1", "o9"); }, "host.old",
         "/ucenter/order/delete", base::Dictionary{{"uid", "u1"}, {"order_id", "o9"}, {"sign", S("u1o9")}}},
        // The content platform, with an empty body.
        {"getBuyTickets", [](auto& c) { return c.getBuyTickets("42"); }, "host.contentPlatform",
         "/coach/order/getdetail?order_id=42", base::Dictionary()},
        {"getSecurityQuestion", [](auto& c) { return c.getSecurityQuestion("u1"); }, "host.old",
         "/ucenter/user/getSecurityQuestion", base::Dictionary{{"uid", "u1"}, {"sign", S("u1")}}},
        {"getCheckPayPassward", [](auto& c) { return c.getCheckPayPassward("u1", "123456"); }, "host.old",
         "/ucenter/user/checkPayPassword",
         base::Dictionary{{"uid", "u1"}, {"pwd", S("123456")}, {"sign", S("u1" + S("123456"))}}},
        {"getCheckSecrectQuestion",
         [](auto& c) { return c.getCheckSecrectQuestion("u1", "q1", "a1", "q2", "a2", "q3", "a3"); }, "host.old",
         "/ucenter/user/resetSecretQuestion",
         base::Dictionary{{"uid", "u1"},
                          {"question", "q1"},
                          {"answer", "a1"},
                          {"question2", "q2"},
                          {"answer2", "a2"},
                          {"question3", "q3"},
                          {"answer3", "a3"},
                          {"sign", S("u1")}}},
        {"getCheckSecretQuestion",
         [](auto& c) { return c.getCheckSecretQuestion("u1", "q1", "a1", "q2", "a2", "q3", "a3"); }, "host.old",
         "/ucenter/user/checkSecretQuestion",
         base::Dictionary{{"uid", "u1"},
                          {"question", "q1"},
                          {"answer", "a1"},
                          {"question2", "q2"},
                          {"answer2", "a2"},
                          {"question3", "q3"},
                          {"answer3", "a3"},
                          {"sign", S("u1")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRoutes();
        server.clearLog();
        const std::string path = c.target.substr(0, c.target.find('?'));
        server.route(c.role, "POST", path, backend::Reply::json(kReply));

        const auto reply = c.call(client);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(base::Value(*reply), base::json::parse(kReply).value());

        const auto request = onlyRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.role, c.role);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("Accept"), "application/json");
        if (!c.body) {
            EXPECT_EQ(request.body, "");
            EXPECT_EQ(request.header("Content-Length").value_or("0"), "0");
            continue;
        }
        // "Content-Length" counts the UTF-8 bytes of the body.
        EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
        if (c.body->empty()) {
            EXPECT_EQ(request.body, "");
        } else {
            EXPECT_EQ(base::Value(bodyOf(request)), base::Value(*c.body)) << request.body;
        }
    }
}

TEST_F(UserCenterClientTest, AChineseNicknameIsCountedInUtf8Bytes) {
    server.route("host.old", "POST", "/ucenter/user/updateuname", backend::Reply::json(kReply));
    ASSERT_TRUE(client.getUcenterUpdateNimane("u1", "市民小王"));
    const auto request = onlyRequest();
    const std::string expected = R"({"uid":"u1","uname":"市民小王","sign":")" + S("u1") + R"("})";
    EXPECT_EQ(request.body, expected);
    // Four characters of three bytes each: 77 bytes, where a count of characters gives 69.
    EXPECT_EQ(expected.size(), 77u);
    EXPECT_EQ(request.header("Content-Length"), "77");
}

TEST_F(UserCenterClientTest, AMissingArgumentLeavesOutOnlyItsOwnMember) {
    struct Case {
        std::string name;
        std::function<GetUserCenterData::Reply(GetUserCenterData&)> call;
        std::string path;
        base::Dictionary body;
    };
    const std::string pw = md5("secret");
    const std::vector<Case> cases = {
        // A missing open id keeps the bind type, the birthday and the sign.
        {"register",
         [](auto& c) { return c.getUserRegister("138", "secret", "secret", std::nullopt, "2", "n", "b", "1"); },
         "/ucenter/user/register",
         base::Dictionary{{"mobile", "138"},
                          {"pwd1", pw},
                          {"pwd2", pw},
                          {"sign", S("138" + pw + pw)},
                          {"nick", "n"},
                          {"birthday", "b"},
                          {"sex", "1"},
                          {"bind_type", "2"}}},
        // A missing first argument: every later member and the sign still go.
        {"userinfo",
         [](auto& c) { return c.updateuserinfo(std::nullopt, "138", "r", "1", "1990", "5", "20", "i", "7"); },
         "/ucenter/user/updateuserinfo",
         base::Dictionary{{"mobile", "138"},
                          {"realname", "r"},
                          {"gender", "1"},
                          {"byear", "1990"},
                          {"bmonth", "5"},
                          {"bday", "20"},
                          {"idcard", "i"},
                          {"vocationid", "7"},
                          {"sign", S("")}}},
        // A missing value signs as the empty text.
        {"check code", [](auto& c) { return c.getCheckVerifycode("138", std::nullopt); },
         "/ucenter/user/checkVerifyCode", base::Dictionary{{"mobile", "138"}, {"sign", S("138")}}},
        // A missing password is digested as nothing: its member is the empty text.
        {"login", [](auto& c) { return c.getUserLogin("138", std::nullopt); }, "/ucenter/user/login",
         base::Dictionary{{"account", "138"}, {"password", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        server.route("host.old", "POST", c.path, backend::Reply::json(kReply));
        ASSERT_TRUE(c.call(client));
        EXPECT_EQ(base::Value(bodyOf(onlyRequest())), base::Value(c.body)) << onlyRequest().body;
    }
}

TEST_F(UserCenterClientTest, OnlyAJsonObjectWithStatus200IsAReply) {
    struct Case {
        std::string name;
        backend::Reply reply;
    };
    const std::vector<Case> cases = {
        {"status 500 with a JSON body", backend::Reply::json(kReply, 500)},
        {"status 500 with an error page", backend::Reply::html("<html>Internal Server Error</html>", 500)},
        {"status 200 that is not JSON", backend::Reply::html("<html>ok</html>")},
        {"status 200 with a JSON array", backend::Reply::json(R"([{"uid":"7"}])")},
        {"a cut-off envelope", backend::Reply::malformedJson()},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("host.old", "POST", "/ucenter/user/getuserinfo", c.reply);
        server.route("host.old", "POST", "/ucenter/credit/getmoviereward", c.reply);
        EXPECT_EQ(client.getuserinfo("u1"), std::nullopt);
        // The reward answer is the text itself, for status 200 only.
        const auto text = client.getMovieremard("u1", "share");
        if (c.reply.status == 200 && c.reply.fault == backend::Fault::None) {
            EXPECT_EQ(text, c.reply.body);
        } else {
            EXPECT_EQ(text, std::nullopt);
        }
    }
    // Errors the server reports pass through as they came.
    server.route("host.old", "POST", "/ucenter/user/getuserinfo",
                 backend::Reply::json(R"({"errorCode":3,"errorMsg":"用户不存在","data":[]})"));
    const auto refused = client.getuserinfo("u1");
    ASSERT_TRUE(refused);
    ASSERT_TRUE(refused->findString("errorMsg"));
    EXPECT_EQ(*refused->findString("errorMsg"), "用户不存在");
}

std::string avatarPart(const std::string& name, const std::string& value) {
    return "--14737809831466499882746641449\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
}

TEST_F(UserCenterClientTest, TheAvatarGoesAsAMultipartFormByteForByte) {
    const auto image = ui::Image::filled(4, 4, ui::Color::rgb255(200, 40, 40), 1.0);
    const auto jpeg = image->jpegRepresentation(1.0);
    ASSERT_TRUE(jpeg && !jpeg->empty());
    const std::string closing = "--14737809831466499882746641449--\r\n";
    const std::string texts = avatarPart("uid", "u1") + avatarPart("sign", S("u1"));

    struct Case {
        std::string name;
        std::shared_ptr<const ui::Image> image;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"with a picture", image,
         texts +
             "--14737809831466499882746641449\r\nContent-Disposition: form-data; name=\"imgFile\"; "
             "filename=\"image.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" +
             *jpeg + "\r\n" + closing},
        // No picture that can be encoded: the text parts and the closing line only.
        {"without a picture", nullptr, texts + closing},
        {"with an empty picture", ui::Image::filled(0, 0, ui::Color::whiteColor(), 1.0), texts + closing},
    };
    // The reply is read whatever its status.
    server.route("host.old", "POST", "/ucenter/user/avatar",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"too big"})", 500));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        const auto reply = client.getUserHeadPhotoImage("u1", c.image);
        ASSERT_TRUE(reply);
        ASSERT_TRUE(reply->findString("errorMsg"));
        EXPECT_EQ(*reply->findString("errorMsg"), "too big");
        const auto request = onlyRequest();
        EXPECT_EQ(request.target, "/ucenter/user/avatar");
        EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=14737809831466499882746641449");
        EXPECT_EQ(request.header("Content-Length"), std::to_string(c.body.size()));
        EXPECT_EQ(request.body, c.body);
    }
    // An error page that is not JSON gives nothing.
    server.route("host.old", "POST", "/ucenter/user/avatar", backend::Reply::html("<html>502</html>", 502));
    EXPECT_EQ(client.getUserHeadPhotoImage("u1", image), std::nullopt);
}

TEST_F(UserCenterClientTest, TheSocialQueryAsksTheNewServerWithTheTokenAndItsSign) {
    server.route("host.new", "GET", "/ucenter/user/thirdLogin", backend::Reply::json(kReply));
    std::optional<base::Value> heard;
    GetUserCenterData::thirdLogin(
        "2", "tok/en+1",
        [&](const QVHTTPRequestOperation::Pointer&, const QVHTTPRequestOperation::ResponseObject& reply) {
            heard = reply.value_or(base::Value("no object"));
        },
        [&](const QVHTTPRequestOperation::Pointer&, const fnd::Error&) { heard = base::Value("failed"); });
    ASSERT_TRUE(loop.runUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(*heard, base::json::parse(kReply).value());

    const auto request = onlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.role, "host.new");
    EXPECT_EQ(request.path(), "/ucenter/user/thirdLogin");
    const auto pairs = request.queryPairs();
    EXPECT_EQ(pairs, (backend::FormPairs{{"bind_type", "2"}, {"open_id", "tok/en+1"}, {"sign", S("tok/en+1")}}));
}

}  // namespace
