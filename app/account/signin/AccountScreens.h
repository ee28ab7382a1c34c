#pragma once

// Adds the account screens that other libraries open by class name to the
// kit's screen table:
// - "NewLoginViewController" with the opener's "backType" (0 dismisses,
//   1 pops, 2 removes its view) and "isComeFromTraffic" (true when it is
//   presented over a feature);
// - "UserCenterViewController", the user centre;
// - "RegisterOneViewController", the phone step of registration, with
//   "isComeFromTraffic" (true when presented), and after a social sign-in
//   "isComeFromThirdLogin", "open_id" and "bind_type";
// - "PersonalDataViewController", the personal data, which the user centre
//   pushes;
// - "ThirdBindController" and "ChangeDataViewController", the social
//   account binding and the personal-data editing form, which no screen
//   opens: they are reached by name only;
// - "ClauseWebViewController", the terms page for its "url_string", which
//   no screen opens either;
// - "UserBindingMobileViewController", mobile binding, with "loginType",
//   "checkUser" and "isComeFromLogin" from the sign-in screen, or
//   "str_head_url" (the avatar's address) from another opener;
// - "MyCollectingViewController", the favourites list;
// - "PayPasswordViewController", the first step of turning the pay
//   password on, with "isfilm" (true when a payment opens it);
// - "ChangePayPasswordViewController", the pay-password change, with
//   "str_mobilePhone" (the bound mobile number), which no screen opens: it
//   is reached by name only;
// - "EndSefetyPassViewController", the last step of renewing the security
//   questions;
// - "AccountSafety", the security centre, and "OneSefetViewController", the
//   first screen of the security-question reset, which the user centre
//   pushes;
// - "SeekBackPassWord", the first step of recovering a forgotten pay
//   password, with "str_mobilePhone" (the bound mobile number), which no
//   screen opens: it is reached by name only.
void registerAccountScreens();
