#pragma once

// Adds the news section's screens to the kit's screen table, so that other
// libraries open them by class name:
//   "QVInfor_MainTabBarController"  the news section (its five tabs)
//   "InforViewController"           the channel home alone
//   "PublicOtherNewsViewController" one channel's list ("channelId",
//                                   "modelTitle": texts)
//   "NewsListViewController"        a list of given records ("newsList":
//                                   News, Advertising and Subject records;
//                                   "isMore": a "更多" row after them)
//   "NewListSequence"               the column ordering ("list": the
//                                   channels, Channel records, in bar order)
//   "QVNewsDetailViewController"    a parsed news detail ("linkURL": text)
void registerNewsScreens();
