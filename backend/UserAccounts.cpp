/*
 * Answers the user centre's requests: registration, sign-in, personal data, binding a mobile
 * number and recovering a password by a code sent to the phone. Each route calls one handler of a
 * shared store object, which checks the request, works on the accounts, sessions and codes through
 * a state store transaction and commits before it reports a change. A code is first stored by the
 * private sendCode, then texted, and later compared by checkCode, which also counts wrong tries.
 * Users the store does not know, and seed accounts whose information lies in the reply folder, are
 * handed on to the reply files.
 */
#include "backend/UserAccounts.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Authcode.h"
#include "backend/Forms.h"
#include "backend/internal/JsonBody.h"
#include "backend/RequestSign.h"
#include "backend/Server.h"
#include "backend/StateStore.h"
#include "backend/Text.h"

namespace backend {

namespace {

constexpr std::string_view kOldRole = "host.old";
// Lies above the seed accounts' uids (10086, 10087 and 10090), so a newly registered user does not
// take over a seed's row.
constexpr long kFirstRegisteredUid = 10100;
// The MD5 hex digest of "qv123456", the seed accounts' password.
constexpr const char* kSeedPasswordDigest = "a915e6af2634192ab1e7af65c9f098b2";
// The number the reply folder's sign-in knows; it cannot be registered again.
constexpr const char* kFileAccount = "13800138000";
// The personal data the user-information update keeps, under the names the
// information reply gives them ("vocationid" comes back as "vocation_id").
constexpr std::pair<const char*, const char*> kPersonalFields[] = {
    {"realname", "realname"}, {"gender", "gender"}, {"byear", "byear"},   {"bmonth", "bmonth"},
    {"bday", "bday"},         {"idcard", "idcard"}, {"vocationid", "vocation_id"},
};

// One row of the accounts table. accountWhere fills it and store writes all of it back, so an edit
// has to load, change and store within one transaction, or it could undo another request's change.
// An empty mobile or email means the account has none.
struct Account {
    std::string uid{};
    std::string name{};
    std::string passwordDigest{};
    std::string mobile{};
    std::string email{};
    // Personal data by the information reply's member names.
    std::map<std::string, std::string> personal{};
    // A seed account whose information the reply folder holds.
    bool informationInFiles = false;
};

using AccountClock = std::function<std::chrono::system_clock::time_point()>;

// A code lives ten minutes and is spent by its first right use; five wrong
// tries void it. A number gets no new code within a minute of the last one
// sent to it (voided or not, so voiding cannot speed up guessing) and at
// most three an hour, so at most fifteen guesses an hour reach a code.
constexpr auto kCodeLifetime = std::chrono::minutes(10);
// Counted per number over both purposes: a registration code sent 30 seconds ago also holds back a
// recovery code.
constexpr auto kResendInterval = std::chrono::seconds(60);
constexpr auto kAllowanceWindow = std::chrono::hours(1);
constexpr int kCodesPerWindow = 3;
constexpr int kMaxWrongCodes = 5;
// What a code is for: the text-message code of registration and binding
// ("getverifycode"), or a forgotten password's ("sendverify").
constexpr const char* kSmsPurpose = "sms";
constexpr const char* kResetPurpose = "reset";
// The recovery page and its refusal text spell out 6 and 20 in their own words, so they have to
// change together with these limits.
constexpr std::size_t kMinPasswordLength = 6;
constexpr std::size_t kMaxPasswordLength = 20;
constexpr const char* kRecoveryPath = "/ucenter/user/sendverify";
constexpr const char* kResetPath = "/ucenter/user/findpwd";
// A nickname as the screens take it, in characters.
constexpr std::size_t kMaxNameCharacters = 20;
constexpr std::size_t kMaxPersonalCharacters = 64;

// Bytes from OpenSSL's random source.
template <typename T>
T randomValue() {
    T value{};
    // A failure throws instead of handing back the zeroed value, which would make a code or
    // session anyone could predict.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
        throw std::runtime_error("no random bytes");
    }
    return value;
}

// Six digits from OpenSSL's random source (the modulo bias of 2^32 over a
// million is far below what five tries could use).
std::string randomCode() {
    std::string code = std::to_string(randomValue<std::uint32_t>() % 1000000);
    // Pads on the left, so 42 becomes "000042" and the code has six digits whatever the number.
    return std::string(6 - code.size(), '0') + code;
}

// 128 random bits as 32 hex digits.
std::string randomSession() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string session;
    for (int i = 0; i < 2; ++i) {
        // Each round turns one 64-bit value into 16 digits, lowest four bits first; two rounds
        // make the 32.
        auto bits = randomValue<std::uint64_t>();
        for (int digit = 0; digit < 16; ++digit, bits >>= 4) session += kHex[bits & 0xF];
    }
    return session;
}

bool isMobileNumber(const std::string& text) {
    // The digits are taken as unsigned char because isdigit is undefined for negative values,
    // which the bytes of UTF-8 text can be where char is signed.
    return text.size() == 11 && text[0] == '1' &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "138****8000": a number as a page shows it back.
std::string maskedMobile(const std::string& mobile) {
    // The length test also keeps substr(7) within the text; a number of another length gives an
    // empty string.
    return mobile.size() == 11 ? mobile.substr(0, 3) + "****" + mobile.substr(7) : std::string();
}

// Times are stored and compared as whole milliseconds since 1970. A system clock time matches this
// overload exactly, so it is chosen over the template below, which turns the limits into the same
// unit: kResendInterval gives 60000.
std::int64_t millisecondsOf(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

template <typename Duration>
std::int64_t millisecondsOf(Duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// The recovery pages: one small page each, every value from the request
// escaped before it is written into the markup.
std::string recoveryPage(const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>找回密码</title>"
           "<style>body{margin:16px} .error{color:#d93025} .done{color:#188038} input{width:200px}"
           " label{display:block;margin:10px 0 4px}</style></head>\n<body><h1>找回密码</h1>\n" +
           body + "</body></html>\n";
}

std::string errorLine(const std::string& message) {
    // No message gives no markup, so the same page serves both as the first view and as the answer
    // to a mistake.
    return message.empty() ? std::string() : "<p class=\"error\">" + text::escapeHtml(message) + "</p>\n";
}

// The first recovery page. A refused number is put back into the field so that the user can
// correct it instead of typing it again.
Reply askForMobile(const std::string& message, const std::string& mobile = {}) {
    return Reply::html(recoveryPage(
        "<p>请输入注册时使用的手机号，我们将发送验证码到您的手机。</p>\n" + errorLine(message) +
        "<form id=\"sendverify\" method=\"post\" action=\"" + std::string(kRecoveryPath) + "\">"
        "<input id=\"mobile\" name=\"mobile\" type=\"tel\" maxlength=\"11\" placeholder=\"手机号\" value=\"" +
        text::escapeHtml(mobile) + "\"> <button id=\"send\" type=\"submit\">发送验证码</button></form>\n"));
}

// The second recovery page. The hidden field carries the full number to resetPassword, since the
// server keeps no record of which page a user is on, while the visible text shows it masked. The
// ten minutes named here restate kCodeLifetime and have to change with it.
Reply askForCode(const std::string& mobile, const std::string& message) {
    return Reply::html(recoveryPage(
        "<p>验证码已发送至 " + text::escapeHtml(maskedMobile(mobile)) + "，10 分钟内有效。</p>\n" + errorLine(message) +
        "<form id=\"findpwd\" method=\"post\" action=\"" + std::string(kResetPath) + "\">"
        "<input type=\"hidden\" name=\"mobile\" value=\"" + text::escapeHtml(mobile) + "\">"
        "<label for=\"verifycode\">验证码</label><input id=\"verifycode\" name=\"verifycode\" type=\"tel\" "
        "maxlength=\"6\" placeholder=\"6 位验证码\">"
        "<label for=\"newpwd\">新密码</label><input id=\"newpwd\" name=\"newpwd\" type=\"password\" "
        "maxlength=\"20\" placeholder=\"6-20 位\">"
        "<label for=\"newpwd2\">确认新密码</label><input id=\"newpwd2\" name=\"newpwd2\" type=\"password\" "
        "maxlength=\"20\" placeholder=\"再输入一次\">"
        "<p><button id=\"reset\" type=\"submit\">重置密码</button></p></form>\n"
        "<p><a href=\"" + std::string(kRecoveryPath) + "\">重新获取验证码</a></p>\n"));
}

Reply passwordChanged() {
    return Reply::html(recoveryPage("<p class=\"done\">密码重置成功</p>\n<p>请使用新密码登录。</p>\n"));
}

// This service's envelopes carry an empty list when they have no data.
Reply envelope(int code, const std::string& message, nlohmann::json data = nlohmann::json::array()) {
    return jsonEnvelope(code, message, std::move(data));
}

// The first of the members that is not empty.
std::string firstMemberText(const nlohmann::json& body, std::initializer_list<const char*> keys) {
    // The order of the keys is the order of preference: registration asks for "pwd1" before
    // "password" and for "nick" before "uname".
    for (const char* key : keys) {
        std::string text = memberText(body, key);
        if (!text.empty()) return text;
    }
    return {};
}

// Whether the body's "sign" is the sign of the members named, joined.
bool signedOver(const nlohmann::json& body, std::initializer_list<const char*> keys) {
    std::string joined;
    // The values are joined without a separator in the order given, so that order is part of the
    // sign: uid "10087" and mobile "13500135000" are signed as "1008713500135000". Reordering the
    // names at a call would refuse requests that were accepted before.
    for (const char* key : keys) joined += memberText(body, key);
    return signMatches(memberText(body, "sign"), joined);
}

// The birthday ("1990-5-3": year, month and day joined by "-") and the sex
// ("1" man, "2" woman) a registration sends, under the names the
// information reply gives them. A birthday of another form is not kept.
std::map<std::string, std::string> registeredPersonalData(const nlohmann::json& body) {
    std::map<std::string, std::string> personal;
    const std::string sex = memberText(body, "sex");
    if (sex == "1" || sex == "2") personal["gender"] = sex;
    std::vector<std::string> parts;
    std::istringstream birthday(memberText(body, "birthday"));
    for (std::string part; std::getline(birthday, part, '-');) parts.push_back(part);
    const auto allDigits = [](const std::string& text) {
        return !text.empty() && text.size() <= 4 &&
               std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    // All three parts have to be there, each of one to four digits: "1990-5-3" gives 1990, 5 and
    // 3, while "1990-5" has two parts and leaves the birthday out without failing the
    // registration.
    if (parts.size() == 3 && std::all_of(parts.begin(), parts.end(), allDigits)) {
        personal["byear"] = parts[0];
        personal["bmonth"] = parts[1];
        personal["bday"] = parts[2];
    }
    return personal;
}

// The outcome of the private sendCode. TooSoon and TooMany are decided before anything is written,
// so the caller may leave without a commit and must not send a message.
enum class CodeSending { Sent, TooSoon, TooMany };
// The outcome of checkCode. Voided and Expired are told once: the code is deleted along with the
// answer, so the next check finds None.
enum class CodeCheck { Right, Wrong, Voided, Expired, None };

// The accounts, their sessions and the codes sent, kept in the state store:
// every request reads and changes them in one transaction.
class AccountStore {
public:
    // Builds the store ready for requests, with the seed accounts in place. The clock serves the
    // codes' ages and the sessions' times alike, and an empty makeCode falls back to randomCode.
    AccountStore(std::shared_ptr<StateStore> state, AccountClock clock, std::shared_ptr<TextMessages> messages,
                 std::function<std::string()> makeCode)
        : state_(std::move(state)), clock_(std::move(clock)), messages_(std::move(messages)),
          makeCode_(makeCode ? std::move(makeCode) : randomCode) {
        StateStore::Transaction transaction(*state_);
        // Seed accounts are added once; a password changed later stays.
        addSeed(transaction, Account{.uid = "10090", .name = "邮箱市民", .passwordDigest = kSeedPasswordDigest,
                                     .email = "citizen@quvimarsk.test"});
        // Sign-in and password recovery work on this account from the store, while its
        // information, mobile status, renaming and binding are left to the reply files.
        addSeed(transaction, Account{.uid = "10087", .name = "市民小李", .passwordDigest = kSeedPasswordDigest,
                                     .mobile = "13500135000", .informationInFiles = true});
        // The reply files' account, answered as its reply file answers.
        addSeed(transaction, Account{.uid = "10086", .name = "市民小王", .passwordDigest = kSeedPasswordDigest,
                                     .mobile = kFileAccount, .informationInFiles = true});
        transaction.commit();
    }

    // A code for a known number goes out by text message.
    Reply sendRecoveryCode(const RecordedRequest& request) {
        // The recovery pages post form fields, so this handler and resetPassword read them with
        // parseForm and answer with pages instead of envelopes.
        const std::string mobile = formValue(parseForm(request.body, FormDecoding::Percent), "mobile");
        if (!isMobileNumber(mobile)) return askForMobile("请输入正确的手机号", mobile);
        StateStore::Transaction transaction(*state_);
        if (!accountWhere(transaction, "mobile", mobile)) return askForMobile("该手机号未注册", mobile);
        std::string code;
        // Too soon leads to the code page, because the code sent a moment ago may still be typed
        // in there; too many leads back to the number page, as there is nothing new to wait for.
        switch (sendCode(transaction, mobile, kResetPurpose, code)) {
            case CodeSending::TooSoon: return askForCode(mobile, "验证码已发送，请 1 分钟后再获取");
            case CodeSending::TooMany: return askForMobile("获取验证码过于频繁，请 1 小时后再试", mobile);
            case CodeSending::Sent: break;
        }
        // Committed before the text goes out, so a code that reaches a phone is one the store
        // already holds.
        transaction.commit();
        messages_->send({mobile, "您的验证码是" + code + "，10 分钟内有效，用于找回密码。", code});
        return askForCode(mobile, "");
    }

    // The second recovery step: finds the account by number, checks the code and the new password,
    // and stores the new digest. The result of the code check is reported first and a problem with
    // the password only after a right code.
    Reply resetPassword(const RecordedRequest& request) {
        const FormPairs form = parseForm(request.body, FormDecoding::Percent);
        const std::string mobile = formValue(form, "mobile");
        const std::string code = formValue(form, "verifycode");
        const std::string password = formValue(form, "newpwd");
        StateStore::Transaction transaction(*state_);
        const auto account = accountWhere(transaction, "mobile", mobile);
        if (!account || !hasCode(transaction, mobile, kResetPurpose)) return askForMobile("请先获取验证码", mobile);
        // The password is checked before the code is, so a typing slip does
        // not spend the code.
        const std::size_t length = text::characterCount(password);
        const bool passwordFits = length >= kMinPasswordLength && length <= kMaxPasswordLength;
        const bool repeated = password == formValue(form, "newpwd2");
        // The last argument decides whether a right code is used up. With a right code and a
        // five-character password the check gives Right but keeps the code, so the user can
        // correct the password and send the same code again. A wrong code counts as a try whatever
        // the password is.
        const CodeCheck check = checkCode(transaction, mobile, kResetPurpose, code, passwordFits && repeated);
        // Commits before looking at the result, since the refusals also change something: a
        // counted wrong try, or a voided or expired code removed.
        transaction.commit();
        switch (check) {
            case CodeCheck::None: return askForMobile("请先获取验证码", mobile);
            case CodeCheck::Expired: return askForMobile("验证码已过期，请重新获取", mobile);
            case CodeCheck::Voided: return askForMobile("验证码错误次数过多，请重新获取", mobile);
            case CodeCheck::Wrong: return askForCode(mobile, "验证码错误");
            case CodeCheck::Right: break;
        }
        if (!passwordFits) return askForCode(mobile, "密码长度应为 6-20 位");
        if (!repeated) return askForCode(mobile, "两次输入的密码不一致");
        StateStore::Transaction change(*state_);
        // Writes the one column rather than the whole account, which was read in the earlier
        // transaction and could put back old values. The page sends the password itself, while
        // signIn compares digests, so it is digested here.
        change.execute("UPDATE accounts SET password_digest = ? WHERE uid = ?",
                       {authcode::md5Hex(password), account->uid});
        change.commit();
        return passwordChanged();
    }

    // The registration and binding code: to any well-formed number no
    // account has.
    Reply sendCode(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        if (!signedOver(body, {"mobile"})) return wrongSignReply();
        const std::string mobile = memberText(body, "mobile");
        if (!isMobileNumber(mobile)) return envelope(1, "请输入正确的手机号");
        StateStore::Transaction transaction(*state_);
        // The reverse of recovery: here a number that already belongs to an account is refused.
        if (accountWhere(transaction, "mobile", mobile)) return envelope(1, "该手机号已注册");
        std::string code;
        switch (sendCode(transaction, mobile, kSmsPurpose, code)) {
            case CodeSending::TooSoon: return envelope(1, "验证码已发送，请 1 分钟后再获取");
            case CodeSending::TooMany: return envelope(1, "获取验证码过于频繁，请 1 小时后再试");
            case CodeSending::Sent: break;
        }
        transaction.commit();
        messages_->send({mobile, "您的验证码是" + code + "，10 分钟内有效。", code});
        return envelope(0, "");
    }

    // A code sent by sendCode, checked (and spent when right). A number
    // that was sent none is left to the reply files, which know the
    // fixture numbers' codes.
    Reply checkSentCode(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        if (!signedOver(body, {"verifycode", "mobile"})) return wrongSignReply();
        const std::string mobile = memberText(body, "mobile");
        StateStore::Transaction transaction(*state_);
        // This also holds once a code is gone: after a right, an expired or a fifth wrong check, a
        // repeated request goes to the reply files.
        if (!hasCode(transaction, mobile, kSmsPurpose)) return Reply::passToFiles();
        // Binding checks the same kind of code, so one spent here can no longer be given to
        // bindMobile.
        const CodeCheck check = checkCode(transaction, mobile, kSmsPurpose, memberText(body, "verifycode"), true);
        // Needed for a wrong code too, or its try would not be counted.
        transaction.commit();
        return codeCheckReply(check);
    }

    Reply registerAccount(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string mobile = memberText(body, "mobile");
        // The member is stored just as it was sent, because signIn compares it with the member a
        // sign-in sends. The password's length cannot be judged from a digest.
        const std::string digest = firstMemberText(body, {"pwd1", "password"});
        // The registration form signs its request; the application's other
        // registration ("password" and "uname") sends no sign.
        if (body.contains("pwd1") && !signedOver(body, {"mobile", "pwd1", "pwd2"})) return wrongSignReply();
        if (mobile.empty() || digest.empty()) return envelope(1, "注册失败");
        if (!isMobileNumber(mobile)) return envelope(1, "请输入正确的手机号");
        const std::string repeated = memberText(body, "pwd2");
        // The application's other registration sends no second password, so the comparison depends
        // on the member being there, not on its being filled.
        if (body.contains("pwd2") && repeated != digest) return envelope(1, "两次输入的密码不一致");
        std::string name = firstMemberText(body, {"nick", "uname"});
        if (name.empty()) name = "新市民";
        if (text::characterCount(name) > kMaxNameCharacters) return envelope(1, "昵称不能超过 20 个字");
        StateStore::Transaction transaction(*state_);
        // The constant is tested beside the table, so the reply folder's number stays refused
        // whatever the accounts table holds.
        if (mobile == kFileAccount || accountWhere(transaction, "mobile", mobile)) return envelope(1, "该手机号已注册");
        const std::string uid = std::to_string(transaction.next("uid", kFirstRegisteredUid));
        store(transaction, Account{.uid = uid, .name = name, .passwordDigest = digest, .mobile = mobile,
                                   .personal = registeredPersonalData(body)});
        // The new user is signed in at once. The account and its session are committed together,
        // so the reply never names a session without its account.
        const std::string session = newSession(transaction, uid);
        transaction.commit();
        return envelope(0, "", {{"uid", uid}, {"uname", name}, {"sessionid", session}});
    }

    Reply signIn(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string name = memberText(body, "account");
        if (name.empty()) return Reply::passToFiles();
        StateStore::Transaction transaction(*state_);
        // The account name may be a mobile number or an e-mail address; the number is tried first.
        // A name that is neither goes on to the reply files, but once an account is found, a wrong
        // password is refused here and the files are not asked.
        auto account = accountWhere(transaction, "mobile", name);
        if (!account) account = accountWhere(transaction, "email", name);
        if (!account) return Reply::passToFiles();
        if (account->passwordDigest != memberText(body, "password")) return envelope(1, "帐号或密码错误");
        const std::string session = newSession(transaction, account->uid);
        transaction.commit();
        return envelope(0, "", {{"uid", account->uid}, {"uname", account->name}, {"avatar", ""}, {"sessionid", session}});
    }

    Reply information(const RecordedRequest& request) {
        StateStore::Transaction transaction(*state_);
        std::optional<Account> account;
        // The four handlers that load an account by uid begin this way: a reply from identify ends
        // the request, and an empty account without one means the store does not know the user.
        if (auto refused = identify(transaction, request, {"uid"}, account)) return *refused;
        if (!account || account->informationInFiles) return Reply::passToFiles();
        nlohmann::json data{{"uid", account->uid},       {"uname", account->name},
                            {"avatar", ""},              {"mobile", account->mobile},
                            {"email", account->email},   {"reset_secret_question", "0"}};
        // The kept names come from kPersonalFields and registeredPersonalData, and none of them
        // equals a member set above. A new personal field named like one of those would replace it
        // in the reply.
        for (const auto& [name, value] : account->personal) data[name] = value;
        return envelope(0, "", std::move(data));
    }

    Reply mobileStatus(const RecordedRequest& request) {
        StateStore::Transaction transaction(*state_);
        std::optional<Account> account;
        if (auto refused = identify(transaction, request, {"uid"}, account)) return *refused;
        if (!account || account->informationInFiles) return Reply::passToFiles();
        // The store has no separate mark for a verified number: one that is present counts as both
        // bound and verified.
        if (account->mobile.empty()) return envelope(0, "", {{"isbind", 0}, {"isverify", 0}});
        return envelope(0, "", {{"isbind", 1}, {"isverify", 1}, {"mobile", account->mobile}});
    }

    Reply rename(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        StateStore::Transaction transaction(*state_);
        std::optional<Account> account;
        if (auto refused = identify(transaction, request, {"uid"}, account)) return *refused;
        if (!account || account->informationInFiles) return Reply::passToFiles();
        const std::string name = memberText(body, "uname");
        if (name.empty()) return envelope(1, "昵称不能为空");
        if (text::characterCount(name) > kMaxNameCharacters) return envelope(1, "昵称不能超过 20 个字");
        account->name = name;
        // Writes the whole account back; the other fields are those just read in this transaction.
        store(transaction, *account);
        transaction.commit();
        return envelope(0, "");
    }

    Reply updateInformation(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        StateStore::Transaction transaction(*state_);
        std::optional<Account> account;
        if (auto refused = identify(transaction, request, {"uid"}, account)) return *refused;
        if (!account || account->informationInFiles) return Reply::passToFiles();
        for (const auto& [sent, kept] : kPersonalFields) {
            // A member left out keeps its stored value, while one sent empty replaces it with an
            // empty text.
            if (!body.contains(sent)) continue;
            const std::string value = memberText(body, sent);
            // Returns before anything is stored, so one value that is too long also drops the
            // fields accepted earlier in the loop.
            if (text::characterCount(value) > kMaxPersonalCharacters) return envelope(1, "资料过长");
            account->personal[kept] = value;
        }
        store(transaction, *account);
        transaction.commit();
        return envelope(0, "");
    }

    // The number is bound only with the code sent to it (sendCode).
    Reply bindMobile(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        StateStore::Transaction transaction(*state_);
        std::optional<Account> account;
        if (auto refused = identify(transaction, request, {"uid", "mobile", "verifycode"}, account)) return *refused;
        if (!account || account->informationInFiles) return Reply::passToFiles();
        const std::string mobile = memberText(body, "mobile");
        if (!isMobileNumber(mobile)) return envelope(1, "请输入正确的手机号");
        const auto holder = accountWhere(transaction, "mobile", mobile);
        // An account that asks again for its own number passes this test, since it is the holder
        // itself, and is then refused by the next one.
        if (mobile == kFileAccount || (holder && holder->uid != account->uid)) return envelope(1, "该手机号已绑定");
        // A bound number is changed with the old number's consent
        // (updatemobile), never replaced by a bind.
        if (!account->mobile.empty()) return envelope(1, "该账号已绑定手机号");
        // Checked after all other refusals, so a request that fails for another reason neither
        // spends the code nor counts as a wrong try.
        const CodeCheck check = checkCode(transaction, mobile, kSmsPurpose, memberText(body, "verifycode"), true);
        if (check == CodeCheck::Right) {
            account->mobile = mobile;
            store(transaction, *account);
        }
        // Covers both outcomes: the new number together with the spent code, or the wrong try that
        // has to be remembered.
        transaction.commit();
        // Code failures answer 2 here, so the client can tell them from the other refusals, which
        // answer 1.
        if (check != CodeCheck::Right) return codeCheckReply(check, 2);
        return envelope(0, "");
    }

private:
    // Refuses a request whose sign (over the members named) does not
    // match, or whose session, when it carries one, is not its user's.
    // Otherwise `account` is the body's user, when the store has it.
    std::optional<Reply> identify(StateStore::Transaction& transaction, const RecordedRequest& request,
                                  std::initializer_list<const char*> signedMembers, std::optional<Account>& account) {
        const nlohmann::json body = parsedBody(request);
        if (!signedOver(body, signedMembers)) return wrongSignReply();
        const std::string uid = memberText(body, "uid");
        const std::string session = firstMemberText(body, {"sessionid", "session"});
        if (!session.empty()) {
            const auto owner = transaction.scalar("SELECT uid FROM sessions WHERE id = ?", {session});
            if (!owner || *owner != uid) return envelope(1, "登录已失效，请重新登录");
        }
        // An unknown uid is not refused here; `account` stays empty and the caller decides.
        // Reading within the caller's transaction lets it change and store the account in the same
        // step.
        account = accountWhere(transaction, "uid", uid);
        return std::nullopt;
    }

    // Turns a check into the JSON services' answer. None leaves the switch and shares the final
    // return, and `wrongCode` lets a caller choose the number that stands for a failed check.
    static Reply codeCheckReply(CodeCheck check, int wrongCode = 1) {
        switch (check) {
            case CodeCheck::Right: return envelope(0, "");
            case CodeCheck::Wrong: return envelope(wrongCode, "验证码错误");
            case CodeCheck::Voided: return envelope(wrongCode, "验证码错误次数过多，请重新获取");
            case CodeCheck::Expired: return envelope(wrongCode, "验证码已过期，请重新获取");
            case CodeCheck::None: break;
        }
        return envelope(wrongCode, "请先获取验证码");
    }

    static void addSeed(StateStore::Transaction& transaction, const Account& account) {
        // Tests for the uid alone, so editing a seed in the constructor does not change a state
        // store that already has that account.
        if (!transaction.scalar("SELECT uid FROM accounts WHERE uid = ?", {account.uid})) store(transaction, account);
    }

    static void store(StateStore::Transaction& transaction, const Account& account) {
        // Starts as an object so that an account without personal data is written as "{}"; a
        // default JSON value would be written as "null".
        nlohmann::json personal = nlohmann::json::object();
        for (const auto& [name, value] : account.personal) personal[name] = value;
        // Inserts a new uid or overwrites each other column of an existing one, which is why
        // registration, renaming and binding can share it.
        transaction.execute(
            "INSERT INTO accounts (uid, name, password_digest, mobile, email, personal, information_in_files) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (uid) DO UPDATE SET name = excluded.name, "
            "password_digest = excluded.password_digest, mobile = excluded.mobile, email = excluded.email, "
            "personal = excluded.personal, information_in_files = excluded.information_in_files",
            {account.uid, account.name, account.passwordDigest, account.mobile, account.email, personal.dump(),
             std::int64_t{account.informationInFiles ? 1 : 0}});
    }

    // The account whose column ("uid", "mobile" or "email") is `value`.
    static std::optional<Account> accountWhere(StateStore::Transaction& transaction, const std::string& column,
                                               const std::string& value) {
        // Accounts without a number or e-mail address hold an empty text there, so a search for ""
        // would otherwise find one of them, such as the e-mail seed when searching by mobile.
        if (value.empty()) return std::nullopt;
        // A column name cannot be a bound parameter, so it is joined into the statement. It has to
        // remain one of the fixed names the callers write out, never text from a request; the
        // value itself is bound.
        const auto rows = transaction.query(
            "SELECT uid, name, password_digest, mobile, email, personal, information_in_files FROM accounts WHERE " +
                column + " = ? ORDER BY uid LIMIT 1",
            {value});
        if (rows.empty()) return std::nullopt;
        const auto& row = rows.front();
        Account account{.uid = row.text(0), .name = row.text(1), .passwordDigest = row.text(2),
                        .mobile = row.text(3), .email = row.text(4), .informationInFiles = row.integer(6) != 0};
        // Parses without throwing: text that is not valid JSON gives a discarded value, which is
        // no object, and the account loads without personal data.
        const auto personal = nlohmann::json::parse(row.text(5), nullptr, false);
        if (personal.is_object()) {
            for (const auto& [name, kept] : personal.items()) {
                if (kept.is_string()) account.personal[name] = kept.get<std::string>();
            }
        }
        return account;
    }

    // Adds a session beside the ones the user already has, so signing in on a second device does
    // not end the first. It becomes lasting with the caller's commit.
    std::string newSession(StateStore::Transaction& transaction, const std::string& uid) {
        const std::string session = randomSession();
        transaction.execute("INSERT INTO sessions (id, uid, created_at) VALUES (?, ?, ?)",
                            {session, uid, millisecondsOf(clock_())});
        return session;
    }

    // Applies the sending limits, then makes and stores a code and hands it back in `code`, which
    // is filled only for Sent. The caller commits and sends the text.
    CodeSending sendCode(StateStore::Transaction& transaction, const std::string& mobile, const char* purpose,
                         std::string& code) {
        // Read once, so the limits and the stored times refer to the same instant.
        const std::int64_t now = millisecondsOf(clock_());
        const auto last = transaction.scalar("SELECT MAX(sent_at) FROM code_sends WHERE mobile = ?", {mobile});
        // Exactly 60 seconds after the last send is allowed again: 59999 ms is refused, 60000 ms
        // is not.
        if (last && now - std::stoll(*last) < millisecondsOf(kResendInterval)) return CodeSending::TooSoon;
        // With sends at 0, 1 and 2 minutes, a fourth is refused until minute 60, when the first
        // one is no longer later than the window's start and two remain.
        const auto recent = transaction.scalar("SELECT COUNT(*) FROM code_sends WHERE mobile = ? AND sent_at > ?",
                                               {mobile, now - millisecondsOf(kAllowanceWindow)});
        if (recent && std::stoll(*recent) >= kCodesPerWindow) return CodeSending::TooMany;
        code = makeCode_();
        // There is one code per number and purpose. A new one replaces the old, which stops
        // working at once, and starts with no wrong tries; the code of the other purpose is left
        // as it is.
        transaction.execute("INSERT INTO codes (mobile, purpose, code, sent_at, wrong_tries) VALUES (?, ?, ?, ?, 0) "
                            "ON CONFLICT (mobile, purpose) DO UPDATE SET code = excluded.code, "
                            "sent_at = excluded.sent_at, wrong_tries = 0",
                            {mobile, std::string(purpose), code, now});
        // Kept apart from the code itself, which is deleted when spent or voided, so the limits
        // still see the send.
        transaction.execute("INSERT INTO code_sends (mobile, sent_at) VALUES (?, ?)", {mobile, now});
        // Sends older than the window count for nothing any more.
        transaction.execute("DELETE FROM code_sends WHERE mobile = ? AND sent_at <= ?",
                            {mobile, now - millisecondsOf(kAllowanceWindow)});
        return CodeSending::Sent;
    }

    static bool hasCode(StateStore::Transaction& transaction, const std::string& mobile, const char* purpose) {
        // Does not look at the age, so an outdated code still counts as sent and checkCode gets to
        // report it as expired.
        return transaction.scalar("SELECT code FROM codes WHERE mobile = ? AND purpose = ?",
                                  {mobile, std::string(purpose)})
            .has_value();
    }

    // Checks `code` against the one sent; a right one is spent when
    // `spend` (else it stays for the next try), a wrong one counts.
    CodeCheck checkCode(StateStore::Transaction& transaction, const std::string& mobile, const char* purpose,
                        const std::string& code, bool spend) {
        const auto rows = transaction.query(
            "SELECT code, sent_at, wrong_tries FROM codes WHERE mobile = ? AND purpose = ?",
            {mobile, std::string(purpose)});
        if (rows.empty()) return CodeCheck::None;
        const auto& row = rows.front();
        const auto forget = [&] {
            transaction.execute("DELETE FROM codes WHERE mobile = ? AND purpose = ?", {mobile, std::string(purpose)});
        };
        // The age comes before the comparison, so a late code is Expired even when it is right.
        // Exactly ten minutes is still in time.
        if (millisecondsOf(clock_()) - row.integer(1) > millisecondsOf(kCodeLifetime)) {
            forget();
            return CodeCheck::Expired;
        }
        // An empty entry counts as a wrong try like any other.
        if (code.empty() || code != row.text(0)) {
            // The stored count does not yet include this try: with four stored, this is the fifth,
            // and the code is removed. The four before it answered Wrong.
            if (row.integer(2) + 1 >= kMaxWrongCodes) {
                forget();
                return CodeCheck::Voided;
            }
            transaction.execute("UPDATE codes SET wrong_tries = wrong_tries + 1 WHERE mobile = ? AND purpose = ?",
                                {mobile, std::string(purpose)});
            return CodeCheck::Wrong;
        }
        // Without `spend` the code and its count of wrong tries stay as they were.
        if (spend) forget();
        return CodeCheck::Right;
    }

    std::shared_ptr<StateStore> state_;
    AccountClock clock_;
    std::shared_ptr<TextMessages> messages_;
    std::function<std::string()> makeCode_;
};

}  // namespace

void TextMessages::send(Message message) {
    {
        std::lock_guard lock(mutex_);
        // Makes room by dropping the oldest message, so the list never grows past kKept.
        if (sent_.size() >= kKept) sent_.erase(sent_.begin());
        sent_.push_back(message);
    }
    // Called after the lock is released, so a sink may itself call sent() or lastCodeTo(), which
    // take the same mutex. An empty sink means the message is only kept in the list.
    if (sink_) sink_(message);
}

std::vector<TextMessages::Message> TextMessages::sent() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can go through it while new messages
    // arrive.
    return sent_;
}

std::optional<std::string> TextMessages::lastCodeTo(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    // Goes from the newest message back, so the latest code counts when a number was sent several,
    // whatever their purpose. A message already dropped from the list is not found.
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
        if (it->mobile == mobile) return it->code;
    }
    return std::nullopt;
}

// Registers the routes and returns the message list the store writes to, read-only for the caller,
// who can look up the codes sent.
std::shared_ptr<const TextMessages> UserAccounts::install(Server& server,
                                                         std::function<void(const TextMessages::Message&)> sink,
                                                         std::function<std::string()> makeCode) {
    auto messages = std::make_shared<TextMessages>(std::move(sink));
    // The store lives in the server's routes, so the server outlives it.
    auto store = std::make_shared<AccountStore>(server.state(), [&server] { return server.now(); }, messages,
                                                std::move(makeCode));
    auto route = [&](const char* path, Reply (AccountStore::*answer)(const RecordedRequest&)) {
        // The inner lambda copies the shared pointer and the member pointer, because `route` and
        // the locals here are gone by the time a request arrives.
        server.handle(kOldRole, "POST", path,
                      [store, answer](const RecordedRequest& request) { return ((*store).*answer)(request); });
    };
    route("/ucenter/user/register", &AccountStore::registerAccount);
    route("/ucenter/user/login", &AccountStore::signIn);
    route("/ucenter/user/getuserinfo", &AccountStore::information);
    route("/ucenter/user/getmobilestatus", &AccountStore::mobileStatus);
    route("/ucenter/user/updateuname", &AccountStore::rename);
    route("/ucenter/user/updateuserinfo", &AccountStore::updateInformation);
    route("/ucenter/user/bindmobile", &AccountStore::bindMobile);
    // sendCode is overloaded; the parameter type of `route` picks the handler that takes a
    // request, not the private one that stores a code.
    route("/ucenter/user/getverifycode", &AccountStore::sendCode);
    route("/ucenter/user/checkVerifyCode", &AccountStore::checkSentCode);
    route(kRecoveryPath, &AccountStore::sendRecoveryCode);
    route(kResetPath, &AccountStore::resetPassword);
    return messages;
}

}  // namespace backend
