#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// A live channel as a row of the "livePay" reply carries it: its content
// id and title.
class PZLiveModel : public base::Object {
public:
    static std::shared_ptr<PZLiveModel> initWithDic(const base::Dictionary& row);
    std::string className() const override { return "PZLiveModel"; }

    std::optional<std::string> ID;     // "contentID"
    std::optional<std::string> title;  // "title"

protected:
    PZLiveModel() = default;
    void fill(const base::Dictionary& row);
};

// The channel the detail screen plays: the live service's channel id, its
// picture, link and stream address, and whether it is radio.
class PZLiveChannelModel : public PZLiveModel {
public:
    static constexpr std::int64_t kTelevision = 0;
    static constexpr std::int64_t kRadio = 1;

    static std::shared_ptr<PZLiveChannelModel> initWithDic(const base::Dictionary& row);
    std::string className() const override { return "PZLiveChannelModel"; }

    std::optional<std::string> liveID;   // "liveid"
    std::optional<std::string> photo;    // "photo"
    std::optional<std::string> link;     // "jmd"
    std::optional<std::string> liveUrl;  // "live_url"; the detail screen puts the resolved address here
    std::int64_t type = kTelevision;     // set to kRadio by the radio list

protected:
    PZLiveChannelModel() = default;
    void fill(const base::Dictionary& row);
};
