#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/scroll/ScrollView.h"

class Channel;
namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The channel pager of the electricity information screens: a bar of
// channel buttons (73 points each, tagged 11 on, in a paging scroll view
// 14 points in from each side of the bar area) over a paging scroll view
// with one 320-point page per channel. The bar and the pages follow each
// other: a tap on a channel slides the underline to it within 0.1 s, makes
// its page current and starts it, and shows the page at once; swiping the
// pages to one of the first six highlights the first button whose title
// is that page's channel title (and the bar follows it). Only the current
// page is started: the others load when first switched to.
//
// The screens differ in their bar's look, their page views and what
// starting a page means: the hooks below. Main thread only.
class ChannelPagerViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static constexpr long kFirstChannelTag = 11;
    // The fifth channel's button scrolls the bar one button on.
    static constexpr long kFifthChannelTag = 15;
    // The ninetieth channel's tag: its page is the last one.
    static constexpr long kLastPageTag = 100;
    static constexpr double kChannelWidth = 73;
    static constexpr double kPageWidth = 320;
    static constexpr double kBarInset = 14;
    // Swiping switches channels among the pages 0 … 5 only.
    static constexpr long kLastSwipedPage = 5;
    // The underline's slide, the pause of swipe matching after a tap and
    // the delay of laying out known channels again.
    static constexpr double kSwitchSeconds = 0.1;
    // The pages' content is the view's height less the bars above them.
    static constexpr double kPagesHeightInset = 85;
    static ui::Color highlightedTitleColour() { return ui::Color::rgb255(77, 188, 230); }

    // A new empty channel list; the first channel highlighted.
    void setupInternal();
    // Lays the channels out: a button and a page each (the current page is
    // kept when the view is rebuilt), then highlights and starts the
    // current channel. Nothing for an empty list.
    void addChannleList(const std::vector<std::shared_ptr<Channel>>& channels);
    // Highlights the button of curChannelId and starts its page.
    void firstSwitchChannel();
    // A channel's button was tapped (or reached by swiping, differIn 1).
    void switchChannel(ui::Button& button);
    // The pages were swiped to `page`.
    void loadScrollViewWithPage(long page);
    void changeboolNow() { boolNow_ = true; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // ---- read back ----
    long curChannelId() const { return curChannelId_; }
    const std::vector<std::shared_ptr<Channel>>& channelsLocalArray() const { return channelsLocalArray_; }
    const std::vector<std::shared_ptr<ui::View>>& channelsListArray() const { return channelsListArray_; }
    const std::shared_ptr<ui::View>& newsListView() const { return newsListView_; }
    const std::shared_ptr<ui::ScrollView>& upScrollView() const { return upScrollView_; }
    const std::shared_ptr<ui::ScrollView>& myScrollView() const { return myScrollView_; }
    const std::shared_ptr<ui::ImageView>& buttonBackground() const { return buttonBackground_; }
    const std::shared_ptr<ui::ImageView>& leftImage() const { return leftImage_; }
    const std::shared_ptr<ui::ImageView>& rightImage() const { return rightImage_; }
    const std::shared_ptr<ui::View>& channelListView() const { return channelListView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    long currentPage() const { return currentPage_; }
    int differIn() const { return differIn_; }
    bool boolNow() const { return boolNow_; }
    // The bar's button of a tag; nothing when there is none.
    std::shared_ptr<ui::Button> channelButton(long tag) const;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

protected:
    explicit ChannelPagerViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

    // The bar's buttons: their y and height, and the title colour of a
    // button that is not highlighted.
    struct BarButtonLook {
        double y = 0;
        double height = 0;
        ui::Color idleTitle;
    };
    virtual BarButtonLook barButtonLook() const = 0;
    // Where the underline goes under a button.
    virtual ui::Rect underlineFrame(const ui::Button& button) const = 0;
    // Before the buttons are made (the scroll views' places).
    virtual void willLayOutChannels() {}
    // A new page view with that frame in the page scroll view.
    virtual std::shared_ptr<ui::View> makePage(const ui::Rect& frame) = 0;
    // After the content sizes are set.
    virtual void didSizeChannels() {}
    // Starts the current page (newsListView) on that channel.
    virtual void startPage(ui::View& page, const Channel& channel) = 0;
    // The ninetieth channel: the last page became current.
    virtual void startLastPage(ui::View& page) {}
    // The end arrows when a channel is switched (before the underline moves).
    virtual void updateArrowsOnSwitch(const ui::Button& button);

    // The load steps every pager shares: the flags, an empty page list,
    // the bar scroll view inset in `barArea` and the page scroll view over
    // `pagesArea`, both added to the view; the underline (hidden) and the
    // arrows ("Disclose-leftarrow.png" at 0,`arrowsY`, hidden, and
    // "Disclose-rightArrow.png" at 307,`arrowsY`, 7 x 10).
    void buildPager(const ui::Rect& barArea, const ui::Rect& pagesArea, double arrowsY,
                    std::shared_ptr<ui::ImageView> underline);
    // Lays out the known channels again after 0.1 s (a rebuilt view).
    void addKnownChannelsLater();
    // Scrolls the bar so that its offset is `x`, animated.
    void scrollBarTo(double x);

    long curChannelId_ = kFirstChannelTag;
    std::vector<std::shared_ptr<Channel>> channelsLocalArray_;
    std::vector<std::shared_ptr<ui::View>> channelsListArray_;
    std::shared_ptr<ui::View> newsListView_;
    std::shared_ptr<ui::ScrollView> upScrollView_;
    std::shared_ptr<ui::ScrollView> myScrollView_;
    std::shared_ptr<ui::ImageView> buttonBackground_;
    std::shared_ptr<ui::ImageView> leftImage_;
    std::shared_ptr<ui::ImageView> rightImage_;
    std::shared_ptr<ui::View> channelListView_;
    std::shared_ptr<ui::View> contentView_;
    long currentPage_ = 0;
    int differIn_ = 0;
    bool boolNow_ = true;

private:
    // Makes the page of `tag` current and starts it.
    void makePageCurrent(long tag);
    std::shared_ptr<ui::ScrollView> makePagingScrollView(const ui::Rect& frame, const char* name);
};
