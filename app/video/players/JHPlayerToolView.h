#pragma once

// The embedded player's control bar: a hidden top bar with the title, and a
// 36-point bottom bar with the small play/pause button, the elapsed time,
// the progress slider, the total time and the (hidden) zoom button; a tap
// area between them and a hidden large play button. The bar stays on
// screen: the hide entry points keep their places but change nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}
namespace ui {
class Button;
class Label;
class Slider;
class TapGestureRecognizer;
}  // namespace ui

class JHPlayerToolViewDelegate {
public:
    virtual ~JHPlayerToolViewDelegate() = default;
    virtual void playBtnClicked(ui::Button&) {}
    virtual void zoomBtnClicked(ui::Button&) {}
    // The slider's value, as the delegate takes it.
    virtual void beginPlayProgressChanging(float) {}
    virtual void playProgressChanged(float) {}
    virtual void endPlayProgressChanging(float) {}
};

class JHPlayerToolView : public ui::View {
public:
    static constexpr double kTopBarHeight = 64;
    static constexpr double kBottomBarHeight = 36;
    static constexpr const char* kDefaultTitle = "我是一个视频";

    // initWithFrame: the control bar; it fills the player once added.
    static std::shared_ptr<JHPlayerToolView> initWithFrame(const ui::Rect& frame);
    // The bar with an empty frame, as the player makes it.
    static std::shared_ptr<JHPlayerToolView> create();
    std::string className() const override { return "JHPlayerToolView"; }

    // "mm:ss", or "hh:mm:ss" from an hour on.
    static std::string timeformatFromSeconds(std::int64_t seconds);

    void showPlayBtnEnable(bool enabled);
    void showPauseBtnEnable(bool enabled);
    void showZoomInBtn();
    void showZoomOutBtn();
    void setProgressViewEnable(bool enabled);
    std::int64_t currentTime() const { return currentTime_; }
    void setCurrentTime(std::int64_t seconds);
    std::int64_t totalTime() const { return totalTime_; }
    void setTotalTime(std::int64_t seconds);
    std::string title() const;
    void setTitle(const std::string& title);
    // The play image, enabled; elapsed time 0.
    void reset();

    // The show-and-hide entry points. The bar stays visible: every request
    // to hide it or to time its hiding is accepted and changes nothing, so
    // no hide timer is ever made. Even the view's own `setHidden` is taken
    // over, so the bar cannot be hidden from outside either; `hidden` is
    // the bar's own flag, which therefore stays false.
    bool hidden() const { return hidden_; }
    // The top strip with the title.
    const std::shared_ptr<ui::View>& topToolBar() const { return topToolBar_; }
    void setHidden(bool hidden) override { setHidden(hidden, true); }
    void setHidden(bool, bool /*autoHidden*/) {}
    void showWithAutoHidden(bool) {}
    void setHiddenTimer() {}
    // Invalidates and clears the hide timer's slot when it holds a timer.
    void removeHiddenTimer();
    // What a fired hide timer would do: ask to hide.
    void hiddenTimerHandler() { setHidden(true); }
    // A tap between the two bars asks to toggle the bar.
    void tapGestureRecognizerHandler() { setHidden(!hidden_); }

    std::shared_ptr<JHPlayerToolViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<JHPlayerToolViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::Button>& miniPlayBtn() const { return miniPlayBtn_; }
    const std::shared_ptr<ui::Button>& maxPlayBtn() const { return maxPlayBtn_; }
    const std::shared_ptr<ui::Button>& zoomBtn() const { return zoomBtn_; }
    const std::shared_ptr<ui::View>& bottomToolBar() const { return bottomToolBar_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<rt::Timer>& hiddenTimer() const { return hiddenTimer_; }
    const std::shared_ptr<ui::Slider>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& playTimeLabel() const { return playTimeLabel_; }
    const std::shared_ptr<ui::Label>& totalTimeLabel() const { return totalTimeLabel_; }
    const std::shared_ptr<ui::View>& tapMaskView() const { return tapMaskView_; }
    // The image name the small button shows.
    const std::string& smallButtonImage() const { return smallImage_; }

    void layoutSubviews() override;
    // Put in a view, the bar pins its edges to that view's.
    void didMoveToSuperview() override;

protected:
    explicit JHPlayerToolView(const ui::Rect& frame);
    void didCreate() override;

private:
    // The bar's own actions, each passed on to the delegate.
    void playBtnClicked(ui::Button& sender);
    void zoomBtnClicked(ui::Button& sender);
    void beginPlayProgressChanging(ui::Slider& sender);
    void playProgressChanged(ui::Slider& sender);
    void endPlayProgressChanging(ui::Slider& sender);
    void showSmallButton(const std::string& image, bool enabled);

    std::weak_ptr<JHPlayerToolViewDelegate> delegate_;
    std::shared_ptr<ui::View> topToolBar_;
    std::shared_ptr<ui::View> bottomToolBar_;
    std::shared_ptr<ui::View> tapMaskView_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    // The hide timer's slot: `setHiddenTimer` makes no timer, so it stays empty.
    std::shared_ptr<rt::Timer> hiddenTimer_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> maxPlayBtn_;
    std::shared_ptr<ui::Button> miniPlayBtn_;
    std::shared_ptr<ui::Label> playTimeLabel_;
    std::shared_ptr<ui::Label> totalTimeLabel_;
    std::shared_ptr<ui::Button> zoomBtn_;
    std::shared_ptr<ui::Slider> progressView_;
    std::string smallImage_;
    std::int64_t currentTime_ = 0;
    std::int64_t totalTime_ = 0;
    bool hidden_ = false;
};
