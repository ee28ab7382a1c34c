#pragma once

// The water service's requests on the old API host: each method posts one
// form through NewPublicNetWorkConnectModth's form sender (the outage
// notices are a GET of the new host) and gives the reply parsed as JSON,
// or nothing (no reply, a status other than 200, a text that is not JSON). Every form value is percent-encoded on its own,
// so a typed "&" or "=" cannot add or change fields. No envelope is
// checked here: callers test the reply (isAcceptedWaterReply).
//
// Blocking: worker threads only; one object serves one call at a time.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class NewPublicNetWorkConnectModth;

class ShuiWuGetDataClass {
public:
    ShuiWuGetDataClass();
    ~ShuiWuGetDataClass();

    // "/serviceapi/wateraffairs/channels": the channels of a kind.
    std::optional<base::Value> getShuiWuInfor(std::string_view type);
    // "/serviceapi/wateraffairs/news" and "notice": a page (from 1) of a
    // channel; the page goes first in the form.
    std::optional<base::Value> getShuiWuInforListWithId(std::string_view channelId, std::string_view page);
    std::optional<base::Value> getGongShuiListData(std::string_view channelId, std::string_view page);
    // "/waterQuery/waterprice", with an empty body.
    std::optional<base::Value> getWaterPriceData();
    // "/water/main/wangDian": the outlets within the radius code.
    std::optional<base::Value> getPowerPoint(std::string_view latitude, std::string_view longitude,
                                             std::string_view distance);
    // The power-outage notices of a kind: a GET of the new host's
    // "/dianli/main/RegularNewsList", the electricity news' outage channel
    // "5", page 1 (the server has one outage channel, whatever the kind).
    std::optional<base::Value> getTingDianListData(std::string_view kind);
    // The account queries; "uid" is the water account number.
    std::optional<base::Value> getPaymentRecordData(std::string_view account);     // "/waterquery/PayRecord"
    std::optional<base::Value> getParrearageRecordData(std::string_view account);  // "/waterQuery/arrearagerecord"
    std::optional<base::Value> getAddressData(std::string_view account);           // "/waterQuery/getaddress"

    const std::shared_ptr<NewPublicNetWorkConnectModth>& httpConnectModath() const { return httpConnectModath_; }

private:
    std::optional<base::Value> post(std::string_view path, const std::string& form);

    std::shared_ptr<NewPublicNetWorkConnectModth> httpConnectModath_;
};

// The water replies' success test: a dictionary whose "errorCode" reads
// "0" as text (the number 0 passes too; a missing code fails).
bool isAcceptedWaterReply(const std::optional<base::Value>& reply);
