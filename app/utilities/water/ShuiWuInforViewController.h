#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/scroll/ScrollView.h"

class Channel;
class ShuiWuInforListView;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The water information ("水务资讯", kind "1") or notices ("水务公告", any
// other kind) of the water service: a strip of channel buttons (73 points
// each, tagged 11 on) over a paging area with one ShuiWuInforListView per
// channel (320 points each). The channels are fetched once, when the view
// is built; the first is selected and its list asked. A tap on a channel
// moves the underline, selects it and shows its page; swiping the pages
// changes neither. Presented modally; back dismisses it. Portrait only.
class ShuiWuInforViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static constexpr const char* kClassName = "ShuiWuInforViewController";
    static constexpr long kFirstChannelTag = 11;
    static constexpr long kLastPageTag = 100;
    static constexpr double kChannelWidth = 73;
    static constexpr double kPageWidth = 320;

    static std::shared_ptr<ShuiWuInforViewController> create();
    std::string className() const override { return kClassName; }

    const std::string& typeNews() const { return typeNews_; }
    void setTypeNews(std::string type) { typeNews_ = std::move(type); }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }
    void popSuperView();

    // Runs reloadUpViewData on a thread of its own and hands its reply to
    // finishRequestUpViewData on the main loop, while the screen lives.
    void getChannelList();
    // Asks the water service for the channels of a kind and waits for the
    // answer. Worker threads only.
    static std::optional<base::Value> reloadUpViewData(const std::string& typeNews);
    // The channel reply, on the main thread: the channels, their buttons
    // and their pages when the reply is accepted; nothing otherwise.
    void finishRequestUpViewData(const std::optional<base::Value>& reply);
    void addChannleList(const std::vector<std::shared_ptr<Channel>>& channels);
    void switchChannel(ui::Button& button);
    // Marks a button current without animation (none: the current one).
    void firstSwitchChannel(ui::Button* button);
    // The strip's scrolls show or hide its arrows; the paging area's change
    // nothing.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    const std::vector<std::shared_ptr<Channel>>& channelsLocalArray() const { return channelsLocalArray_; }
    const std::vector<std::shared_ptr<ShuiWuInforListView>>& channelsListArray() const { return channelsListArray_; }
    const std::shared_ptr<ShuiWuInforListView>& newsListView() const { return newsListView_; }
    const std::shared_ptr<ui::ImageView>& buttonBackground() const { return buttonBackground_; }
    const std::shared_ptr<ui::ScrollView>& upScrollView() const { return upScrollView_; }
    const std::shared_ptr<ui::ScrollView>& myScrollView() const { return myScrollView_; }
    const std::shared_ptr<ui::ImageView>& leftArrow() const { return leftArrow_; }
    const std::shared_ptr<ui::ImageView>& rightArrow() const { return rightArrow_; }
    long curChannelId() const { return curChannelId_; }
    // The status-bar offset: 20 from system 7 on, else 0.
    float iosVerFloat() const { return iosVerFloat_; }

private:
    ShuiWuInforViewController() : ui::ViewController(kClassName) {}

    std::shared_ptr<ui::Button> channelButton(long tag) const;
    // The page of a button's channel: index tag - 11 (a wrapped value past
    // the end for a tag below 11).
    static std::size_t pageIndex(long tag);
    // Marks the button current, makes the page at `index` current and asks
    // that page's channel.
    void makeCurrent(ui::Button& button, const ui::Color& previousTitle, std::size_t index);

    std::string typeNews_;
    std::vector<std::shared_ptr<Channel>> channelsLocalArray_;
    std::vector<std::shared_ptr<ShuiWuInforListView>> channelsListArray_;
    std::shared_ptr<ShuiWuInforListView> newsListView_;
    std::shared_ptr<ui::ImageView> buttonBackground_;
    std::shared_ptr<ui::ScrollView> upScrollView_;
    std::shared_ptr<ui::ScrollView> myScrollView_;
    std::shared_ptr<ui::ImageView> leftArrow_;
    std::shared_ptr<ui::ImageView> rightArrow_;
    long curChannelId_ = kFirstChannelTag;
    float iosVerFloat_ = 0;
};
