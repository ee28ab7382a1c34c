#include "backend/UserAccounts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

// The MD5 hex digests of "qv123456" and "secret99".
constexpr const char* kSeedDigest = "a901552378632ad90c02922d20197c1b";
constexpr const char* kNewDigest = "a7e938134bb0fb0d90a7c7f81dc32ddf";

class UserAccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        messages = backend::UserAccounts::install(server);
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    // Posts the JSON body to the user centre and reads its envelope.
    nlohmann::json post(const std::string& operation, const nlohmann::json& body) {
        testclient::CurlRequest request;
        request.url = "http://old.quvimarsk.test/ucenter/user/" + operation;
        request.method = "POST";
        request.body = body.dump();
        request.headers = {"Content-Type: application/json"};
        return nlohmann::json::parse(testclient::fetch(server.port(), request).body, nullptr, false);
    }

    // Posts a form (already encoded) to a user-centre page and reads the page.
    std::string postForm(const std::string& path, const std::string& form) {
        testclient::CurlRequest request;
        request.url = "http://old.quvimarsk.test/ucenter/user/" + path;
        request.method = "POST";
        request.body = form;
        request.headers = {"Content-Type: application/x-www-form-urlencoded"};
        return testclient::fetch(server.port(), request).body;
    }
    static bool shows(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

    backend::Server server;
    std::shared_ptr<const backend::TextMessages> messages;
};

TEST_F(UserAccountsTest, a_number_registered_in_the_run_signs_in_and_has_its_information_and_changes) {
    const auto registered = post("register", {{"mobile", "13911112222"}, {"pwd1", kNewDigest}, {"pwd2", kNewDigest},
                                              {"nick", "新用户"}});
    ASSERT_EQ(registered["errorCode"], 0) << registered.dump();
    const std::string uid = registered["data"]["uid"];
    EXPECT_EQ(uid, "10100");

    EXPECT_EQ(post("register", {{"mobile", "13911112222"}, {"pwd1", kNewDigest}})["errorMsg"], "该手机号已注册");
    EXPECT_EQ(post("login", {{"account", "13911112222"}, {"password", kSeedDigest}})["errorMsg"], "帐号或密码错误");
    const auto signedIn = post("login", {{"account", "13911112222"}, {"password", kNewDigest}});
    ASSERT_EQ(signedIn["errorCode"], 0);
    EXPECT_EQ(signedIn["data"]["uid"], uid);

    const auto status = post("getmobilestatus", {{"uid", uid}});
    EXPECT_EQ(status["data"]["isbind"], 1);
    EXPECT_EQ(status["data"]["mobile"], "13911112222");

    ASSERT_EQ(post("updateuname", {{"uid", uid}, {"uname", "改过的名字"}})["errorCode"], 0);
    ASSERT_EQ(post("updateuserinfo", {{"uid", uid}, {"realname", "周明"}, {"vocationid", "3"}})["errorCode"], 0);
    const auto information = post("getuserinfo", {{"uid", uid}});
    ASSERT_EQ(information["errorCode"], 0);
    EXPECT_EQ(information["data"]["uname"], "改过的名字");
    EXPECT_EQ(information["data"]["realname"], "周明");
    EXPECT_EQ(information["data"]["vocation_id"], "3");
    EXPECT_EQ(information["data"]["reset_secret_question"], "0");

    // The next registration gets the next uid; the reply folder's account
    // cannot be registered again.
    EXPECT_EQ(post("register", {{"mobile", "13933334444"}, {"password", kNewDigest}})["data"]["uid"], "10101");
    EXPECT_EQ(post("register", {{"mobile", "13800138000"}, {"password", kNewDigest}})["errorCode"], 1);
    EXPECT_EQ(post("register", {{"mobile", "13955556666"}})["errorCode"], 1);
    EXPECT_EQ(post("register", {{"mobile", "13955556666"}, {"pwd1", kNewDigest}, {"pwd2", kSeedDigest}})["errorCode"],
              1);
    EXPECT_EQ(post("login", {{"account", "13955556666"}, {"password", kNewDigest}})["errorMsg"], "帐号或密码错误");
}

TEST_F(UserAccountsTest, the_birthday_and_sex_sent_with_a_registration_are_in_the_new_accounts_information) {
    struct Case {
        const char* mobile;
        const char* birthday;
        const char* sex;
        nlohmann::json expected;  // the personal members of the information
    };
    const Case cases[] = {
        {"13900000001", "1990-5-3", "2", {{"byear", "1990"}, {"bmonth", "5"}, {"bday", "3"}, {"gender", "2"}}},
        {"13900000002", "2000-02-29", "1", {{"byear", "2000"}, {"bmonth", "02"}, {"bday", "29"}, {"gender", "1"}}},
        // Text that is no date, and a sex that is neither, are not kept.
        {"13900000003", "1990-5", "3", nlohmann::json::object()},
        {"13900000004", "a-b-c", "", nlohmann::json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birthday);
        const auto registered = post("register", {{"mobile", c.mobile}, {"pwd1", kNewDigest}, {"pwd2", kNewDigest},
                                                  {"nick", "新用户"}, {"birthday", c.birthday}, {"sex", c.sex}});
        ASSERT_EQ(registered["errorCode"], 0) << registered.dump();
        const auto information = post("getuserinfo", {{"uid", registered["data"]["uid"]}});
        EXPECT_EQ(information["data"]["mobile"], c.mobile);
        for (const char* key : {"byear", "bmonth", "bday", "gender"}) {
            EXPECT_EQ(information["data"].contains(key), c.expected.contains(key)) << key;
            if (c.expected.contains(key)) {
                EXPECT_EQ(information["data"][key], c.expected[key]) << key;
            }
        }
    }
}

TEST_F(UserAccountsTest, the_seed_accounts_sign_in_and_the_rest_is_left_to_the_reply_files) {
    const auto email = post("login", {{"account", "citizen@quvimarsk.test"}, {"password", kSeedDigest}});
    ASSERT_EQ(email["errorCode"], 0);
    EXPECT_EQ(email["data"]["uid"], "10090");
    EXPECT_EQ(post("getuserinfo", {{"uid", "10090"}})["data"]["email"], "citizen@quvimarsk.test");
    EXPECT_EQ(post("getmobilestatus", {{"uid", "10090"}})["data"]["isbind"], 0);
    EXPECT_EQ(post("bindmobile", {{"uid", "10090"}, {"mobile", "13922223333"}, {"verifycode", "000000"}})["errorCode"],
              2);
    EXPECT_EQ(post("bindmobile", {{"uid", "10090"}, {"mobile", "13500135000"}, {"verifycode", "1234"}})["errorCode"], 1);
    ASSERT_EQ(post("bindmobile", {{"uid", "10090"}, {"mobile", "13922223333"}, {"verifycode", "1234"}})["errorCode"], 0);
    EXPECT_EQ(post("getmobilestatus", {{"uid", "10090"}})["data"]["mobile"], "13922223333");

    const auto questions = post("login", {{"account", "13500135000"}, {"password", kSeedDigest}});
    ASSERT_EQ(questions["errorCode"], 0);
    EXPECT_EQ(questions["data"]["uid"], "10087");
    EXPECT_EQ(post("getuserinfo", {{"uid", "10087"}})["data"]["reset_secret_question"], "1");

    // The reply folder's account and users.
    EXPECT_EQ(post("login", {{"account", "13800138000"}, {"password", kSeedDigest}})["data"]["uid"], "10086");
    EXPECT_EQ(post("login", {{"account", "13800138000"}, {"password", kNewDigest}})["errorCode"], 1);
    EXPECT_EQ(post("getuserinfo", {{"uid", "10086"}})["data"]["uname"], "市民小王");
    EXPECT_EQ(post("getuserinfo", {{"uid", "55555"}})["errorMsg"], "用户不存在");
}

// The forgotten-password pages: a code by text message to a known number,
// then the code and the new password twice change what signs in.
TEST_F(UserAccountsTest, a_forgotten_password_is_reset_with_the_code_sent_to_the_accounts_phone) {
    EXPECT_TRUE(shows(postForm("sendverify", "mobile=1380013"), "请输入正确的手机号"));
    EXPECT_TRUE(shows(postForm("sendverify", "mobile=13912345678"), "该手机号未注册"));
    const std::string echoed = postForm("sendverify", "mobile=%22%3E%3Cscript%3E");
    EXPECT_TRUE(shows(echoed, "value=\"&quot;&gt;&lt;script&gt;\"")) << "what was sent is escaped in the page";
    EXPECT_FALSE(shows(echoed, "<script>"));
    EXPECT_TRUE(messages->sent().empty());

    const std::string asked = postForm("sendverify", "mobile=13800138000");
    EXPECT_TRUE(shows(asked, "验证码已发送至 138****8000"));
    EXPECT_TRUE(shows(asked, "action=\"/ucenter/user/findpwd\""));
    const auto code = messages->lastCodeTo("13800138000");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size(), 6u);
    EXPECT_TRUE(shows(postForm("sendverify", "mobile=13800138000"), "请 1 分钟后再获取"));
    EXPECT_EQ(messages->sent().size(), 1u) << "no second code within the minute";
    EXPECT_TRUE(shows(messages->sent().back().text, *code));
    EXPECT_FALSE(shows(asked, *code)) << "the code reaches the phone only";

    const std::string wrong = *code == "111111" ? "222222" : "111111";
    const auto reset = [&](const std::string& verifycode, const std::string& password, const std::string& again) {
        return postForm("findpwd", "mobile=13800138000&verifycode=" + verifycode + "&newpwd=" + password +
                                       "&newpwd2=" + again);
    };
    EXPECT_TRUE(shows(reset(wrong, "secret99", "secret99"), "验证码错误"));
    EXPECT_TRUE(shows(reset(*code, "short", "short"), "密码长度应为 6-20 位"));
    EXPECT_TRUE(shows(reset(*code, "secret99", "secret98"), "两次输入的密码不一致"));
    EXPECT_EQ(post("login", {{"account", "13800138000"}, {"password", kSeedDigest}})["data"]["sessionid"], "9f2c1d7e")
        << "nothing changed yet; the account answers as its reply file does";

    EXPECT_TRUE(shows(reset(*code, "secret99", "secret99"), "密码重置成功"));
    EXPECT_EQ(post("login", {{"account", "13800138000"}, {"password", kSeedDigest}})["errorMsg"], "帐号或密码错误");
    const auto signedIn = post("login", {{"account", "13800138000"}, {"password", kNewDigest}});
    EXPECT_EQ(signedIn["data"]["uid"], "10086");
    EXPECT_EQ(signedIn["data"]["uname"], "市民小王");
    EXPECT_TRUE(shows(reset(*code, "another1", "another1"), "请先获取验证码")) << "a code is spent once";
}

TEST_F(UserAccountsTest, five_wrong_codes_void_the_code_so_it_cannot_be_guessed) {
    postForm("sendverify", "mobile=13500135000");
    const auto code = messages->lastCodeTo("13500135000");
    ASSERT_TRUE(code);
    const std::string wrong = *code == "000001" ? "000002" : "000001";
    const std::string tail = "&newpwd=secret99&newpwd2=secret99";
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(shows(postForm("findpwd", "mobile=13500135000&verifycode=" + wrong + tail), "验证码错误"));
    }
    EXPECT_TRUE(shows(postForm("findpwd", "mobile=13500135000&verifycode=" + wrong + tail), "错误次数过多"));
    EXPECT_TRUE(shows(postForm("findpwd", "mobile=13500135000&verifycode=" + *code + tail), "请先获取验证码"));
    EXPECT_EQ(post("login", {{"account", "13500135000"}, {"password", kSeedDigest}})["errorCode"], 0);

    // A new code works, and replaces the old one.
    postForm("sendverify", "mobile=13500135000");
    const auto fresh = messages->lastCodeTo("13500135000");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(shows(postForm("findpwd", "mobile=13500135000&verifycode=" + *fresh + tail), "密码重置成功"));
    EXPECT_EQ(post("login", {{"account", "13500135000"}, {"password", kNewDigest}})["errorCode"], 0);
}

}  // namespace
