#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"

// The advert sequence of an on-demand item that the full-screen player
// runs: a start advert, the programme, an end advert, and the picture shown
// while paused. The on-demand list makes one, hands it to the player and
// resets the two flags before each play.
class QVLLiveModel : public base::Object {
public:
    static std::shared_ptr<QVLLiveModel> create() { return std::shared_ptr<QVLLiveModel>(new QVLLiveModel()); }
    std::string className() const override { return "QVLLiveModel"; }

    std::optional<std::string> playUrl;
    std::optional<std::string> startAdUrl;  // empty or none: no start advert
    std::optional<std::string> endAdUrl;    // empty or none: no end advert
    std::optional<std::string> pausePicStr;
    // The start advert has played to its end.
    bool startEndFlag = false;
    // The programme has played to its end once (sequences without a start
    // advert play it twice).
    bool endPlayFlag = false;

    bool hasStartAdvert() const { return startAdUrl && !startAdUrl->empty(); }

protected:
    QVLLiveModel() = default;
};
