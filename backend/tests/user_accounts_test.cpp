/*
 * Drives the user centre the way the application does: signed JSON operations for accounts, HTML
 * forms for a forgotten password, and text messages read from an outbox instead of a phone. Time
 * comes from a clock that the test moves, so limits on codes are checked without waiting. Most
 * tests talk to a running server over HTTP; the guessing test and the second half of the restart
 * test hand requests straight to a server that was not started. A code has to be asked for before
 * it can be read from the outbox, and it is spent by its first right use.
 */
#include "backend/UserAccounts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <vector>
#include <filesystem>
#include <set>
#include <string>

#include "backend/RequestSign.h"
#include "backend/Server.h"
#include "backend/StateStore.h"
#include "backend/tests/TestClient.h"

namespace {

// The MD5 hex digests of "qv123456" and "secret99".
constexpr const char* kSeedDigest = "a901552378632ad90c02922d20197c1b";
// The JSON operations carry the digest, while the findpwd form carries the plain password. A reset
// to "secret99" is therefore checked by signing in with this digest.
constexpr const char* kNewDigest = "a7e938134bb0fb0d90a7c7f81dc32ddf";

// The members each operation signs, joined in this order, as the
// application's user-centre client signs them.
const std::map<std::string, std::vector<std::string>> kSignedMembers = {
    {"register", {"mobile", "pwd1", "pwd2"}},
    {"getuserinfo", {"uid"}},
    {"getmobilestatus", {"uid"}},
    {"updateuname", {"uid"}},
    {"updateuserinfo", {"uid"}},
    {"bindmobile", {"uid", "mobile", "verifycode"}},
    {"getverifycode", {"mobile"}},
    {"checkVerifyCode", {"verifycode", "mobile"}},
};

// The body with the sign the application would add.
nlohmann::json signedBody(const std::string& operation, nlohmann::json body) {
    // Operations that are not in the table, such as login, go out unsigned. A body that already
    // has a sign keeps it.
    const auto members = kSignedMembers.find(operation);
    if (members == kSignedMembers.end() || body.contains("sign")) return body;
    // The application's other registration ("password") sends none.
    if (operation == "register" && !body.contains("pwd1")) return body;
    std::string joined;
    // The values are joined without names or separators, and a member that the body lacks is
    // skipped. A bindmobile for uid 10090, mobile 13922223333 and code 1234 signs
    // "10090139222233331234".
    for (const auto& key : members->second) {
        // A string goes in as it is, since dump() would put quotes around it. Other values go in
        // as their JSON text, so the number 5 gives "5".
        if (body.contains(key)) joined += body[key].is_string() ? body[key].get<std::string>() : body[key].dump();
    }
    body["sign"] = backend::requestSign(joined);
    return body;
}

// The time the server goes by, moved by the test.
struct TestClock {
    // A fixed start, 480000 hours or 20000 days after the epoch, makes each run the same. The time
    // stands still until a test moves it.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(480000));
    void advance(std::chrono::seconds seconds) { now += seconds; }
};

// The server keeps a reference to the clock, so the clock has to outlive the server. Without a
// state argument the option stays null and no folder is involved.
backend::ServerOptions optionsWith(TestClock& clock, std::shared_ptr<backend::StateStore> state = {}) {
    backend::ServerOptions options;
    options.clock = [&clock] { return clock.now; };
    options.state = std::move(state);
    return options;
}

class UserAccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing gives back the outbox of text messages, through which the tests read the
        // codes. It happens before the server takes its first request.
        messages = backend::UserAccounts::install(server);
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    // Posts the JSON body, signed as the application signs it, to the user
    // centre and reads its envelope.
    nlohmann::json post(const std::string& operation, const nlohmann::json& body) {
        return postAsIs(operation, signedBody(operation, body));
    }
    // Sends the body untouched, for the tests that need a missing or wrong sign. The other JSON
    // requests go through post, which signs first.
    nlohmann::json postAsIs(const std::string& operation, const nlohmann::json& body) {
        testclient::CurlRequest request;
        request.url = "http://old.quvimarsk.test/ucenter/user/" + operation;
        request.method = "POST";
        request.body = body.dump();
        request.headers = {"Content-Type: application/json"};
        // With exceptions turned off, a reply that is not JSON gives a discarded value instead of
        // throwing at this point.
        return nlohmann::json::parse(testclient::fetch(server.port(), request).body, nullptr, false);
    }

    // A new number's registration as the screens make it: the code asked
    // for, read from the phone, checked, then the form.
    nlohmann::json registerNumber(const std::string& mobile, nlohmann::json form = {}) {
        EXPECT_EQ(post("getverifycode", {{"mobile", mobile}})["errorCode"], 0);
        // The code is looked up by number, so codes sent to other numbers in the same test do not
        // get in the way.
        const auto code = messages->lastCodeTo(mobile);
        EXPECT_TRUE(code) << "no code reached " << mobile;
        // If no code arrived, an empty one is sent and the check fails with a message, where
        // reading the empty optional would be undefined.
        EXPECT_EQ(post("checkVerifyCode", {{"mobile", mobile}, {"verifycode", code.value_or("")}})["errorCode"], 0);
        // A form left at its default is a null value, which turns into an object at this first
        // assignment.
        form["mobile"] = mobile;
        // A caller that names no password gets kNewDigest in both fields; one that gives pwd1 has
        // to give pwd2 as well if the two are to be compared.
        if (!form.contains("pwd1")) form["pwd1"] = form["pwd2"] = kNewDigest;
        return post("register", form);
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

    // Declared before the server, which refers to it. Members are destroyed in reverse order, so
    // the clock is still there while the server shuts down.
    TestClock clock;
    backend::Server server{optionsWith(clock)};
    std::shared_ptr<const backend::TextMessages> messages;
};

TEST_F(UserAccountsTest, a_number_registered_in_the_run_signs_in_and_has_its_information_and_changes) {
    const auto registered = post("register", {{"mobile", "13911112222"}, {"pwd1", kNewDigest}, {"pwd2", kNewDigest},
                                              {"nick", "新用户"}});
    // Stops here on a refusal, because the next line reads the uid out of a reply that would have
    // none.
    ASSERT_EQ(registered["errorCode"], 0) << registered.dump();
    const std::string uid = registered["data"]["uid"];
    // The first account registered on a server without saved state gets 10100.
    EXPECT_EQ(uid, "10100");

    // The second attempt has no pwd2, and its sign then covers the mobile and pwd1 alone. It is
    // refused because of the number.
    EXPECT_EQ(post("register", {{"mobile", "13911112222"}, {"pwd1", kNewDigest}})["errorMsg"], "该手机号已注册");
    EXPECT_EQ(post("login", {{"account", "13911112222"}, {"password", kSeedDigest}})["errorMsg"], "帐号或密码错误");
    const auto signedIn = post("login", {{"account", "13911112222"}, {"password", kNewDigest}});
    ASSERT_EQ(signedIn["errorCode"], 0);
    EXPECT_EQ(signedIn["data"]["uid"], uid);

    const auto status = post("getmobilestatus", {{"uid", uid}});
    // An account registered with a number counts as bound to it from the start, with no bindmobile
    // in between.
    EXPECT_EQ(status["data"]["isbind"], 1);
    EXPECT_EQ(status["data"]["mobile"], "13911112222");

    ASSERT_EQ(post("updateuname", {{"uid", uid}, {"uname", "改过的名字"}})["errorCode"], 0);
    // The two updates touch different members, and the information read afterwards has to show
    // both.
    ASSERT_EQ(post("updateuserinfo", {{"uid", uid}, {"realname", "周明"}, {"vocationid", "3"}})["errorCode"], 0);
    const auto information = post("getuserinfo", {{"uid", uid}});
    ASSERT_EQ(information["errorCode"], 0);
    EXPECT_EQ(information["data"]["uname"], "改过的名字");
    EXPECT_EQ(information["data"]["realname"], "周明");
    // Sent as vocationid but read back as vocation_id: the two operations spell this member
    // differently.
    EXPECT_EQ(information["data"]["vocation_id"], "3");
    EXPECT_EQ(information["data"]["reset_secret_question"], "0");

    // The next registration gets the next uid; the reply folder's account
    // cannot be registered again.
    EXPECT_EQ(post("register", {{"mobile", "13933334444"}, {"password", kNewDigest}})["data"]["uid"], "10101");
    EXPECT_EQ(post("register", {{"mobile", "13800138000"}, {"password", kNewDigest}})["errorCode"], 1);
    EXPECT_EQ(post("register", {{"mobile", "13955556666"}})["errorCode"], 1);
    // Two digests that differ are refused even though each is well formed.
    EXPECT_EQ(post("register", {{"mobile", "13955556666"}, {"pwd1", kNewDigest}, {"pwd2", kSeedDigest}})["errorCode"],
              1);
    // Shows that neither refused form left an account. An unknown number gets the same message as
    // a wrong password, so the reply does not tell which it was.
    EXPECT_EQ(post("login", {{"account", "13955556666"}, {"password", kNewDigest}})["errorMsg"], "帐号或密码错误");
}

TEST_F(UserAccountsTest, the_birthday_and_sex_sent_with_a_registration_are_in_the_new_accounts_information) {
    // One registration and what the account's information must hold afterwards.
    struct Case {
        const char* mobile;
        const char* birthday;
        const char* sex;
        nlohmann::json expected;  // the personal members of the information
    };
    // The parts are kept as they were typed: "1990-5-3" gives month "5", while "2000-02-29" gives
    // "02" with its zero.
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
            // Presence is compared both ways. For the two refused dates the expected object is
            // empty, so a member that turns up there fails too.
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
    // An email address works as the account name; the uid shows which seed account it leads to.
    EXPECT_EQ(email["data"]["uid"], "10090");
    EXPECT_EQ(post("getuserinfo", {{"uid", "10090"}})["data"]["email"], "citizen@quvimarsk.test");
    EXPECT_EQ(post("getmobilestatus", {{"uid", "10090"}})["data"]["isbind"], 0);
    // Error 2 is the answer to a wrong code, here one given for a number that was sent none.
    EXPECT_EQ(post("bindmobile", {{"uid", "10090"}, {"mobile", "13922223333"}, {"verifycode", "000000"}})["errorCode"],
              2);
    // Error 1 and not 2, although no code was sent here either: that number belongs to account
    // 10087, and a taken number is judged before the code.
    EXPECT_EQ(post("bindmobile", {{"uid", "10090"}, {"mobile", "13500135000"}, {"verifycode", "1234"}})["errorCode"], 1);
    ASSERT_EQ(post("getverifycode", {{"mobile", "13922223333"}})["errorCode"], 0);
    const auto code = messages->lastCodeTo("13922223333");
    ASSERT_TRUE(code);
    ASSERT_EQ(post("bindmobile", {{"uid", "10090"}, {"mobile", "13922223333"}, {"verifycode", *code}})["errorCode"], 0);
    // The same operation said unbound a few lines up, so the bind is visible at once and without a
    // new sign-in.
    EXPECT_EQ(post("getmobilestatus", {{"uid", "10090"}})["data"]["mobile"], "13922223333");

    const auto questions = post("login", {{"account", "13500135000"}, {"password", kSeedDigest}});
    ASSERT_EQ(questions["errorCode"], 0);
    EXPECT_EQ(questions["data"]["uid"], "10087");
    EXPECT_EQ(post("getuserinfo", {{"uid", "10087"}})["data"]["reset_secret_question"], "1");

    // The reply folder's account and users.
    EXPECT_EQ(post("login", {{"account", "13800138000"}, {"password", kSeedDigest}})["data"]["uid"], "10086");
    // The account from the reply folder has its password checked as well; it is not let in with
    // just any digest.
    EXPECT_EQ(post("login", {{"account", "13800138000"}, {"password", kNewDigest}})["errorCode"], 1);
    EXPECT_EQ(post("getuserinfo", {{"uid", "10086"}})["data"]["uname"], "市民小王");
    // A uid that belongs to no account is answered with an error and not with empty information.
    EXPECT_EQ(post("getuserinfo", {{"uid", "55555"}})["errorMsg"], "用户不存在");
}

// The forgotten-password pages: a code by text message to a known number,
// then the code and the new password twice change what signs in.
TEST_F(UserAccountsTest, a_forgotten_password_is_reset_with_the_code_sent_to_the_accounts_phone) {
    // Seven digits are no mobile number. The next line sends a well-formed number without an
    // account, which gets a different message.
    EXPECT_TRUE(shows(postForm("sendverify", "mobile=1380013"), "请输入正确的手机号"));
    EXPECT_TRUE(shows(postForm("sendverify", "mobile=13912345678"), "该手机号未注册"));
    // Decodes to "><script>, which would close the attribute and open an element if the page
    // repeated it unescaped.
    const std::string echoed = postForm("sendverify", "mobile=%22%3E%3Cscript%3E");
    EXPECT_TRUE(shows(echoed, "value=\"&quot;&gt;&lt;script&gt;\"")) << "what was sent is escaped in the page";
    EXPECT_FALSE(shows(echoed, "<script>"));
    // None of the three refused requests may have cost a text message.
    EXPECT_TRUE(messages->sent().empty());

    const std::string asked = postForm("sendverify", "mobile=13800138000");
    // The page shows the first three and last four digits and hides the four between, so
    // 13800138000 becomes 138****8000.
    EXPECT_TRUE(shows(asked, "验证码已发送至 138****8000"));
    EXPECT_TRUE(shows(asked, "action=\"/ucenter/user/findpwd\""));
    const auto code = messages->lastCodeTo("13800138000");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size(), 6u);
    // The clock has not moved since the first request, so this one falls within the same minute.
    EXPECT_TRUE(shows(postForm("sendverify", "mobile=13800138000"), "请 1 分钟后再获取"));
    EXPECT_EQ(messages->sent().size(), 1u) << "no second code within the minute";
    EXPECT_TRUE(shows(messages->sent().back().text, *code));
    EXPECT_FALSE(shows(asked, *code)) << "the code reaches the phone only";

    // Picked to differ from the real code whatever that is, so the check of a wrong code cannot
    // pass by luck.
    const std::string wrong = *code == "111111" ? "222222" : "111111";
    // Fills in the findpwd form for this one number; the passwords go in as plain text.
    const auto reset = [&](const std::string& verifycode, const std::string& password, const std::string& again) {
        return postForm("findpwd", "mobile=13800138000&verifycode=" + verifycode + "&newpwd=" + password +
                                       "&newpwd2=" + again);
    };
    EXPECT_TRUE(shows(reset(wrong, "secret99", "secret99"), "验证码错误"));
    // This attempt and the next have the right code but an unusable password. They must not spend
    // the code, since the same one still has to work below.
    EXPECT_TRUE(shows(reset(*code, "short", "short"), "密码长度应为 6-20 位"));
    EXPECT_TRUE(shows(reset(*code, "secret99", "secret98"), "两次输入的密码不一致"));
    EXPECT_EQ(post("login", {{"account", "13800138000"}, {"password", kSeedDigest}})["data"]["uid"], "10086")
        << "nothing changed yet";

    EXPECT_TRUE(shows(reset(*code, "secret99", "secret99"), "密码重置成功"));
    // The old digest has to stop working at the same moment as the new one starts.
    EXPECT_EQ(post("login", {{"account", "13800138000"}, {"password", kSeedDigest}})["errorMsg"], "帐号或密码错误");
    const auto signedIn = post("login", {{"account", "13800138000"}, {"password", kNewDigest}});
    EXPECT_EQ(signedIn["data"]["uid"], "10086");
    // The reset changes the password and leaves the rest of the account as it was.
    EXPECT_EQ(signedIn["data"]["uname"], "市民小王");
    EXPECT_TRUE(shows(reset(*code, "another1", "another1"), "请先获取验证码")) << "a code is spent once";
}

TEST_F(UserAccountsTest, five_wrong_codes_void_the_code_so_it_cannot_be_guessed) {
    postForm("sendverify", "mobile=13500135000");
    const auto code = messages->lastCodeTo("13500135000");
    ASSERT_TRUE(code);
    const std::string wrong = *code == "000001" ? "000002" : "000001";
    const std::string tail = "&newpwd=secret99&newpwd2=secret99";
    // Four wrong guesses are told just that the code is wrong; the fifth gets another message and
    // voids the code.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(shows(postForm("findpwd", "mobile=13500135000&verifycode=" + wrong + tail), "验证码错误"));
    }
    EXPECT_TRUE(shows(postForm("findpwd", "mobile=13500135000&verifycode=" + wrong + tail), "错误次数过多"));
    // The right code comes too late: after the fifth miss the server answers as if none had been
    // asked for.
    EXPECT_TRUE(shows(postForm("findpwd", "mobile=13500135000&verifycode=" + *code + tail), "请先获取验证码"));
    EXPECT_EQ(post("login", {{"account", "13500135000"}, {"password", kSeedDigest}})["errorCode"], 0);
    // The wait counts from the sending of a code and not from whether one still stands.
    EXPECT_TRUE(shows(postForm("sendverify", "mobile=13500135000"), "请 1 分钟后再获取"))
        << "voiding a code does not bring the next one sooner";

    // A new code, a minute later, works and replaces the old one.
    clock.advance(std::chrono::seconds(60));
    postForm("sendverify", "mobile=13500135000");
    // The outbox holds both codes by now, and the latest one to the number is the one that counts.
    const auto fresh = messages->lastCodeTo("13500135000");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(shows(postForm("findpwd", "mobile=13500135000&verifycode=" + *fresh + tail), "密码重置成功"));
    // Account 10087 signs in with the new password, so the reset reached the account and not just
    // the page.
    EXPECT_EQ(post("login", {{"account", "13500135000"}, {"password", kNewDigest}})["errorCode"], 0);
}

// Any well-formed number gets its code on its phone, and registers with it.
TEST_F(UserAccountsTest, registration_with_any_new_number_receives_its_code) {
    for (const char* mobile : {"13712345678", "18600001111", "15099998888"}) {
        SCOPED_TRACE(mobile);
        // The full path of the screens: ask for a code, check it, then register.
        const auto registered = registerNumber(mobile, {{"nick", "新用户"}});
        ASSERT_EQ(registered["errorCode"], 0) << registered.dump();
        // Signing in with the number has to lead to the very account the registration made, so the
        // uids of the two replies are compared.
        EXPECT_EQ(post("login", {{"account", mobile}, {"password", kNewDigest}})["data"]["uid"],
                  registered["data"]["uid"]);
    }
    // The outbox still shows the code after its use, which lets the test try it a second time.
    const auto code = messages->lastCodeTo("15099998888");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size(), 6u);
    EXPECT_EQ(post("checkVerifyCode", {{"mobile", "15099998888"}, {"verifycode", *code}})["errorCode"], 1)
        << "a code is spent by its first right use";
    // A number that has an account gets no registration code; the forgotten-password page is the
    // way to a code for it.
    EXPECT_EQ(post("getverifycode", {{"mobile", "13800138000"}})["errorMsg"], "该手机号已注册");
    EXPECT_EQ(post("getverifycode", {{"mobile", "1380013"}})["errorCode"], 1);
}

// A request whose sign is not the sign of what it carries is refused with
// the services' sign error, and changes nothing.
TEST_F(UserAccountsTest, a_request_with_a_wrong_sign_is_refused_and_changes_nothing) {
    // A real account comes first, so that a forged change would have something to alter. It
    // accounts for the one message counted at the end.
    const auto registered = registerNumber("13911112222", {{"nick", "新用户"}});
    ASSERT_EQ(registered["errorCode"], 0);
    const std::string uid = registered["data"]["uid"];
    struct Case {
        const char* operation;
        nlohmann::json body;
    };
    // A genuine sign, but of other content: none of the cases below joins to "10086".
    const std::string otherSign = backend::requestSign("10086");
    // Each operation of the sign table occurs here once. With three bad signs apiece that makes 24
    // requests.
    const Case cases[] = {
        {"getuserinfo", {{"uid", uid}}},
        {"getmobilestatus", {{"uid", uid}}},
        {"updateuname", {{"uid", uid}, {"uname", "冒名"}}},
        {"updateuserinfo", {{"uid", uid}, {"realname", "冒名"}}},
        {"bindmobile", {{"uid", uid}, {"mobile", "13922223333"}, {"verifycode", "123456"}}},
        {"getverifycode", {{"mobile", "13922223333"}}},
        {"checkVerifyCode", {{"mobile", "13922223333"}, {"verifycode", "123456"}}},
        {"register", {{"mobile", "13944445555"}, {"pwd1", kNewDigest}, {"pwd2", kNewDigest}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // The empty string stands for a body without any sign, the second is a well-formed sign of
        // something else, and "x" has not even the form of one.
        for (const std::string& sign : {std::string(), otherSign, std::string("x")}) {
            auto body = c.body;
            if (!sign.empty()) body["sign"] = sign;
            const auto reply = postAsIs(c.operation, body);
            EXPECT_EQ(reply["errorCode"], 1002) << reply.dump();
            EXPECT_EQ(reply["errorMsg"], "签名错误");
        }
    }
    EXPECT_TRUE(messages->sent().size() == 1u) << "no code went out for an unsigned request";
    // Reads the account back to see that neither the name nor the real name was changed by the
    // forged updates.
    const auto information = post("getuserinfo", {{"uid", uid}});
    EXPECT_EQ(information["data"]["uname"], "新用户");
    EXPECT_FALSE(information["data"].contains("realname"));
    EXPECT_EQ(post("login", {{"account", "13944445555"}, {"password", kNewDigest}})["errorCode"], 1)
        << "the number was not registered";
}

// Binding takes the code sent to that number, never a made-up one; and a
// number once bound is not replaced by a bind.
TEST_F(UserAccountsTest, bindmobile_with_a_code_never_sent_is_refused) {
    // No code has been sent to this number yet, so each of these has to fail, the empty one
    // included.
    for (const char* code : {"123456", "000000", "246810", ""}) {
        SCOPED_TRACE(code);
        const auto reply = post("bindmobile", {{"uid", "10090"}, {"mobile", "13922223333"}, {"verifycode", code}});
        EXPECT_EQ(reply["errorCode"], 2) << reply.dump();
    }
    EXPECT_EQ(post("getmobilestatus", {{"uid", "10090"}})["data"]["isbind"], 0);

    // A code sent to another number does not bind this one.
    ASSERT_EQ(post("getverifycode", {{"mobile", "13966667777"}})["errorCode"], 0);
    // A true code, tied to the number it was sent to. The failed bind with the wrong number must
    // not spend it, because the next bind uses it.
    const auto code = messages->lastCodeTo("13966667777");
    ASSERT_TRUE(code);
    EXPECT_EQ(post("bindmobile", {{"uid", "10090"}, {"mobile", "13922223333"}, {"verifycode", *code}})["errorCode"], 2);
    ASSERT_EQ(post("bindmobile", {{"uid", "10090"}, {"mobile", "13966667777"}, {"verifycode", *code}})["errorCode"], 0);

    // Another account cannot take the number over, nor replace this one's.
    const auto registered = registerNumber("13911112222");
    ASSERT_EQ(registered["errorCode"], 0);
    clock.advance(std::chrono::seconds(60));
    ASSERT_EQ(post("getverifycode", {{"mobile", "13988889999"}})["errorCode"], 0);
    const auto second = messages->lastCodeTo("13988889999");
    ASSERT_TRUE(second);
    // The code is right for the number, yet the answer is error 1 and not 2: this account already
    // has a number from its registration.
    EXPECT_EQ(post("bindmobile", {{"uid", registered["data"]["uid"]}, {"mobile", "13988889999"},
                                  {"verifycode", *second}})["errorCode"],
              1);
    // The refused bind has to leave the earlier number in place.
    EXPECT_EQ(post("getmobilestatus", {{"uid", registered["data"]["uid"]}})["data"]["mobile"], "13911112222");
}

// Asking again right after five wrong guesses voided a code brings no new
// one: three rounds send one code.
TEST_F(UserAccountsTest, three_rounds_of_a_code_request_and_five_wrong_guesses_send_at_most_one_code) {
    const std::string tail = "&newpwd=secret99&newpwd2=secret99";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Two ways to a code, each with its own number: the page for a reset and the JSON
        // operation for a registration.
        postForm("sendverify", "mobile=13500135000");
        post("getverifycode", {{"mobile", "13977778888"}});
        // In the second and third round no new code arrives, and this still gives the one from the
        // first round.
        const auto reset = messages->lastCodeTo("13500135000");
        const auto sms = messages->lastCodeTo("13977778888");
        ASSERT_TRUE(reset && sms);
        for (int guess = 0; guess < 5; ++guess) {
            // Five wrong guesses void a code. With the clock standing still, the request of the
            // next round falls inside the same minute and is turned down.
            const std::string wrong = *reset == "000001" ? "000002" : "000001";
            postForm("findpwd", "mobile=13500135000&verifycode=" + wrong + tail);
            // The JSON check has its own count of wrong tries for its own number, used up in the
            // same way as that of the page.
            post("checkVerifyCode", {{"mobile", "13977778888"}, {"verifycode", *sms == "000001" ? "000002" : "000001"}});
        }
    }
    // Counted per number, so a surplus message to one cannot hide behind the other.
    std::map<std::string, int> sent;
    for (const auto& message : messages->sent()) ++sent[message.mobile];
    EXPECT_EQ(sent["13500135000"], 1);
    EXPECT_EQ(sent["13977778888"], 1);
    // With no code guessed, the password has to be the old one.
    EXPECT_EQ(post("login", {{"account", "13500135000"}, {"password", kSeedDigest}})["errorCode"], 0);
}

// A guesser at full speed for a minute against one number: a guess every
// quarter millisecond (the speed one connection reaches) while a code
// stands, a new code asked for as soon as one is voided, and waiting only
// when the server refuses to send one. The attempts are answered directly
// (no sockets) on the server's clock, so the minute takes no wall time.
TEST_F(UserAccountsTest, a_minute_of_guessing_at_full_speed_never_resets_the_password) {
    TestClock guessClock;
    // A second server with its own clock, apart from the one of the fixture. It is not started,
    // because answerDirectly needs no listener.
    backend::Server target(optionsWith(guessClock));
    // Every code is the same, low number, so a guesser counting up from 0
    // would reach it within some thirty codes' worth of tries.
    const auto outbox = backend::UserAccounts::install(target, {}, [] { return std::string("000137"); });
    // Builds a request as the listener would have recorded it and returns the page. The Host
    // header is needed to reach the routes of the user centre.
    const auto answer = [&](const std::string& path, const std::string& form) {
        backend::RecordedRequest made;
        made.method = "POST";
        made.target = path;
        made.headers = {{"Host", "old.quvimarsk.test"}, {"Content-Type", "application/x-www-form-urlencoded"}};
        made.body = form;
        return target.answerDirectly(made).body;
    };
    // Measured on the moved clock. Each turn of the loop adds time to it, so the loop is sure to
    // end.
    const auto end = guessClock.now + std::chrono::minutes(1);
    // attempts counts all requests, judged the guesses the server compared with a code, and guess
    // is the next number to try.
    int attempts = 0, judged = 0, guess = 0;
    bool haveCode = false, reset = false;
    while (guessClock.now < end && !reset) {
        ++attempts;
        if (!haveCode) {
            const std::string page = answer("/ucenter/user/sendverify", "mobile=13500135000");
            // Either phrase tells the guesser to wait; a page without them means that a code was
            // sent.
            haveCode = !shows(page, "后再获取") && !shows(page, "后再试");
            // A code that was sent costs a quarter millisecond, a refusal a full second of waiting
            // before the next request.
            guessClock.now += haveCode ? std::chrono::microseconds(250) : std::chrono::microseconds(1000000);
            continue;
        }
        char code[8];
        // Six digits with leading zeros, as the codes have them: 0 becomes "000000" and 137
        // becomes "000137", which fills seven of the eight bytes with its end mark.
        std::snprintf(code, sizeof code, "%06d", guess);
        const std::string page = answer("/ucenter/user/findpwd", "mobile=13500135000&verifycode=" + std::string(code) +
                                                                     "&newpwd=owned123&newpwd2=owned123");
        guessClock.now += std::chrono::microseconds(250);
        reset = shows(page, "密码重置成功");
        // Both phrases mean that no code stands any more, so the next turn asks for a new one.
        if (shows(page, "请先获取验证码") || shows(page, "请重新获取")) haveCode = false;
        // The count moves on when a guess was judged. A guess that met no standing code is tried
        // again later.
        if (shows(page, "验证码错误") || reset) {
            ++judged;
            ++guess;
        }
    }
    EXPECT_FALSE(reset) << "the password was reset after " << attempts << " attempts";
    EXPECT_LE(outbox->sent().size(), 2u) << "one code a minute at most";
    // Two codes with five tries each allow ten guesses, which reach from 000000 to 000009, far
    // short of 000137.
    EXPECT_LE(judged, 10) << "five tries a code";
    backend::RecordedRequest signIn;
    signIn.method = "POST";
    signIn.target = "/ucenter/user/login";
    signIn.headers = {{"Host", "old.quvimarsk.test"}};
    // Login is not among the signed operations, so the body can go out as it is.
    signIn.body = nlohmann::json{{"account", "13500135000"}, {"password", kSeedDigest}}.dump();
    EXPECT_EQ(nlohmann::json::parse(target.answerDirectly(signIn).body)["errorCode"], 0)
        << "the old password still signs in";
}

// Sessions are random, and a request that carries one must carry its own.
TEST_F(UserAccountsTest, sessions_are_random_and_a_request_carrying_one_must_carry_its_users) {
    // Collects the session of three sign-ins by the same user; a set drops repeats, so a size of 3
    // means that all differ.
    std::set<std::string> sessions;
    for (int i = 0; i < 3; ++i) {
        const auto signedIn = post("login", {{"account", "citizen@quvimarsk.test"}, {"password", kSeedDigest}});
        const std::string session = signedIn["data"]["sessionid"];
        EXPECT_EQ(session.size(), 32u);
        EXPECT_EQ(session.find("10090"), std::string::npos);
        sessions.insert(session);
    }
    EXPECT_EQ(sessions.size(), 3u);
    const auto registered = registerNumber("13911112222", {{"nick", "新用户"}});
    const std::string uid = registered["data"]["uid"];
    // A registration signs the user in as well and gives a session of its own.
    const std::string own = registered["data"]["sessionid"];
    EXPECT_EQ(post("updateuname", {{"uid", uid}, {"uname", "本人"}, {"sessionid", own}})["errorCode"], 0);
    // A live session of another user, one put together from the uid, and plain text. The requests
    // are signed correctly, so the session alone is the reason for the refusal.
    for (const std::string& foreign : {*sessions.begin(), std::string("s") + uid, std::string("made-up")}) {
        EXPECT_EQ(post("updateuname", {{"uid", uid}, {"uname", "冒名"}, {"sessionid", foreign}})["errorCode"], 1);
    }
    // The name set with the user's own session is still there after the three refused updates.
    EXPECT_EQ(post("getuserinfo", {{"uid", uid}})["data"]["uname"], "本人");
}

// What the accounts keep is in the state folder: a new server on the same
// folder knows the account, its password, its session and its codes' limits.
TEST(UserAccountsState, an_account_registered_is_there_after_the_server_starts_again) {
    std::string folder = (std::filesystem::temp_directory_path() / "qv-accounts-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // Declared ahead of both servers because each keeps a reference to it.
    TestClock clock;
    std::string uid;
    {
        // This server and its store end with the block, so the second server reads what was
        // written to the folder.
        backend::Server first(optionsWith(clock, backend::StateStore::open(folder)));
        const auto outbox = backend::UserAccounts::install(first);
        ASSERT_TRUE(first.start());
        // The first half goes over real connections, and the body is signed in the same way as in
        // the fixture.
        const auto fetch = [&](const std::string& operation, const nlohmann::json& body) {
            testclient::CurlRequest request{.url = "http://old.quvimarsk.test/ucenter/user/" + operation,
                                            .method = "POST",
                                            .body = signedBody(operation, body).dump()};
            return nlohmann::json::parse(testclient::fetch(first.port(), request).body, nullptr, false);
        };
        ASSERT_EQ(fetch("getverifycode", {{"mobile", "13911112222"}})["errorCode"], 0);
        const auto registered = fetch("register", {{"mobile", "13911112222"}, {"pwd1", kNewDigest}, {"pwd2", kNewDigest},
                                                   {"nick", "留下的人"}});
        ASSERT_EQ(registered["errorCode"], 0);
        // Carried out of the block so that the second server can be asked about the same account.
        uid = registered["data"]["uid"];
    }
    backend::Server second(optionsWith(clock, backend::StateStore::open(folder)));
    const auto outbox = backend::UserAccounts::install(second);
    // The second server is not started; its requests are answered directly, signed as before.
    const auto answer = [&](const std::string& operation, const nlohmann::json& body) {
        backend::RecordedRequest request;
        request.method = "POST";
        request.target = "/ucenter/user/" + operation;
        request.headers = {{"Host", "old.quvimarsk.test"}};
        request.body = signedBody(operation, body).dump();
        return nlohmann::json::parse(second.answerDirectly(request).body, nullptr, false);
    };
    EXPECT_EQ(answer("login", {{"account", "13911112222"}, {"password", kNewDigest}})["data"]["uid"], uid);
    // The nick given at registration comes back as uname, now read from the saved state.
    EXPECT_EQ(answer("getuserinfo", {{"uid", uid}})["data"]["uname"], "留下的人");
    // The series of uids is saved along with the accounts. Starting over would hand the new
    // account a uid that is already in use.
    EXPECT_EQ(answer("register", {{"mobile", "13922223333"}, {"pwd1", kNewDigest}, {"pwd2", kNewDigest}})["data"]["uid"],
              std::to_string(std::stol(uid) + 1))
        << "the numbering goes on";
    // The clock does not move between the two requests, so the first sends a code and the second
    // is refused.
    EXPECT_EQ(answer("getverifycode", {{"mobile", "13933334444"}})["errorCode"], 0);
    EXPECT_EQ(answer("getverifycode", {{"mobile", "13933334444"}})["errorCode"], 1) << "the minute holds";
    std::filesystem::remove_all(folder);
}

}  // namespace
