#pragma once

namespace backend {

class Server;

// The user-centre accounts that change within a run, so no reply file can
// play them: registration, then sign-in and the user's information for the
// new account. Routes on host.old, JSON bodies, as the service speaks:
//   POST /ucenter/user/register     mobile, pwd1 (or password), nick (or uname),
//        birthday ("1990-5-3") and sex ("1" or "2"), kept as the personal
//        data "byear", "bmonth", "bday" and "gender" below
//        a number not yet known gets the next uid from 10100 →
//        "data":{"uid","uname","sessionid"}; a known one errorCode 1
//        "该手机号已注册"; no mobile or no password, or a "pwd2" that is not
//        "pwd1", errorCode 1
//   POST /ucenter/user/login        account, password (the MD5 hex digest)
//        a registered number or a seed account below with its digest →
//        "data":{"uid","uname","avatar","sessionid"}; a wrong digest
//        errorCode 1 "帐号或密码错误"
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
//        bound (the code "000000" is refused with errorCode 2, a number of
//        another account with errorCode 1)
// Seed accounts kept in code (their account names cannot be file variants):
//   "citizen@quvimarsk.test", password "qv123456": uid 10090, an e-mail
//   account with no mobile number bound;
//   "13500135000", password "qv123456": signs in as 10087, whose reply
//   files ask for its security questions to be set again.
// Every other request on these paths (any uid or account not listed here)
// goes on to the reply folder, which knows "13800138000" and the users
// 10086 to 10088 and 20001 to 20003.
class UserAccounts {
public:
    // Registers a fresh store's routes on the server.
    static void install(Server& server);
};

}  // namespace backend
