#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/media/SystemSounds.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/motion/Accelerometer.h"

namespace fnd {
struct Notification;
}
namespace rt {
class Timer;
}
namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The electricity service's first screen ("电力"): a large ball (tag 100)
// with four entry balls hanging below it on white strings drawn on a
// canvas: 101 the electricity news (it enters the grid channel), 102 the
// outage-notice channel, 103 a coming-soon alert, 104 the nearby payment
// outlets. A shake (a sample over 1.2 g on any axis) swings the entry balls
// like a damped pendulum row on a 0.1-second timer, with a "ding" at the
// first two turning points; 80 ticks later they rest and shakes count
// again. A tap on any ball stops a swing where the balls are.
//
// The screen hears the accelerometer while it is in front ("diffView" "1")
// and observes "stop" from its children and the application: see
// stopAccelerometer. Presented modally; back leaves the grid channel and
// dismisses. Portrait only.
class DianlinSiXinViewController : public ui::ViewController, public ui::AccelerometerDelegate {
public:
    static constexpr const char* kClassName = "DianlinSiXinViewController";
    // The layout name on the 568-point screen.
    static constexpr const char* kTallNibName = "DianlinSiXinNextViewController";
    static constexpr const char* kInFront = "1";
    static constexpr const char* kLeftForChild = "2";
    static constexpr long kLargeBallTag = 100;
    static constexpr long kNewsBallTag = 101;
    static constexpr long kOutageBallTag = 102;
    static constexpr long kComingSoonBallTag = 103;
    static constexpr long kOutletsBallTag = 104;
    static constexpr double kShakeThreshold = 1.2;
    static constexpr double kSwingTick = 0.1;
    static constexpr const char* kComingSoonTitle = "提示";
    static constexpr const char* kComingSoonMessage = "敬请期待";
    static constexpr const char* kSoundName = "ding";
    static constexpr const char* kSoundType = "wav";

    // initWithNibName:bundle: the tall layout kTallNibName on a screen
    // exactly 568 points high, else the caller's name.
    static std::shared_ptr<DianlinSiXinViewController> initWithNibName(std::string nibName);
    // initWithNibName with the screen's own layout name.
    static std::shared_ptr<DianlinSiXinViewController> create() { return initWithNibName(kClassName); }
    ~DianlinSiXinViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void initNavigationView();
    // Back: leaves the grid channel and dismisses (both of them).
    void popSuperView();
    void backButtonPressed() { popSuperView(); }
    void buttonClick(ui::Button& sender);
    // Opens the account overview; no control calls it.
    void showLoginView();
    // Draws the four strings on the canvas.
    void buttonAnimation();
    // The "stop" observer: "1" re-arms the screen, "2" marks it in front
    // again, anything else stops it; ignored after a tap until the screen
    // is about to appear again.
    void stopAccelerometer(const fnd::Notification& notification);
    void accelerometerDidAccelerate(ui::Accelerometer& accelerometer, const ui::Acceleration& acceleration) override;
    // One tick of the swing.
    void onTimer();
    // Called on every swing tick; draws nothing.
    void PaintingLine() {}

    // ---- read back ----
    const std::string& diffView() const { return diffView_; }
    bool nextBool() const { return nextBool_; }
    bool showShake() const { return showShake_; }
    bool isSwinging() const;
    int bianY() const { return bianY_; }
    int zhongY() const { return zhongY_; }
    // Completed swing cycles, and whether the swing is in its left phase.
    float S() const { return S_; }
    bool truX() const { return truX_; }
    // The accelerometer heard while the screen is in front, the "ding" and
    // the swing timer (none while the balls rest).
    ui::Accelerometer* accel() const { return accel_; }
    media::SystemSoundID soundID() const { return soundID_; }
    const std::shared_ptr<rt::Timer>& time() const { return time_; }
    // Ball i (0 … 3, tags 101 … 104): its left- and right-phase speeds.
    float leftSpeed(std::size_t ball) const { return static_cast<float>(leftSpeeds_[ball].x); }
    float rightSpeed(std::size_t ball) const { return static_cast<float>(rightSpeeds_[ball].x); }
    const std::shared_ptr<ui::Button>& fireBall() const { return fireBall_; }
    const std::shared_ptr<ui::Button>& entryBall(std::size_t ball) const { return entryBalls_[ball]; }
    const std::shared_ptr<ui::Button>& fireBall1() const { return entryBalls_[0]; }
    const std::shared_ptr<ui::Button>& fireBall2() const { return entryBalls_[1]; }
    const std::shared_ptr<ui::Button>& fireBall3() const { return entryBalls_[2]; }
    const std::shared_ptr<ui::Button>& fireBall4() const { return entryBalls_[3]; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    // The same per-ball values under their own names: speeds pos1 … pos4
    // (left phase) and pos11 … pos44 (right phase), points whose x is the
    // speed in points per tick; next x fireBallX1 … fireBallX4.
    const ui::Point& pos1() const { return leftSpeeds_[0]; }
    const ui::Point& pos2() const { return leftSpeeds_[1]; }
    const ui::Point& pos3() const { return leftSpeeds_[2]; }
    const ui::Point& pos4() const { return leftSpeeds_[3]; }
    const ui::Point& pos11() const { return rightSpeeds_[0]; }
    const ui::Point& pos22() const { return rightSpeeds_[1]; }
    const ui::Point& pos33() const { return rightSpeeds_[2]; }
    const ui::Point& pos44() const { return rightSpeeds_[3]; }
    float fireBallX1() const { return nextX_[0]; }
    float fireBallX2() const { return nextX_[1]; }
    float fireBallX3() const { return nextX_[2]; }
    float fireBallX4() const { return nextX_[3]; }

protected:
    explicit DianlinSiXinViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    static constexpr std::size_t kBalls = 4;

    void computeStringRows();
    void imageAnimation();
    std::shared_ptr<ui::Button> makeEntryBall(long tag, const char* picture, double x, double y);
    void listenToAccelerometer();
    void stopListening();
    void stopSwing();
    void disposeSound();
    void createSound();
    void putBallsAtRest();
    ui::Point restPoint(std::size_t ball) const;
    bool allBallsAtRest() const;
    void moveBalls();
    void presentInHiddenBarNavigation(const std::shared_ptr<ui::ViewController>& screen);

    std::string diffView_;
    bool nextBool_ = false;
    bool showShake_ = false;
    ui::Accelerometer* accel_ = nullptr;
    media::SystemSoundID soundID_ = 0;
    int bianY_ = 0;
    int zhongY_ = 0;
    std::shared_ptr<ui::Button> fireBall_;
    // Ball by ball (tags 101 … 104): the entry balls fireBall1 … fireBall4,
    // their left-phase speeds pos1 … pos4, right-phase speeds pos11 … pos44
    // (x used) and next x during a swing fireBallX1 … fireBallX4.
    std::array<std::shared_ptr<ui::Button>, kBalls> entryBalls_{};
    std::array<ui::Point, kBalls> leftSpeeds_{};
    std::array<ui::Point, kBalls> rightSpeeds_{};
    std::array<float, kBalls> nextX_{};
    bool truX_ = true;
    float S_ = 0;
    std::shared_ptr<rt::Timer> time_;
    std::shared_ptr<ui::ImageView> imageView_;
};
