#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"
#include "app/video/screens/LiveChannelLists.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The live module's entry: two buttons, "电视直播" and "广播直播", over a
// two-page pager holding the television and the radio channel lists. A
// channel pushes its detail screen, PZLiveDetailViewController, and is
// recorded as an analytics event. It is presented as
// the root of a navigation controller whose bar is hidden; back dismisses
// that.
class PZLiveMainViewController : public QVBasicViewController,
                                 public ui::ScrollViewDelegate,
                                 public Live_VideoListViewDelegate,
                                 public Live_AudioListViewDelegate {
public:
    static constexpr long kTelevisionTag = 1;
    static constexpr long kRadioTag = 2;
    static constexpr double kChannelBarHeight = 50;
    // A swipe resting this far or more from the left is the radio page.
    static constexpr double kRadioPageOffset = 10;

    static std::shared_ptr<PZLiveMainViewController> create();
    std::string className() const override { return "PZLiveMainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backBtnClicked(ui::Button& sender) override;

    void channelButtonClick(ui::Button& sender);
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void pushVideoDetailViewWithModel(const std::shared_ptr<PZLiveChannelModel>& model, const std::string& title,
                                      const std::string& type) override;
    void pushAudioListDetailView(const std::shared_ptr<PZLiveChannelModel>& model,
                                 const std::string& titleStr) override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Button>& videoButton() const { return videoButton_; }
    const std::shared_ptr<ui::Button>& audioButton() const { return audioButton_; }
    std::shared_ptr<ui::Button> selectButton() const { return selectButton_.lock(); }
    const std::shared_ptr<ui::View>& channelView() const { return channelView_; }
    const std::shared_ptr<ui::ImageView>& channelBgImage() const { return channelBgImage_; }
    const std::shared_ptr<Live_VideoListView>& videoView() const { return videoView_; }
    const std::shared_ptr<Live_AudioListView>& audioView() const { return audioView_; }

protected:
    PZLiveMainViewController() = default;

private:
    std::shared_ptr<ui::Button> channelButton(const ui::Rect& frame, const std::string& title, long tag);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Button> videoButton_;
    std::shared_ptr<ui::Button> audioButton_;
    std::weak_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::View> channelView_;
    std::shared_ptr<ui::ImageView> channelBgImage_;
    std::shared_ptr<Live_VideoListView> videoView_;
    std::shared_ptr<Live_AudioListView> audioView_;
};
