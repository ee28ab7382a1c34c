#pragma once

#include <memory>
#include <string>

#include "app/utilities/electricity/channels/ChannelPagerViewController.h"

class ElectricitySubChannels;
class ShuiWuInforListView;

// The electricity information screen ("电力资讯"): the channel pager over the
// power-grid information server's sub-channels ("GetElectricitySubChannels",
// asked each time the view loads), one information list of kind "1"
// (ShuiWuInforListView) per channel, whose rows present their detail from
// this screen. A failed request leaves the bar empty without a message.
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
    void getChannelList();
    // Asks the power-grid server for the sub-channels; the reply comes back
    // on the main loop.
    void reloadUpViewData();
    // The sub-channels, in reply order.
    void finishRequestUpViewData(const std::vector<std::shared_ptr<Channel>>& channels);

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
    std::shared_ptr<ElectricitySubChannels> channelRequest_;
    float iosVerFloat_ = 0;
};
