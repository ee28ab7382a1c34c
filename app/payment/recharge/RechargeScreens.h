#pragma once

// Adds the account recharge's screens to the kit's screen table. No screen
// of the application opens them yet; they are reachable by name:
//   "RechargeViewController"        properties "marst_phoneNum" (the
//                                   account's mobile number) and
//                                   "remainMoney_str" (the balance text);
//   "RechargeDetailViewController"  no properties;
//   "MakeSureRecharge"              properties "payType", "orderNum" and
//                                   "orderTitle".
void registerRechargeScreens();
