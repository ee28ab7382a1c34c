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
#include "backend/JsonBody.h"
#include "backend/Server.h"
#include "backend/Text.h"

namespace backend {

namespace {

constexpr std::string_view kOldRole = "host.old";
constexpr long kFirstRegisteredUid = 10100;
// The MD5 hex digest of "qv123456", the seed accounts' password.
constexpr const char* kSeedPasswordDigest = "a901552378632ad90c02922d20197c1b";
// The number the reply folder's sign-in knows; it cannot be registered again.
constexpr const char* kFileAccount = "13800138000";
constexpr const char* kRefusedCode = "000000";
// The personal data the user-information update keeps, under the names the
// information reply gives them ("vocationid" comes back as "vocation_id").
constexpr std::pair<const char*, const char*> kPersonalFields[] = {
    {"realname", "realname"}, {"gender", "gender"}, {"byear", "byear"},   {"bmonth", "bmonth"},
    {"bday", "bday"},         {"idcard", "idcard"}, {"vocationid", "vocation_id"},
};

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
    // The session its sign-in answers with (else one made from its uid).
    std::string session{};
};

// A verification code sent for a forgotten password.
struct RecoveryCode {
    std::string code;
    std::chrono::steady_clock::time_point sentAt;
    int wrongTries = 0;
};

constexpr auto kRecoveryCodeLifetime = std::chrono::minutes(10);
// A number gets at most one code a minute while its code is outstanding,
// so asking again and again cannot add tries.
constexpr auto kResendInterval = std::chrono::seconds(60);
constexpr int kMaxWrongCodes = 5;
constexpr std::size_t kMinPasswordLength = 6;
constexpr std::size_t kMaxPasswordLength = 20;
constexpr const char* kRecoveryPath = "/ucenter/user/sendverify";
constexpr const char* kResetPath = "/ucenter/user/findpwd";

// Six digits from OpenSSL's random source (the modulo bias of 2^32 over a
// million is far below what five tries could use).
std::string randomCode() {
    std::uint32_t number = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&number), sizeof number) != 1) {
        throw std::runtime_error("no random bytes");
    }
    std::string code = std::to_string(number % 1000000);
    return std::string(6 - code.size(), '0') + code;
}

bool isMobileNumber(const std::string& text) {
    return text.size() == 11 && text[0] == '1' &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "138****8000": a number as a page shows it back.
std::string maskedMobile(const std::string& mobile) {
    return mobile.size() == 11 ? mobile.substr(0, 3) + "****" + mobile.substr(7) : std::string();
}

// Characters of a UTF-8 text (its bytes that start one).
std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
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
    return message.empty() ? std::string() : "<p class=\"error\">" + text::escapeHtml(message) + "</p>\n";
}

Reply askForMobile(const std::string& message, const std::string& mobile = {}) {
    return Reply::html(recoveryPage(
        "<p>请输入注册时使用的手机号，我们将发送验证码到您的手机。</p>\n" + errorLine(message) +
        "<form id=\"sendverify\" method=\"post\" action=\"" + std::string(kRecoveryPath) + "\">"
        "<input id=\"mobile\" name=\"mobile\" type=\"tel\" maxlength=\"11\" placeholder=\"手机号\" value=\"" +
        text::escapeHtml(mobile) + "\"> <button id=\"send\" type=\"submit\">发送验证码</button></form>\n"));
}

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
    for (const char* key : keys) {
        std::string text = memberText(body, key);
        if (!text.empty()) return text;
    }
    return {};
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
    if (parts.size() == 3 && std::all_of(parts.begin(), parts.end(), allDigits)) {
        personal["byear"] = parts[0];
        personal["bmonth"] = parts[1];
        personal["bday"] = parts[2];
    }
    return personal;
}

class AccountStore {
public:
    AccountStore(std::shared_ptr<TextMessages> messages, std::function<std::string()> makeCode)
        : messages_(std::move(messages)), makeCode_(makeCode ? std::move(makeCode) : randomCode) {
        add(Account{.uid = "10090", .name = "邮箱市民", .passwordDigest = kSeedPasswordDigest,
                    .email = "citizen@quvimarsk.test"});
        add(Account{.uid = "10087", .name = "市民小李", .passwordDigest = kSeedPasswordDigest,
                    .mobile = "13500135000", .informationInFiles = true});
        // The reply files' account, answered as its reply file answers.
        add(Account{.uid = "10086", .name = "市民小王", .passwordDigest = kSeedPasswordDigest,
                    .mobile = kFileAccount, .informationInFiles = true, .session = "9f2c1d7e"});
    }

    // A code for a known number goes out by text message.
    Reply sendRecoveryCode(const RecordedRequest& request) {
        const std::string mobile = formValue(parseForm(request.body, FormDecoding::Percent), "mobile");
        if (!isMobileNumber(mobile)) return askForMobile("请输入正确的手机号", mobile);
        std::string code;
        {
            std::lock_guard lock(mutex_);
            if (!accountWithMobile(mobile)) return askForMobile("该手机号未注册", mobile);
            const auto sent = recoveryCodes_.find(mobile);
            if (sent != recoveryCodes_.end() && std::chrono::steady_clock::now() - sent->second.sentAt < kResendInterval) {
                return askForCode(mobile, "验证码已发送，请 1 分钟后再获取");
            }
            code = makeCode_();
            recoveryCodes_[mobile] = RecoveryCode{code, std::chrono::steady_clock::now()};
        }
        messages_->send({mobile, "您的验证码是" + code + "，10 分钟内有效，用于找回密码。", code});
        return askForCode(mobile, "");
    }

    Reply resetPassword(const RecordedRequest& request) {
        const FormPairs form = parseForm(request.body, FormDecoding::Percent);
        const std::string mobile = formValue(form, "mobile");
        const std::string code = formValue(form, "verifycode");
        const std::string password = formValue(form, "newpwd");
        std::lock_guard lock(mutex_);
        Account* account = accountWithMobile(mobile);
        auto sent = recoveryCodes_.find(mobile);
        if (!account || sent == recoveryCodes_.end()) return askForMobile("请先获取验证码", mobile);
        if (std::chrono::steady_clock::now() - sent->second.sentAt > kRecoveryCodeLifetime) {
            recoveryCodes_.erase(sent);
            return askForMobile("验证码已过期，请重新获取", mobile);
        }
        if (code != sent->second.code) {
            if (++sent->second.wrongTries >= kMaxWrongCodes) {
                recoveryCodes_.erase(sent);
                return askForMobile("验证码错误次数过多，请重新获取", mobile);
            }
            return askForCode(mobile, "验证码错误");
        }
        const std::size_t length = characterCount(password);
        if (length < kMinPasswordLength || length > kMaxPasswordLength) return askForCode(mobile, "密码长度应为 6-20 位");
        if (password != formValue(form, "newpwd2")) return askForCode(mobile, "两次输入的密码不一致");
        account->passwordDigest = authcode::md5Hex(password);
        recoveryCodes_.erase(sent);
        return passwordChanged();
    }

    Reply registerAccount(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string mobile = memberText(body, "mobile");
        const std::string digest = firstMemberText(body, {"pwd1", "password"});
        if (mobile.empty() || digest.empty()) return envelope(1, "注册失败");
        const std::string repeated = memberText(body, "pwd2");
        if (body.contains("pwd2") && repeated != digest) return envelope(1, "两次输入的密码不一致");
        std::lock_guard lock(mutex_);
        if (mobile == kFileAccount || accountNamed(mobile)) return envelope(1, "该手机号已注册");
        std::string name = firstMemberText(body, {"nick", "uname"});
        if (name.empty()) name = "新市民";
        const std::string uid = std::to_string(nextUid_++);
        add(Account{.uid = uid, .name = name, .passwordDigest = digest, .mobile = mobile,
                    .personal = registeredPersonalData(body)});
        return envelope(0, "", {{"uid", uid}, {"uname", name}, {"sessionid", sessionOf(uid)}});
    }

    Reply signIn(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        std::lock_guard lock(mutex_);
        const Account* account = accountNamed(memberText(body, "account"));
        if (!account) return Reply::passToFiles();
        if (account->passwordDigest != memberText(body, "password")) return envelope(1, "帐号或密码错误");
        return envelope(0, "", {{"uid", account->uid}, {"uname", account->name}, {"avatar", ""},
                                {"sessionid", account->session.empty() ? sessionOf(account->uid) : account->session}});
    }

    Reply information(const RecordedRequest& request) {
        std::lock_guard lock(mutex_);
        const Account* account = accountOf(request);
        if (!account || account->informationInFiles) return Reply::passToFiles();
        nlohmann::json data{{"uid", account->uid},       {"uname", account->name},
                            {"avatar", ""},              {"mobile", account->mobile},
                            {"email", account->email},   {"reset_secret_question", "0"}};
        for (const auto& [name, value] : account->personal) data[name] = value;
        return envelope(0, "", std::move(data));
    }

    Reply mobileStatus(const RecordedRequest& request) {
        std::lock_guard lock(mutex_);
        const Account* account = accountOf(request);
        if (!account || account->informationInFiles) return Reply::passToFiles();
        if (account->mobile.empty()) return envelope(0, "", {{"isbind", 0}, {"isverify", 0}});
        return envelope(0, "", {{"isbind", 1}, {"isverify", 1}, {"mobile", account->mobile}});
    }

    Reply rename(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        std::lock_guard lock(mutex_);
        Account* account = accountOf(request);
        if (!account || account->informationInFiles) return Reply::passToFiles();
        const std::string name = memberText(body, "uname");
        if (name.empty()) return envelope(1, "昵称不能为空");
        account->name = name;
        return envelope(0, "");
    }

    Reply updateInformation(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        std::lock_guard lock(mutex_);
        Account* account = accountOf(request);
        if (!account || account->informationInFiles) return Reply::passToFiles();
        for (const auto& [sent, kept] : kPersonalFields) {
            if (body.contains(sent)) account->personal[kept] = memberText(body, sent);
        }
        return envelope(0, "");
    }

    // The code "000000" is refused, as the reply files refuse it.
    Reply bindMobile(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        std::lock_guard lock(mutex_);
        Account* account = accountOf(request);
        if (!account || account->informationInFiles) return Reply::passToFiles();
        const std::string mobile = memberText(body, "mobile");
        if (mobile.empty() || memberText(body, "verifycode") == kRefusedCode) return envelope(2, "验证码错误");
        const Account* holder = accountNamed(mobile);
        if (mobile == kFileAccount || (holder && holder != account)) return envelope(1, "该手机号已绑定");
        account->mobile = mobile;
        return envelope(0, "");
    }

private:
    static std::string sessionOf(const std::string& uid) { return "s" + uid; }

    void add(Account account) {
        const std::string uid = account.uid;
        accounts_[uid] = std::move(account);
    }

    // By its mobile number or e-mail address.
    const Account* accountNamed(const std::string& name) const {
        if (name.empty()) return nullptr;
        for (const auto& [uid, account] : accounts_) {
            if (account.mobile == name || account.email == name) return &account;
        }
        return nullptr;
    }

    Account* accountWithMobile(const std::string& mobile) {
        if (mobile.empty()) return nullptr;
        for (auto& [uid, account] : accounts_) {
            if (account.mobile == mobile) return &account;
        }
        return nullptr;
    }

    Account* accountOf(const RecordedRequest& request) {
        const auto found = accounts_.find(memberText(parsedBody(request), "uid"));
        return found == accounts_.end() ? nullptr : &found->second;
    }

    std::mutex mutex_;
    std::map<std::string, Account> accounts_;  // by uid
    long nextUid_ = kFirstRegisteredUid;
    std::map<std::string, RecoveryCode> recoveryCodes_;  // by mobile number
    std::shared_ptr<TextMessages> messages_;
    std::function<std::string()> makeCode_;
};

}  // namespace

void TextMessages::send(Message message) {
    {
        std::lock_guard lock(mutex_);
        if (sent_.size() >= kKept) sent_.erase(sent_.begin());
        sent_.push_back(message);
    }
    if (sink_) sink_(message);
}

std::vector<TextMessages::Message> TextMessages::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::optional<std::string> TextMessages::lastCodeTo(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
        if (it->mobile == mobile) return it->code;
    }
    return std::nullopt;
}

std::shared_ptr<const TextMessages> UserAccounts::install(Server& server,
                                                         std::function<void(const TextMessages::Message&)> sink,
                                                         std::function<std::string()> makeCode) {
    auto messages = std::make_shared<TextMessages>(std::move(sink));
    auto store = std::make_shared<AccountStore>(messages, std::move(makeCode));
    auto route = [&](const char* path, Reply (AccountStore::*answer)(const RecordedRequest&)) {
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
    route(kRecoveryPath, &AccountStore::sendRecoveryCode);
    route(kResetPath, &AccountStore::resetPassword);
    return messages;
}

}  // namespace backend
