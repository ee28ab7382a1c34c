/*
 * Turns account, registration, payment, order and notice calls into server requests and hands back
 * the answer as a dictionary. The usual path is that a method names its members, computes a "sign"
 * text with S over some of them, and gives the set to post, which drops missing members, sends the
 * rest through the connection made in the constructor and parses the answer. A failed request,
 * unreadable text and an answer that is not an object all come back as nothing. The avatar upload,
 * the ticket query and the social sign-in take routes of their own. The methods store no result or
 * session in the object, so this code needs no order of calls.
 */
#include "app/account/client/GetUserCenterData.h"

#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/QueryString.h"
#include "app/network/ServerSettings.h"
#include "app/network/VekOauthCommon.h"
#include "app/requests/NewPublicNetWorkConnectModth.h"
#include "app/requests/PublicForm_SendImageRequest.h"
#include "app/requests/SynchronousPost.h"
#include "app/util/Utility.h"
#include "platform/base/Json.h"

namespace {

using Text = GetUserCenterData::Text;

// Used for signatures, where a missing value has to count as empty text. Request bodies take the
// Text itself instead, so that bodyOf can still tell missing from empty.
std::string textOf(const Text& value) { return value.value_or(std::string()); }

// S over the texts of the values joined in order; a missing value counts as
// the empty text.
std::string S(std::initializer_list<std::string_view> parts) {
    // Nothing is put between the parts, so their order and exact text decide the signature: "7", a
    // missing value and "42" are signed as "742". The views may point at temporaries of the
    // calling expression; that holds because they are copied into this string before the call
    // returns.
    std::string joined;
    for (std::string_view part : parts) joined += part;
    return Utility::settingSign(base::Value(std::move(joined)));
}
// The braces matter: they select the list overload above. Without them the text would convert back
// to a Text and the function would call itself without end.
std::string S(const Text& value) { return S({textOf(value)}); }

// The lower-case MD5 hex of the text; "" for a missing one.
std::string M(const Text& value) { return VekOauthCommon::md5HexDigest(value ? base::Value(*value) : base::Value()); }

// Accepts only a JSON object. An array, a number or a failed parse gives nothing, so callers can
// look up keys without checking the kind of value first. The dictionary is returned by value,
// because the pointer leads into the parsed value, which may be gone after the call.
GetUserCenterData::Reply objectOf(const std::optional<base::Value>& parsed) {
    const base::Dictionary* object = parsed ? parsed->asDictionary() : nullptr;
    if (!object) return std::nullopt;
    return *object;
}

// No text means the request brought no answer, while a text may still fail to parse. Both end as
// nothing, so a caller cannot tell a network failure from an unreadable reply.
GetUserCenterData::Reply parsedObject(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return objectOf(base::json::parse(*text));
}

// The host setting is looked up at each call, so a changed setting applies from the next request
// on. The two texts are joined as they are, which is why the paths here begin with a slash and may
// already carry a query.
std::string oldServer(std::string_view path) {
    return ServerSettings::value(ServerSettings::kOldHost) + std::string(path);
}

// The token as the registration sends it: without NUL characters, which the
// service's JSON reader refuses.
Text withoutNulCharacters(const Text& token) {
    // A missing token stays missing and is later left out of the body. A token made only of NUL
    // characters becomes an empty text instead, which is still sent.
    if (!token) return std::nullopt;
    std::string kept;
    for (char c : *token) {
        if (c != '\0') kept += c;
    }
    return kept;
}

}  // namespace

// The client owns one connection and reuses it for the requests that go through post,
// postWithoutBody and getMovieremard.
GetUserCenterData::GetUserCenterData() : connection_(std::make_unique<NewPublicNetWorkConnectModth>()) {}

// Defined here because deleting an object held by a unique_ptr needs its full type, which this
// file includes.
GetUserCenterData::~GetUserCenterData() = default;

// A missing value leaves its key out, while an empty one is sent as "". With a missing uid,
// {"uid", uid}, {"sign", S(uid)} yields a body that holds only "sign", computed over the empty
// text.
base::Dictionary GetUserCenterData::bodyOf(std::initializer_list<Member> members) {
    base::Dictionary body;
    for (const Member& member : members) {
        if (member.value) body.set(std::string(member.key), *member.value);
    }
    return body;
}

// The reply is the return value, so the calling thread waits until the connection has finished.
// Signing is left to the callers, since each request covers different values.
GetUserCenterData::Reply GetUserCenterData::post(std::string_view path, std::initializer_list<Member> members) {
    return parsedObject(connection_->sendNewPublicPostRequestWithURL(oldServer(path), bodyOf(members)));
}

// Uses the connection's call without a body argument, so any parameter has to be part of the path
// already, as getADNotice does.
GetUserCenterData::Reply GetUserCenterData::postWithoutBody(std::string_view path) {
    return parsedObject(connection_->sendNewPublicPostRequestWithURL(oldServer(path)));
}

// ---- account and sign-in ----

GetUserCenterData::Reply GetUserCenterData::getUserLogin(const Text& account, const Text& password) {
    // A missing account is left out of the body, but a missing password is still sent, as "",
    // because M returns a plain text and never a missing value.
    return post("/ucenter/user/login", {{"account", account}, {"password", M(password)}});
}

GetUserCenterData::Reply GetUserCenterData::getuserinfo(const Text& uid) {
    return post("/ucenter/user/getuserinfo", {{"uid", uid}, {"sign", S(uid)}});
}

// Every field is optional for this code: those without a value are left out, so the request names
// only the fields the caller supplied. To send a field as blank, pass an empty text rather than no
// value.
GetUserCenterData::Reply GetUserCenterData::updateuserinfo(const Text& uid, const Text& mobile, const Text& realName,
                                                           const Text& gender, const Text& birthYear,
                                                           const Text& birthMonth, const Text& birthDay,
                                                           const Text& idCard, const Text& job) {
    // The signature covers the uid alone, so adding or removing a profile field here does not
    // change what is signed. The birth date travels as three separate members.
    return post("/ucenter/user/updateuserinfo", {{"uid", uid},
                                                 {"mobile", mobile},
                                                 {"realname", realName},
                                                 {"gender", gender},
                                                 {"byear", birthYear},
                                                 {"bmonth", birthMonth},
                                                 {"bday", birthDay},
                                                 {"idcard", idCard},
                                                 {"vocationid", job},
                                                 {"sign", S(uid)}});
}

GetUserCenterData::Reply GetUserCenterData::getUcenterUpdateNimane(const Text& uid, const Text& nickname) {
    return post("/ucenter/user/updateuname", {{"uid", uid}, {"uname", nickname}, {"sign", S(uid)}});
}

GetUserCenterData::Reply GetUserCenterData::getUCenterUpdatePassword(const Text& uid, const Text& oldPassword,
                                                                     const Text& newPassword,
                                                                     const Text& repeatedPassword) {
    // The digests are kept in locals because the same texts go into the body and into the
    // signature. The signed order is uid, old password, new digest, repeated digest, each exactly
    // as it is sent.
    const std::string newDigest = M(newPassword);
    const std::string repeatedDigest = M(repeatedPassword);
    return post("/ucenter/user/updatepassword",
                {{"uid", uid},
                 {"oldpwd", oldPassword},
                 {"newpwd1", newDigest},
                 {"newpwd2", repeatedDigest},
                 {"sign", S({textOf(uid), textOf(oldPassword), newDigest, repeatedDigest})}});
}

GetUserCenterData::Reply GetUserCenterData::getUserHeadPhotoImage(const Text& uid,
                                                                  const std::shared_ptr<const ui::Image>& image) {
    // This request is a multipart form, so it bypasses bodyOf and has to apply the same rule by
    // hand: a missing uid adds no part, while the signature is added in either case.
    PublicForm_SendImageRequest::TextParts texts;
    if (uid) texts.emplace_back("uid", *uid);
    texts.emplace_back("sign", S(uid));
    // postMultipart gives an already parsed value, so only the object check remains to be done
    // here and parsedObject would be the wrong helper. The picture goes as a JPEG part at the
    // class's avatar quality.
    return objectOf(PublicForm_SendImageRequest::postMultipart(
        oldServer("/ucenter/user/avatar"), texts,
        PublicForm_SendImageRequest::jpegPart("imgFile", image, kAvatarJpegQuality)));
}

// ---- registration ----

GetUserCenterData::Reply GetUserCenterData::getUserRegister(const Text& mobile, const Text& password,
                                                            const Text& repeatedPassword, const Text& openId,
                                                            const Text& bindType, const Text& nickName,
                                                            const Text& birthDay, const Text& sex) {
    // The two passwords are not compared here; both digests are sent. The signature takes the
    // mobile number and then the two digests, and its order comes from the list given to S, not
    // from the order of the body members. Nickname, birthday, sex and the open id stay outside it.
    const std::string digest = M(password);
    const std::string repeatedDigest = M(repeatedPassword);
    return post("/ucenter/user/register", {{"mobile", mobile},
                                           {"pwd1", digest},
                                           {"pwd2", repeatedDigest},
                                           {"sign", S({textOf(mobile), digest, repeatedDigest})},
                                           {"nick", nickName},
                                           {"birthday", birthDay},
                                           {"sex", sex},
                                           {"open_id", openId},
                                           {"bind_type", bindType}});
}

// Registers with a token in place of a password: the digest sent as "password" is the MD5 of the
// token itself.
GetUserCenterData::Reply GetUserCenterData::getThirdregisterWithToken(const Text& token, const Text& userName,
                                                                      const Text& type) {
    // The token is stripped before anything else is derived from it, since the body, the digest
    // and the signature must all rest on the same text. With no token and type "2", "token" is
    // left out, "password" is "" and the signed text is just "2".
    const Text sent = withoutNulCharacters(token);
    const std::string digest = M(sent);
    return post("/ucenter/user/registerbytoken", {{"token", sent},
                                                  {"tokentype", type},
                                                  {"password", digest},
                                                  {"uname", userName},
                                                  {"sign", S({textOf(sent), textOf(type), digest})}});
}

// Posts to the same path as getUserRegister with a different set of members: one digest under
// "password" instead of a pair, and the name under "uname" instead of "nick".
GetUserCenterData::Reply GetUserCenterData::getregisterFromApp(const Text& mobile, const Text& password,
                                                               const Text& userName) {
    return post("/ucenter/user/register", {{"mobile", mobile}, {"password", M(password)}, {"uname", userName}});
}

// ---- SMS codes and the mobile number ----

GetUserCenterData::Reply GetUserCenterData::getverifycode(const Text& mobile) {
    // The mobile number is signed here in the place where other requests sign the uid, so a code
    // can be requested before any user id is known.
    return post("/ucenter/user/getverifycode", {{"mobile", mobile}, {"sign", S(mobile)}});
}

// The signed order is the code and then the mobile number, the reverse of the parameters: code
// "1234" and mobile "555" are signed as "1234555". Reordering the list to match the parameters
// would change the signature.
GetUserCenterData::Reply GetUserCenterData::getCheckVerifycode(const Text& mobile, const Text& code) {
    return post("/ucenter/user/checkVerifyCode",
                {{"verifycode", code}, {"mobile", mobile}, {"sign", S({textOf(code), textOf(mobile)})}});
}

GetUserCenterData::Reply GetUserCenterData::getmobilestatus(const Text& uid) {
    return post("/ucenter/user/getmobilestatus", {{"uid", uid}, {"sign", S(uid)}});
}

// Three texts bind a number, while the overload with four replaces one and posts to another path.
// The argument count alone picks between them, so a dropped or added argument still compiles but
// makes a different request.
GetUserCenterData::Reply GetUserCenterData::bindmobile(const Text& uid, const Text& mobile, const Text& code) {
    return post("/ucenter/user/bindmobile", {{"uid", uid},
                                             {"mobile", mobile},
                                             {"verifycode", code},
                                             {"sign", S({textOf(uid), textOf(mobile), textOf(code)})}});
}

// The current number comes before the new one in both the parameters and the signed text: uid "7",
// "555", "666" and code "12" are signed as "755566612".
GetUserCenterData::Reply GetUserCenterData::bindmobile(const Text& uid, const Text& mobile, const Text& newMobile,
                                                       const Text& code) {
    return post("/ucenter/user/updatemobile",
                {{"uid", uid},
                 {"mobile", mobile},
                 {"newmobile", newMobile},
                 {"verifycode", code},
                 {"sign", S({textOf(uid), textOf(mobile), textOf(newMobile), textOf(code)})}});
}

// The application value is signed between the uid and the mobile number, and all three are signed
// just as they are sent.
GetUserCenterData::Reply GetUserCenterData::getSaveappmobile(const Text& uid, const Text& app, const Text& mobile) {
    return post(
        "/ucenter/user/saveappmobile",
        {{"uid", uid}, {"app", app}, {"mobile", mobile}, {"sign", S({textOf(uid), textOf(app), textOf(mobile)})}});
}

// ---- pay password and security questions ----

GetUserCenterData::Reply GetUserCenterData::getUserIsOpenPassWord(const Text& uid) {
    return post("/ucenter/user/getpaypasswordstatus", {{"uid", uid}, {"sign", S(uid)}});
}

GetUserCenterData::Reply GetUserCenterData::setPayPassWord(const Text& uid, const Text& payPassword,
                                                           const Text& repeatedPassword, const Text& question1,
                                                           const Text& answer1, const Text& question2,
                                                           const Text& answer2, const Text& question3,
                                                           const Text& answer3) {
    // Pay passwords go through S, not through M as sign-in passwords do, and the results are then
    // signed again together with the uid. A missing pay password therefore sends the signature of
    // the empty text, where M would give "".
    const std::string digest = S(payPassword);
    const std::string repeatedDigest = S(repeatedPassword);
    // The first question and answer use keys without a number, and the others end in 2 and 3. None
    // of the six takes part in the signature.
    return post("/ucenter/user/setpaypassword", {{"uid", uid},
                                                 {"pwd1", digest},
                                                 {"pwd2", repeatedDigest},
                                                 {"question", question1},
                                                 {"answer", answer1},
                                                 {"question2", question2},
                                                 {"answer2", answer2},
                                                 {"question3", question3},
                                                 {"answer3", answer3},
                                                 {"sign", S({textOf(uid), digest, repeatedDigest})}});
}

GetUserCenterData::Reply GetUserCenterData::changeUserPayPassWord(const Text& uid, const Text& oldPassword,
                                                                  const Text& newPassword, const Text& repeatedPassword,
                                                                  const Text& code) {
    // All three passwords are digested before signing, so the signature is built from the digests
    // in the body and never from the raw texts. The code comes last in the signed text.
    const std::string oldDigest = S(oldPassword);
    const std::string newDigest = S(newPassword);
    const std::string repeatedDigest = S(repeatedPassword);
    return post("/ucenter/user/updatepaypassword",
                {{"uid", uid},
                 {"oldpwd", oldDigest},
                 {"newpwd1", newDigest},
                 {"newpwd2", repeatedDigest},
                 {"verifycode", code},
                 {"sign", S({textOf(uid), oldDigest, newDigest, repeatedDigest, textOf(code)})}});
}

// Each answer comes before its question here, the reverse of setPayPassWord. All parameters have
// the same type, so the compiler does not notice a swapped pair.
GetUserCenterData::Reply GetUserCenterData::reSetPayPassWord(const Text& uid, const Text& answer1,
                                                             const Text& question1, const Text& answer2,
                                                             const Text& question2, const Text& answer3,
                                                             const Text& question3, const Text& newPassword,
                                                             const Text& repeatedPassword, const Text& code) {
    // Only the uid and the code are signed. The new password digests are needed just once, in the
    // body, which is why they have no locals as in changeUserPayPassWord.
    return post("/ucenter/user/resetpaypassword", {{"uid", uid},
                                                   {"answer", answer1},
                                                   {"question", question1},
                                                   {"answer2", answer2},
                                                   {"question2", question2},
                                                   {"answer3", answer3},
                                                   {"question3", question3},
                                                   {"newpwd1", S(newPassword)},
                                                   {"newpwd2", S(repeatedPassword)},
                                                   {"verifycode", code},
                                                   {"sign", S({textOf(uid), textOf(code)})}});
}

// The digest is computed once and used twice, so that the "pwd" member and the signed text cannot
// differ.
GetUserCenterData::Reply GetUserCenterData::getCheckPayPassward(const Text& uid, const Text& payPassword) {
    const std::string digest = S(payPassword);
    return post("/ucenter/user/checkPayPassword", {{"uid", uid}, {"pwd", digest}, {"sign", S({textOf(uid), digest})}});
}

GetUserCenterData::Reply GetUserCenterData::getSecurityQuestion(const Text& uid) {
    return post("/ucenter/user/getSecurityQuestion", {{"uid", uid}, {"sign", S(uid)}});
}

// Posts to the reset path, while the method below, whose name differs by one letter, posts to the
// check path. Arguments and body are the same for both, so calling the wrong one still compiles.
GetUserCenterData::Reply GetUserCenterData::getCheckSecrectQuestion(const Text& uid, const Text& question1,
                                                                    const Text& answer1, const Text& question2,
                                                                    const Text& answer2, const Text& question3,
                                                                    const Text& answer3) {
    return postSecurityAnswers("/ucenter/user/resetSecretQuestion", uid, {question1, answer1},
                               {question2, answer2}, {question3, answer3});
}

GetUserCenterData::Reply GetUserCenterData::getCheckSecretQuestion(const Text& uid, const Text& question1,
                                                                   const Text& answer1, const Text& question2,
                                                                   const Text& answer2, const Text& question3,
                                                                   const Text& answer3) {
    return postSecurityAnswers("/ucenter/user/checkSecretQuestion", uid, {question1, answer1},
                               {question2, answer2}, {question3, answer3});
}

// Holds the body shared by the two requests above, so their keys and signature stay in step. Only
// the uid is signed, and a question or answer without a value is left out of the body.
GetUserCenterData::Reply GetUserCenterData::postSecurityAnswers(std::string_view path, const Text& uid,
                                                                const Answer& first, const Answer& second,
                                                                const Answer& third) {
    return post(path, {{"uid", uid},
                       {"question", first.question},
                       {"answer", first.answer},
                       {"question2", second.question},
                       {"answer2", second.answer},
                       {"question3", third.question},
                       {"answer3", third.answer},
                       {"sign", S(uid)}});
}

// ---- balance, top-ups and orders ----

GetUserCenterData::Reply GetUserCenterData::getdeposit(const Text& uid) {
    return post("/ucenter/user/getdeposit", {{"uid", uid}, {"sign", S(uid)}});
}

// The amount stays a text from caller to server and is never reformatted. "10" and "10.0" are
// different values to the signature: with uid "7" the signed texts are "710" and "710.0".
GetUserCenterData::Reply GetUserCenterData::getReChargeData(const Text& uid, const Text& amount) {
    return post("/ucenter/order/createdeposit",
                {{"uid", uid}, {"money", amount}, {"sign", S({textOf(uid), textOf(amount)})}});
}

GetUserCenterData::Reply GetUserCenterData::getDepositRecordData(const Text& uid, const Text& /*year*/) {
    return post("/ucenter/user/getdepositrecord", {{"uid", uid}, {"sign", S(uid)}});
}

// Looks up a top-up by its order number alone; that number is also the signed value, and no uid is
// sent.
GetUserCenterData::Reply GetUserCenterData::getDepositstatus(const Text& orderNumber) {
    return post("/ucenter/order/getdepositstatus", {{"order_sn", orderNumber}, {"sign", S(orderNumber)}});
}

// The signature covers all four values in parameter order. A missing one drops out of the body and
// adds nothing to the signed text.
GetUserCenterData::Reply GetUserCenterData::getSavecurrency(const Text& uid, const Text& currency, const Text& appId,
                                                            const Text& orderNumber) {
    return post("/ucenter/currency/makecurrency",
                {{"uid", uid},
                 {"currency", currency},
                 {"appid", appId},
                 {"order_sn", orderNumber},
                 {"sign", S({textOf(uid), textOf(currency), textOf(appId), textOf(orderNumber)})}});
}

// Returns the server's text unparsed, which is why it calls the connection directly instead of
// going through post. The caller gets nothing only when the connection gave no text, and has to
// interpret the content itself.
std::optional<std::string> GetUserCenterData::getMovieremard(const Text& uid, const Text& action) {
    return connection_->sendNewPublicPostRequestWithURL(
        oldServer("/ucenter/credit/getmoviereward"),
        bodyOf({{"uid", uid}, {"action", action}, {"sign", S({textOf(uid), textOf(action)})}}));
}

// Statuses, amount and time are passed on as the caller's texts, with no check or conversion. The
// source and its order number are the values getUpdateUserOrder sends again with a later status.
GetUserCenterData::Reply GetUserCenterData::getCreateUserOrder(const Text& uid, const Text& orderStatus,
                                                               const Text& payStatus, const Text& amount,
                                                               const Text& source, const Text& sourceTitle,
                                                               const Text& sourceOrderNumber, const Text& confirmTime) {
    return post("/ucenter/order/create", {{"uid", uid},
                                          {"order_status", orderStatus},
                                          {"pay_status", payStatus},
                                          {"order_amount", amount},
                                          {"source", source},
                                          {"source_order_title", sourceTitle},
                                          {"source_order_sn", sourceOrderNumber},
                                          {"confirm_time", confirmTime}});
}

// Source and source order number come before the statuses here, but after them in
// getCreateUserOrder. As all are of the same type, arguments copied from one call to the other
// would compile in the wrong places.
GetUserCenterData::Reply GetUserCenterData::getUpdateUserOrder(const Text& uid, const Text& source,
                                                               const Text& sourceOrderNumber, const Text& orderStatus,
                                                               const Text& payStatus, const Text& payTime) {
    return post("/ucenter/order/update", {{"uid", uid},
                                          {"source", source},
                                          {"source_order_sn", sourceOrderNumber},
                                          {"order_status", orderStatus},
                                          {"pay_status", payStatus},
                                          {"pay_time", payTime}});
}

// Takes the same arguments and builds the same body as checkOrderRecode; only the path, list
// against statement, sets them apart.
GetUserCenterData::Reply GetUserCenterData::getOrderRecode(const Text& uid) {
    return post("/ucenter/order/list", {{"uid", uid}, {"sign", S(uid)}});
}

GetUserCenterData::Reply GetUserCenterData::checkOrderRecode(const Text& uid) {
    return post("/ucenter/order/statement", {{"uid", uid}, {"sign", S(uid)}});
}

// The order id is signed after the uid, so both must be the very texts placed in the body.
GetUserCenterData::Reply GetUserCenterData::deleteOrderRecode(const Text& uid, const Text& orderId) {
    return post("/ucenter/order/delete",
                {{"uid", uid}, {"order_id", orderId}, {"sign", S({textOf(uid), textOf(orderId)})}});
}

GetUserCenterData::Reply GetUserCenterData::getBuyTickets(const Text& coachOrderId) {
    // This query goes to the content platform's host and carries its id in the address, so the id
    // has to be encoded. A missing id still leaves "order_id=" with nothing after it, because
    // textOf turns it into an empty text.
    const std::string address = ServerSettings::value(ServerSettings::kContentPlatformHost) +
                                "/coach/order/getdetail?order_id=" + QueryString::encodeComponent(textOf(coachOrderId));
    // The request is a POST with JSON headers and an empty body, sent without the client's
    // connection. The thread waits here too, and the reply passes the same object check as the
    // others.
    return parsedObject(
        SynchronousPost::sendForText(SynchronousPost::request(address, SynchronousPost::jsonHeaders(), base::Data())));
}

// ---- push binding, favourites and notices ----

GetUserCenterData::Reply GetUserCenterData::getMcenterPushBind(const Text& channelId, const Text& pushUserId,
                                                               const Text& uid, const Text& os, const Text& device,
                                                               const Text& appVersion, const Text& platform) {
    // Two different ids are sent: "user_id" is the push service's user and "uid" is the account.
    // getmcenterPushCancelBind takes them in the same order, and mixing them up would still
    // compile.
    return post("/mcenter/push/bind", {{"channel_id", channelId},
                                       {"user_id", pushUserId},
                                       {"uid", uid},
                                       {"os", os},
                                       {"device", device},
                                       {"norvekt_version", appVersion},
                                       {"platform", platform}});
}

GetUserCenterData::Reply GetUserCenterData::getmcenterPushCancelBind(const Text& pushUserId, const Text& uid) {
    return post("/mcenter/push/cancelbind", {{"user_id", pushUserId}, {"uid", uid}});
}

GetUserCenterData::Reply GetUserCenterData::getMcenterPushGetnews() { return postWithoutBody("/mcenter/push/getnews"); }

// The path already holds a query that names the method, and the uid and signature travel in the
// body, so nothing has to be appended to the address.
GetUserCenterData::Reply GetUserCenterData::getCollectionTimerData(const Text& uid) {
    return post("/json?method=getcollectednewsbytimeline", {{"uid", uid}, {"sign", S(uid)}});
}

GetUserCenterData::Reply GetUserCenterData::getCollectionNumbers(const Text& uid) {
    return post("/news/favs/myfav/", {{"uid", uid}, {"sign", S(uid)}});
}

// A missing uid asks for the notice without any query, whereas an empty uid still sends "?uid=".
// Callers with no signed-in user should pass no value if they want the plain request.
GetUserCenterData::Reply GetUserCenterData::getADNotice(const Text& uid) {
    // The uid is one query value: encoded, it cannot add parameters.
    if (!uid) return postWithoutBody("/ucenter/productNotice/getnotice");
    return postWithoutBody("/ucenter/productNotice/getnotice?uid=" + QueryString::encodeComponent(*uid));
}

// ---- the social sign-in query ----

QVHTTPRequestOperation::Pointer GetUserCenterData::thirdLogin(const std::string& bindType, const std::string& openId,
                                                              QVHTTPRequestOperation::Success success,
                                                              QVHTTPRequestOperation::Failure failure) {
    // Both values are plain strings, so they are sent even when empty. Only the open id is signed;
    // the bind type is not part of the signed text.
    const base::Dictionary parameters{{"bind_type", bindType}, {"open_id", openId}, {"sign", S({openId})}};
    // Unlike the other requests, this one goes through the shared engine to the new host as a GET
    // and reports through the two callbacks. The returned operation stands for the request, not
    // for its answer, and the callbacks are moved into the engine call.
    return QVHTTPRequestEngine::getInstance()->GET(
        ServerSettings::value(ServerSettings::kNewHost) + "/ucenter/user/thirdLogin", parameters, std::move(success),
        std::move(failure));
}
