#pragma once

// Adds the user's bill screens to the kit's screen table:
//   "QVOnlineOrderViewController"  "orderList": the bills (an array), as the
//                                  user centre fetched them;
//   "MyOrderInfomation"            "hasOrder": the number of the user's
//                                  orders (0 shows the empty receipt; absent,
//                                  the list is loaded). No screen opens it: it
//                                  is reachable by name only;
//   "CheckingOrder"                no properties (the statement).
void registerTicketBillScreens();
