#pragma once

// "我的话题": the road reports the signed-in user has sent, paged and
// played like every traffic report list, each page asked for with the
// user's id and its sign. The opener makes sure somebody is signed in.
//
// Main thread only.

#include <memory>
#include <string>

#include "app/traffic/reports/TrafficReportListScreen.h"

class TrafficMyTopicController : public TrafficReportListScreen {
public:
    static constexpr const char* kTitle = "我的话题";
    static constexpr const char* kEmptyToast = "暂无发布内容!";

    static std::shared_ptr<TrafficMyTopicController> create();
    std::string className() const override { return "TrafficMyTopicController"; }

protected:
    TrafficMyTopicController() = default;

    PageRequest pageRequest(int page) const override;
    std::string emptyListToast() const override { return kEmptyToast; }
    std::string pageName() const override { return "TrafficMyTopicController"; }
    void styleTitleBar() override;
};
