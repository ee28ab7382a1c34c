#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend {

class Server;

// The accounts' text-message gateway stand-in: what would reach a person's
// phone (a verification code) is kept here, newest last, and handed to the
// sink given at install (the program prints it on its console, where a
// person running it reads it as they would on their phone). Thread-safe.
class TextMessages {
public:
    struct Message {
        std::string mobile;
        std::string text;
        std::string code;  // the verification code the text carries
    };
    explicit TextMessages(std::function<void(const Message&)> sink = {}) : sink_(std::move(sink)) {}
    void send(Message message);
    std::vector<Message> sent() const;
    // The code of the newest message to that number.
    std::optional<std::string> lastCodeTo(const std::string& mobile) const;

private:
    // Messages kept for tests and the console; older ones are dropped.
    static constexpr std::size_t kKept = 256;
    std::function<void(const Message&)> sink_;
    mutable std::mutex mutex_;
    std::vector<Message> sent_;
};

// The user-centre accounts, kept in the server's state store, so no reply
// file can play them: registration, then sign-in and the user's
// information for the new account. Routes on host.old, JSON bodies, as the
// service speaks. A request the application signs is checked against its
// "sign" first (register's over mobile, pwd1 and pwd2 when it sends pwd1;
// the user's operations' over uid; bindmobile's over uid, mobile and
// verifycode); a wrong one gets errorCode 1002 "签名错误" and changes
// nothing. One that carries "sessionid" must carry one of its uid's.
//   POST /ucenter/user/getverifycode  mobile → a random six-digit code to
//        any well-formed number no account has (TextMessages); one a
//        minute and three an hour per number, else errorCode 1 and why
//   POST /ucenter/user/checkVerifyCode  mobile, verifycode → the code sent
//        (spent when right; five wrong tries void it); a number sent none
//        goes on to the reply files
//   POST /ucenter/user/register     mobile, pwd1 (or password), nick (or uname),
//        birthday ("1990-5-3") and sex ("1" or "2"), kept as the personal
//        data "byear", "bmonth", "bday" and "gender" below
//        a number not yet known gets the next uid from 10100 →
//        "data":{"uid","uname","sessionid"}; a known one errorCode 1
//        "该手机号已注册"; no mobile or no password, or a "pwd2" that is not
//        "pwd1", errorCode 1
//   POST /ucenter/user/login        account, password (the MD5 hex digest)
//        a registered number or a seed account below with its digest →
//        "data":{"uid","uname","avatar","sessionid"} with a new random
//        session; a wrong digest errorCode 1 "帐号或密码错误"
//   POST /ucenter/user/getuserinfo  uid → the account's "uid", "uname",
//        "avatar", "mobile", "email", "reset_secret_question" "0" and the
//        personal data stored by the two updates below
//   POST /ucenter/user/getmobilestatus  uid → a registered number is bound
//        and verified ("isbind" 1, "isverify" 1, "mobile"); the e-mail
//        account has none bound ("isbind" 0, "isverify" 0)
//   POST /ucenter/user/updateuname  uid, uname → kept
//   POST /ucenter/user/updateuserinfo  uid, realname, gender, byear, bmonth,
//        bday, idcard, vocationid → the members sent are kept
//   POST /ucenter/user/bindmobile  uid, mobile, verifycode → the number is
//        bound with the code getverifycode sent to it (any other code is
//        refused with errorCode 2; a number of another account, or an
//        account with a number already, with errorCode 1)
// The forgotten-password pages (HTML forms, form-encoded posts), which the
// application's web view shows from its sign-in screen's "忘记密码？":
//   GET  /ucenter/user/sendverify   the first page (a reply file): a form
//        asking for the account's mobile number
//   POST /ucenter/user/sendverify   mobile → for a known number a fresh
//        random six-digit code goes out as a text message (TextMessages)
//        and the second page asks for it and the new password twice; an
//        ill-formed or unknown number shows the first page again with why
//   POST /ucenter/user/findpwd      mobile, verifycode, newpwd, newpwd2 →
//        the right code (within 10 minutes of its sending, once) and a
//        password of 6 to 20 characters typed the same twice change the
//        account's password (its MD5 digest signs in from then on) and the
//        result page says so; otherwise the second page again with why.
//        Five wrong codes void the code (a new one must be asked for), and
//        a number gets no new code within a minute of the last one sent
//        (voided or not) nor more than three an hour, so a code cannot be
//        guessed by trying.
// Seed accounts kept in code (their account names cannot be file variants):
//   "citizen@quvimarsk.test", password "qv123456": uid 10090, an e-mail
//   account with no mobile number bound;
//   "13500135000", password "qv123456": signs in as 10087, whose reply
//   files ask for its security questions to be set again.
//   "13800138000", password "qv123456": signs in as 10086 (市民小王) as the
//   reply files have it, so its password can be reset too; its information
//   stays with the reply files.
// Every other request on these paths (any uid or account not listed here)
// goes on to the reply folder, which knows "13800138000" and the users
// 10086 to 10088 and 20001 to 20003.
class UserAccounts {
public:
    // Registers a fresh store's routes on the server. Its text messages
    // go to `textMessageSink` as well as the outbox returned. The codes
    // come from OpenSSL's random source unless `makeCode` is given (a test
    // that draws a page showing one).
    static std::shared_ptr<const TextMessages> install(
        Server& server, std::function<void(const TextMessages::Message&)> textMessageSink = {},
        std::function<std::string()> makeCode = {});
};

}  // namespace backend
