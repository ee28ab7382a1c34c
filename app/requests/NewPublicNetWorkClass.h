#pragma once

// Turns the arguments of the older screens into one request each (push
// binding, taxi orders, comments, channel adverts, electricity and water
// account binding, news favourites, ticket adverts, module-click statistics,
// weibo counts) and returns the parsed JSON reply. Every call blocks its
// thread: callers run it on a worker thread and hand the result to the main
// thread. One object serves one thread at a time.
//
// Results are nothing when the exchange failed, the status was not 200
// (except where said) or the reply is not JSON.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/requests/NewPublicNetWorkConnectModth.h"
#include "platform/base/Value.h"

class NewPublicNetWorkClass {
public:
    NewPublicNetWorkClass();

    // ---- the content platform; replies dropped unless a result is named ----
    void sendBindInformation(const base::Dictionary& body);         // "/mcenter/push/bind/"
    void sendBindCarInformation(const base::Dictionary& body);      // "/taxi/main/adduser/"
    void sendCancelBindInformation(const base::Dictionary& body);   // "/mcenter/push/cancelbind/"
    void getCancelOrderinfo(const base::Dictionary& body);          // "/taxi/main/deleteorder/"
    std::optional<base::Value> getOrderinfo(const base::Dictionary& body);  // "/taxi/main/getorderinfo/"
    void sendStatisticsCarInformation(const base::Dictionary& body);  // "/taxi/main/statapirequest/"

    // ---- the old API host ----
    // {"channelId": channelId} to "/json?method=getchannelads".
    std::optional<base::Value> getInforAdvertisementData(const base::Value& channelId);
    std::optional<base::Value> getElectrictyBudingData(const base::Dictionary& body);
    std::optional<base::Value> sendElectrictyBudingData(const base::Dictionary& body);
    std::optional<base::Value> deleteElectrictyBudingData(const base::Dictionary& body);
    std::optional<base::Value> getShuiWuBudingData(const base::Dictionary& body);
    std::optional<base::Value> sendShuiWuBudingData(const base::Dictionary& body);
    std::optional<base::Value> deleteShuiWuBudingData(const base::Dictionary& body);
    // The keys of a favourite's add, delete and check on the old host:
    // "uid", "newsid", "newstype" (1 news, 2 image news, 3 video news) and
    // the user's sign.
    static base::Dictionary favouriteKeys(const std::string& userId, const std::string& newsId,
                                          std::string_view newsType);
    std::optional<base::Value> getNewsBudingData(const base::Dictionary& body);
    std::optional<base::Value> sendNewsBudingData(const base::Dictionary& body);
    std::optional<base::Value> deleteNewsBudingData(const base::Dictionary& body);
    std::optional<base::Value> isSaveNewsBudingData(const base::Dictionary& body);

    // ---- the new API host, without a body ----
    // "/main/headIcon/view?time=<whole seconds since 1970>".
    std::optional<base::Value> getGIFData();
    std::optional<base::Value> getTicketsADData();
    // The server's clock for the coach orders: "/serviceapi/coach/servertime",
    // answered {"errorCode", "errorMsg", "data": {"time": seconds since 1970}}.
    std::optional<base::Value> getServerTime();
    // The coach payment's two operations, answered {"status" ("1" accepted),
    // "msg", "data"}: the balance payment of an order with the pay password
    // ({"paypassword": its sign, "ordernum"} to "/serviceapi/coach/balancepay",
    // "is_fulluse" inside "data" "1" when the balance paid it all), and the
    // WeChat Pay prepay id of an order ({"ordernum"} to
    // "/serviceapi/coach/wxprepay", "prepayid" inside "data").
    std::optional<base::Value> getBusTicketsUserMoneyData(const base::Dictionary& body);
    std::optional<base::Value> getWeiXinprepayID(const std::string& orderText);

    // ---- weibo, on the current web-service host ----
    std::optional<base::Value> saveWeiBoComment(std::string_view comment, std::string_view userID,
                                                std::string_view userName, std::string_view weiBoId);
    std::optional<base::Value> forwardCountWithWeiBoID(std::string_view weiBoId);

    // ---- GETs of their own: the reply is parsed whatever its status ----
    std::optional<base::Value> getInforCommentData(std::string_view newsId, std::string_view typeId,
                                                   std::string_view page, std::string_view pageSize);
    std::optional<base::Value> getProgramCommentData(std::string_view programId, std::string_view typeId,
                                                     std::string_view page, std::string_view pageSize);
    // One module click to the content platform's "/main/stat/moduleclick";
    // the reply is not used.
    void sendModelStatistics(std::string_view module);

    const std::shared_ptr<NewPublicNetWorkConnectModth>& httpConnectModath() const { return httpConnectModath_; }

private:
    std::optional<base::Value> postParsed(std::string_view hostRole, std::string_view path,
                                          const base::Dictionary& body);

    std::shared_ptr<NewPublicNetWorkConnectModth> httpConnectModath_;
};
