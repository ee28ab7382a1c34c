#include "backend/UserAccounts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/JsonBody.h"
#include "backend/Server.h"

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
};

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
    AccountStore() {
        add(Account{.uid = "10090", .name = "邮箱市民", .passwordDigest = kSeedPasswordDigest,
                    .email = "citizen@quvimarsk.test"});
        add(Account{.uid = "10087", .name = "市民小李", .passwordDigest = kSeedPasswordDigest,
                    .mobile = "13500135000", .informationInFiles = true});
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
                                {"sessionid", sessionOf(account->uid)}});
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

    Account* accountOf(const RecordedRequest& request) {
        const auto found = accounts_.find(memberText(parsedBody(request), "uid"));
        return found == accounts_.end() ? nullptr : &found->second;
    }

    std::mutex mutex_;
    std::map<std::string, Account> accounts_;  // by uid
    long nextUid_ = kFirstRegisteredUid;
};

}  // namespace

void UserAccounts::install(Server& server) {
    auto store = std::make_shared<AccountStore>();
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
}

}  // namespace backend
