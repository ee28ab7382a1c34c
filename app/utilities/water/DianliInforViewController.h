#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/electricity/channels/ChannelPagerViewController.h"
#include "platform/base/Value.h"

class ShuiWuInforListView;

// The electricity information screen ("电力资讯"): the channel pager over the
// power-grid information server's news channels ("GetElectricityInforChannels",
// asked each time the view loads), one information list of kind "1"
// (ShuiWuInforListView) per channel, whose rows present their detail from
// this screen. Only a reply whose "errorCode" reads "0" fills the bar, from
// its "data"; any other reply, or none, leaves the bar empty without a
// message.
// Presented modally; back only dismisses. Portrait only.
//
// It lives with the water screens because its pages are the water
// service's information lists, which lie above the electricity library.
class DianliInforViewController : public ChannelPagerViewController {
public:
    static constexpr const char* kClassName = "DianliInforViewController";
    static constexpr const char* kTitle = "电力资讯";
    // The kind of list the pages show.
    static constexpr const char* kPageKind = "1";
    static constexpr double kBarHeight = 38;
    static constexpr double kUnderlineY = 36;
    // The pages start this far below the status-bar offset.
    static constexpr double kPagesTop = 82;

    static std::shared_ptr<DianliInforViewController> create();
    ~DianliInforViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewDidUnload() override;
    void initNavigationView();
    void popSuperView();
    static constexpr const char* kChannelMethod = "GetElectricityInforChannels";

    // Runs reloadUpViewData on a thread of its own and hands its reply to
    // finishRequestUpViewData on the main loop, while the screen lives.
    void getChannelList();
    // Asks the power-grid server for the news channels and waits for the
    // answer: the reply parsed as JSON, or nothing (no reply, a status other
    // than 200, a text that is not JSON). Worker threads only.
    static std::optional<base::Value> reloadUpViewData();
    // Appends a channel for each object of "data" ("channel_name",
    // "channel_id") when "errorCode" reads "0", and fills the bar with them.
    void finishRequestUpViewData(const std::optional<base::Value>& reply);

    std::shared_ptr<ShuiWuInforListView> newsListView() const;
    // The status-bar offset: 20 from system 7 on, else 0.
    float iosVerFloat() const { return iosVerFloat_; }
    std::shared_ptr<ShuiWuInforListView> pageAt(std::size_t index) const;

protected:
    DianliInforViewController() : ChannelPagerViewController(kClassName) {}

    BarButtonLook barButtonLook() const override;
    ui::Rect underlineFrame(const ui::Button& button) const override;
    std::shared_ptr<ui::View> makePage(const ui::Rect& frame) override;
    void didSizeChannels() override;
    void startPage(ui::View& page, const Channel& channel) override;

private:
    float iosVerFloat_ = 0;
};
