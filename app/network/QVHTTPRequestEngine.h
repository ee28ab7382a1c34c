#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/network/QVHTTPRequestManager.h"

// The shared request engine: one method per server endpoint. Each builds the
// full address and the parameters of one call and sends them with the
// inherited GET or POST; the reply reaches the callbacks unchanged after the
// operation's reply check. Nothing is kept between calls.
//
// A method that cannot send (its identifier is absent, or a comment without a
// signed-in user) answers, where a screen waits for an answer, with a failure
// of kNotSentErrorDomain on a later turn of the main queue; the comment counts
// (whose callers wait for nothing) and the click statistics stay silent.
class QVHTTPRequestEngine : public QVHTTPRequestManager {
public:
    using Success = QVHTTPRequestManager::Success;
    using Failure = QVHTTPRequestManager::Failure;

    static constexpr std::string_view kNotSentErrorDomain = "com.qvbv.networking.engine";
    enum NotSentCode : std::int64_t { kMissingIdentifier = 1, kNoSignedInUser = 2 };

    // The shared engine, made on first use and never released.
    static std::shared_ptr<QVHTTPRequestEngine> getInstance();

    // ---- start-up, settings and statistics ----
    void getShouHuoCityInfo(Success success, Failure failure);
    void getStartConfig(Success success, Failure failure);
    void getSystemConfig(Success success, Failure failure);
    void getMainBanner(Success success, Failure failure);
    void baiduPushBind(const std::string& pushUserId, Success success, Failure failure);
    void mainModuleClick(std::int64_t module);
    void clickCount(std::int64_t newsType, const std::optional<std::string>& newsId);
    void commentJubaoWithModule(std::int64_t module, const std::string& itemId, std::int64_t reportTagId,
                                Success success, Failure failure);

    // ---- news, subjects, image and video news ----
    void getNewsChannelList(std::int64_t newsType, Success success, Failure failure);
    void getChannelBannerWithID(const std::string& channelId, Success success, Failure failure);
    void getChannelInfoListWithID(const std::string& channelId, std::int64_t page, Success success, Failure failure);
    void getHuoDongNewsList(std::int64_t page, Success success, Failure failure);
    void getImageNewsList(std::int64_t page, Success success, Failure failure);
    void getVideoNewsList(const std::string& channelId, std::int64_t page, Success success, Failure failure);
    void getSubjectNewsList(std::int64_t page, Success success, Failure failure);
    void getCityFocusChannelList(Success success, Failure failure);
    void getCityFocusNewsListWithID(const std::string& channelId, std::int64_t page, Success success,
                                    Failure failure);
    // Detail pages: the full address from a list reply, sent unchanged.
    void getNewsDetail(std::string_view address, Success success, Failure failure);
    void getImageNewsDetailList(std::string_view address, Success success, Failure failure);
    void getVideoNewsDetial(std::string_view address, Success success, Failure failure);
    void getSubjectNewsDetailList(std::string_view address, Success success, Failure failure);
    // The content host followed by the item's "url" entry.
    void getCateList(const base::Dictionary& item, Success success, Failure failure);

    // ---- comments ----
    void getCommentsNum(const std::optional<std::string>& newsId, std::int64_t newsType, Success success,
                        Failure failure);
    void getZWCommentsNum(const std::optional<std::string>& newsId, std::int64_t newsType, Success success,
                          Failure failure);
    void getNewsCommentsListWithID(const std::optional<std::string>& newsId, std::int64_t page, std::int64_t type,
                                   Success success, Failure failure);
    void getHuodongCommentsListWithID(const std::optional<std::string>& newsId, std::int64_t page, std::int64_t type,
                                      Success success, Failure failure);
    void getZWNewsCommentsListWithID(const std::optional<std::string>& newsId, std::int64_t page, std::int64_t type,
                                     Success success, Failure failure);
    void getActiveCommentsListWithID(const std::optional<std::string>& activityId, std::int64_t page,
                                     Success success, Failure failure);
    void sendCommentWithID(const std::string& newsId, std::int64_t fid, std::int64_t type, const std::string& comment,
                           Success success, Failure failure);
    void sendZWCommentWithID(const std::string& newsId, std::int64_t fid, std::int64_t type,
                             const std::string& comment, Success success, Failure failure);
    void sendHuodongCommentWithID(const std::string& newsId, std::int64_t fid, std::int64_t type,
                                  const std::string& comment, Success success, Failure failure);
    void sendActiveWithID(const std::string& activityId, std::int64_t fid, const std::string& comment,
                          Success success, Failure failure);

    // ---- live television and video adverts ----
    void getToken(const std::string& channelId, const std::string& appId, Success success, Failure failure);
    void getLiveUrl(const std::string& token, Success success, Failure failure);
    void getAd(const base::Dictionary& parameters, Success success, Failure failure);

    // ---- transit, ship tickets and travel (the caller's dictionary as body) ----
    void getBuslineList(const base::Dictionary& parameters, Success success, Failure failure);
    void getBusStationList(const base::Dictionary& parameters, Success success, Failure failure);
    void getSubWay(Success success, Failure failure);
    void getBusRealTimeRouteWithName(const std::string& name, const std::string& direction, Success success,
                                     Failure failure);
    void getShipList(const base::Dictionary& parameters, Success success, Failure failure);
    void getShipSpaceSelect(const base::Dictionary& parameters, Success success, Failure failure);
    void getPassagerList(const base::Dictionary& parameters, Success success, Failure failure);
    void getTicketList(const base::Dictionary& parameters, Success success, Failure failure);
    void payOrder(const base::Dictionary& parameters, Success success, Failure failure);
    void submitOrder(const base::Dictionary& parameters, Success success, Failure failure);
    void cancelOrder(const base::Dictionary& parameters, Success success, Failure failure);
    void OrderList(const base::Dictionary& parameters, Success success, Failure failure);
    void addPassager(const base::Dictionary& parameters, Success success, Failure failure);
    void addGetTicketPeople(const base::Dictionary& parameters, Success success, Failure failure);
    void getTravelListWithID(std::int64_t cateId, Success success, Failure failure);

    // ---- utilities, cable television and orders ----
    void getWater(Success success, Failure failure);
    void getWire(Success success, Failure failure);
    void getGas(Success success, Failure failure);
    void getNotice(Success success, Failure failure);
    // Type "用户卡号" sends the code as "customerCode", "智能卡号" as "resCode";
    // any other type sends both empty (the server then refuses the order).
    void getTVOrderSNWithCustomerType(const std::string& customerType, const std::string& code,
                                      const std::string& money, const std::string& uid, Success success,
                                      Failure failure);
    void getTVPayTNWithOrderSN(const std::string& orderSN, const std::string& title, Success success,
                               Failure failure);
    void getTVDetail(const std::string& orderSN, Success success, Failure failure);
    void getUserCenterOrderList(const std::string& uid, Success success, Failure failure);
    void getDiscloseDetailList(std::string_view address, const base::Dictionary& parameters, Success success,
                               Failure failure);

    // The failure a method gives when it cannot send.
    static fnd::Error notSentError(NotSentCode code);

private:
    void sendNewsComment(std::string_view path, const std::string& newsId, std::int64_t fid, std::int64_t type,
                         const std::string& comment, Success success, Failure failure);
    void getCommentList(std::string_view path, const std::optional<std::string>& newsId, std::int64_t page,
                        std::int64_t type, Success success, Failure failure);
    static void answerNotSent(NotSentCode code, const Failure& failure);
};
