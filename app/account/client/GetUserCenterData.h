#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/network/QVHTTPRequestOperation.h"
#include "platform/base/Value.h"

class NewPublicNetWorkConnectModth;
namespace ui {
class Image;
}

// The client of the user-centre service: accounts, sign-in and
// registration, SMS codes, mobile binding, personal data and avatar, login
// and pay passwords, security questions, balance and top-ups, orders,
// favourites, product notices and the push binding.
//
// Each operation is one blocking HTTP POST with a JSON body (the members as
// listed beside it) to the old application server, and returns the reply
// parsed as a JSON object: nothing when there was no connection, the status
// was not 200 or the reply is not a JSON object. Errors the server reports
// come back inside a normal reply ("errorCode" not 0, "errorMsg" not empty)
// and are passed through unchanged.
//
// Signs: S(x) is Utility::settingSign (the salted double MD5); a sign over
// several values signs their texts joined in the order given. Passwords
// never travel in plain: a login password goes as M(x), the lower-case MD5
// hex of its UTF-8 bytes, a pay password as S(x). S(uid) is all that
// authorises a user-centre call: the service speaks no other scheme.
//
// An argument may be nothing (a value the caller does not have): its member
// is left out of the body, and signs read it as the empty text; the other
// members and the sign are always sent.
//
// Every operation blocks its calling thread until the reply arrives or the
// platform's time-out passes: call it on a worker thread and hand the reply
// to the main thread. An instance serves one thread at a time, for any
// number of operations in turn. Nothing here logs tokens, digests or signs.
class GetUserCenterData {
public:
    using Text = std::optional<std::string>;
    using Reply = std::optional<base::Dictionary>;

    static constexpr std::string_view kAvatarBoundary = "14737809831466499882746641449";
    static constexpr double kAvatarJpegQuality = 1.0;

    GetUserCenterData();
    ~GetUserCenterData();

    // ---- account and sign-in ----
    // "/ucenter/user/login": account, password = M(password); no sign.
    Reply getUserLogin(const Text& account, const Text& password);
    // "/ucenter/user/getuserinfo": uid, sign = S(uid).
    Reply getuserinfo(const Text& uid);
    // "/ucenter/user/updateuserinfo": uid, mobile, realname, gender, byear,
    // bmonth, bday, idcard, vocationid, sign = S(uid).
    Reply updateuserinfo(const Text& uid, const Text& mobile, const Text& realName, const Text& gender,
                         const Text& birthYear, const Text& birthMonth, const Text& birthDay, const Text& idCard,
                         const Text& job);
    // "/ucenter/user/updateuname": uid, uname, sign = S(uid).
    Reply getUcenterUpdateNimane(const Text& uid, const Text& nickname);
    // "/ucenter/user/updatepassword": uid, oldpwd (the old digest as given),
    // newpwd1 = M(new), newpwd2 = M(repeated),
    // sign = S(uid + old + M(new) + M(repeated)).
    Reply getUCenterUpdatePassword(const Text& uid, const Text& oldPassword, const Text& newPassword,
                                   const Text& repeatedPassword);
    // "/ucenter/user/avatar": a multipart form of uid, sign = S(uid) and the
    // picture as JPEG ("imgFile", "image.jpg"), left out when it cannot be
    // encoded. The reply is read whatever its status.
    Reply getUserHeadPhotoImage(const Text& uid, const std::shared_ptr<const ui::Image>& image);

    // ---- registration ----
    // "/ucenter/user/register": mobile, pwd1 = M(password),
    // pwd2 = M(repeated), sign = S(mobile + pwd1 + pwd2), nick, birthday, sex,
    // open_id, bind_type.
    Reply getUserRegister(const Text& mobile, const Text& password, const Text& repeatedPassword, const Text& openId,
                          const Text& bindType, const Text& nickName, const Text& birthDay, const Text& sex);
    // "/ucenter/user/registerbytoken": token, tokentype, password = M(token),
    // uname, sign = S(token + type + M(token)); the token without any NUL
    // character.
    Reply getThirdregisterWithToken(const Text& token, const Text& userName, const Text& type);
    // "/ucenter/user/register": mobile, password = M(password), uname; no sign.
    Reply getregisterFromApp(const Text& mobile, const Text& password, const Text& userName);

    // ---- SMS codes and the mobile number ----
    // "/ucenter/user/getverifycode": mobile, sign = S(mobile).
    Reply getverifycode(const Text& mobile);
    // "/ucenter/user/checkVerifyCode": verifycode, mobile,
    // sign = S(code + mobile) (the code first).
    Reply getCheckVerifycode(const Text& mobile, const Text& code);
    // "/ucenter/user/getmobilestatus": uid, sign = S(uid).
    Reply getmobilestatus(const Text& uid);
    // "/ucenter/user/bindmobile": uid, mobile, verifycode,
    // sign = S(uid + mobile + code).
    Reply bindmobile(const Text& uid, const Text& mobile, const Text& code);
    // "/ucenter/user/updatemobile": uid, mobile, newmobile, verifycode,
    // sign = S(uid + mobile + new mobile + code).
    Reply bindmobile(const Text& uid, const Text& mobile, const Text& newMobile, const Text& code);
    // "/ucenter/user/saveappmobile": uid, app, mobile,
    // sign = S(uid + app + mobile).
    Reply getSaveappmobile(const Text& uid, const Text& app, const Text& mobile);

    // ---- pay password and security questions ----
    // "/ucenter/user/getpaypasswordstatus": uid, sign = S(uid).
    Reply getUserIsOpenPassWord(const Text& uid);
    // "/ucenter/user/setpaypassword": uid, pwd1 = S(pay password),
    // pwd2 = S(repeated), question, answer, question2, answer2, question3,
    // answer3, sign = S(uid + pwd1 + pwd2).
    Reply setPayPassWord(const Text& uid, const Text& payPassword, const Text& repeatedPassword, const Text& question1,
                         const Text& answer1, const Text& question2, const Text& answer2, const Text& question3,
                         const Text& answer3);
    // "/ucenter/user/updatepaypassword": uid, oldpwd = S(old),
    // newpwd1 = S(new), newpwd2 = S(repeated), verifycode,
    // sign = S(uid + oldpwd + newpwd1 + newpwd2 + code).
    Reply changeUserPayPassWord(const Text& uid, const Text& oldPassword, const Text& newPassword,
                                const Text& repeatedPassword, const Text& code);
    // "/ucenter/user/resetpaypassword": uid, answer, question, answer2,
    // question2, answer3, question3, newpwd1 = S(new), newpwd2 = S(repeated),
    // verifycode, sign = S(uid + code).
    Reply reSetPayPassWord(const Text& uid, const Text& answer1, const Text& question1, const Text& answer2,
                           const Text& question2, const Text& answer3, const Text& question3, const Text& newPassword,
                           const Text& repeatedPassword, const Text& code);
    // "/ucenter/user/checkPayPassword": uid, pwd = S(pay password),
    // sign = S(uid + pwd).
    Reply getCheckPayPassward(const Text& uid, const Text& payPassword);
    // "/ucenter/user/getSecurityQuestion": uid, sign = S(uid).
    Reply getSecurityQuestion(const Text& uid);
    // "/ucenter/user/resetSecretQuestion" and "/ucenter/user/checkSecretQuestion":
    // uid, question, answer, question2, answer2, question3, answer3, sign = S(uid).
    Reply getCheckSecrectQuestion(const Text& uid, const Text& question1, const Text& answer1, const Text& question2,
                                  const Text& answer2, const Text& question3, const Text& answer3);
    Reply getCheckSecretQuestion(const Text& uid, const Text& question1, const Text& answer1, const Text& question2,
                                 const Text& answer2, const Text& question3, const Text& answer3);

    // ---- balance, top-ups and orders ----
    // "/ucenter/user/getdeposit": uid, sign = S(uid).
    Reply getdeposit(const Text& uid);
    // "/ucenter/order/createdeposit": uid, money, sign = S(uid + amount).
    Reply getReChargeData(const Text& uid, const Text& amount);
    // "/ucenter/user/getdepositrecord": uid, sign = S(uid); the year is not sent.
    Reply getDepositRecordData(const Text& uid, const Text& year);
    // "/ucenter/order/getdepositstatus": order_sn, sign = S(order number).
    Reply getDepositstatus(const Text& orderNumber);
    // "/ucenter/currency/makecurrency": uid, currency, appid, order_sn,
    // sign = S(uid + currency + application id + order number).
    Reply getSavecurrency(const Text& uid, const Text& currency, const Text& appId, const Text& orderNumber);
    // "/ucenter/credit/getmoviereward": uid, action, sign = S(uid + action);
    // the reply text as it came (status 200 only), unparsed.
    std::optional<std::string> getMovieremard(const Text& uid, const Text& action);
    // "/ucenter/order/create": uid, order_status, pay_status, order_amount,
    // source, source_order_title, source_order_sn, confirm_time; no sign.
    Reply getCreateUserOrder(const Text& uid, const Text& orderStatus, const Text& payStatus, const Text& amount,
                             const Text& source, const Text& sourceTitle, const Text& sourceOrderNumber,
                             const Text& confirmTime);
    // "/ucenter/order/update": uid, source, source_order_sn, order_status,
    // pay_status, pay_time; no sign.
    Reply getUpdateUserOrder(const Text& uid, const Text& source, const Text& sourceOrderNumber,
                             const Text& orderStatus, const Text& payStatus, const Text& payTime);
    // "/ucenter/order/list", "/ucenter/order/statement": uid, sign = S(uid).
    Reply getOrderRecode(const Text& uid);
    Reply checkOrderRecode(const Text& uid);
    // "/ucenter/order/delete": uid, order_id, sign = S(uid + order id).
    Reply deleteOrderRecode(const Text& uid, const Text& orderId);
    // The content platform's "/coach/order/getdetail?order_id=<id>", with an
    // empty body ("Content-Length" 0); the id is percent-encoded.
    Reply getBuyTickets(const Text& coachOrderId);

    // ---- push binding, favourites and notices ----
    // "/mcenter/push/bind": channel_id, user_id, uid, os, device,
    // norvekt_version, platform; no sign.
    Reply getMcenterPushBind(const Text& channelId, const Text& pushUserId, const Text& uid, const Text& os,
                             const Text& device, const Text& appVersion, const Text& platform);
    // "/mcenter/push/cancelbind": user_id, uid; no sign.
    Reply getmcenterPushCancelBind(const Text& pushUserId, const Text& uid);
    // "/mcenter/push/getnews", without a body.
    Reply getMcenterPushGetnews();
    // "/json?method=getcollectednewsbytimeline" and "/news/favs/myfav/":
    // uid, sign = S(uid).
    Reply getCollectionTimerData(const Text& uid);
    Reply getCollectionNumbers(const Text& uid);
    // "/ucenter/productNotice/getnotice?uid=<uid, percent-encoded>", or the
    // general notice "/ucenter/productNotice/getnotice" without a uid;
    // without a body.
    Reply getADNotice(const Text& uid);

    // ---- the social sign-in query, on the new application server ----
    // GET "/ucenter/user/thirdLogin" through the shared request engine with
    // bind_type (the social kind: "1" WeChat, "2" Sina Weibo, "3" QQ),
    // open_id (the platform's access token: the service reads it from the
    // query) and sign = S(open_id). The callbacks run on the main queue; the
    // operation is returned so the caller may cancel it. Does not block.
    static QVHTTPRequestOperation::Pointer thirdLogin(const std::string& bindType, const std::string& openId,
                                                      QVHTTPRequestOperation::Success success,
                                                      QVHTTPRequestOperation::Failure failure);

    GetUserCenterData(const GetUserCenterData&) = delete;
    GetUserCenterData& operator=(const GetUserCenterData&) = delete;

private:
    struct Member {
        std::string_view key;
        Text value;
    };
    // The present members, in order.
    static base::Dictionary bodyOf(std::initializer_list<Member> members);
    // POSTs bodyOf(members) as JSON to the old application server's path.
    Reply post(std::string_view path, std::initializer_list<Member> members);
    // A security question and its answer.
    struct Answer {
        const Text& question;
        const Text& answer;
    };
    // POSTs uid, the three questions with their answers and sign = S(uid).
    Reply postSecurityAnswers(std::string_view path, const Text& uid, const Answer& first, const Answer& second,
                              const Answer& third);
    // POSTs nothing to the old application server's path.
    Reply postWithoutBody(std::string_view path);

    std::unique_ptr<NewPublicNetWorkConnectModth> connection_;
};
