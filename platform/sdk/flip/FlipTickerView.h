#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/Responder.h"
#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}

namespace sdk {

// Which way the top face turns over: down shows the next value coming from
// above (a count going up), up the reverse.
enum class FlipDirection { Up, Down };

// The ready-made flip ticker: a front face and a back face, each any view,
// filling the ticker. Only the front face shows (the back face is hidden),
// so the renderer draws the front face. A flip turns the front face over to
// the back face and then exchanges the two, so the face that was behind is
// the front face afterwards.
//
// An animated flip steps on the main run loop's clock (kFlipDuration, the
// leaving face folding away in the first half, the coming face unfolding in
// the second), so a test moves it by advancing the virtual clock. A flip
// asked for while another runs finishes the running one first. Every flip
// is recorded (flips()) and written to the stand-in log (facility
// "flipTicker"). Main thread only.
class FlipTickerView : public ui::View {
public:
    static constexpr double kFlipDuration = 0.3;
    static constexpr double kStepInterval = 1.0 / 30;
    static constexpr const char* kFacility = "flipTicker";

    struct Flip {
        FlipDirection direction;
        ui::Animated animated;
        bool operator==(const Flip&) const = default;
    };

    static std::shared_ptr<FlipTickerView> create(const ui::Rect& frame = {});
    std::string className() const override { return "FlipTickerView"; }
    ~FlipTickerView() override;

    const std::shared_ptr<ui::View>& frontView() const { return front_; }
    const std::shared_ptr<ui::View>& backView() const { return back_; }
    // Each face is sized to the ticker and replaces the one it had.
    void setFrontView(std::shared_ptr<ui::View> face);
    void setBackView(std::shared_ptr<ui::View> face);

    void flip(FlipDirection direction, ui::Animated animated = ui::Animated::Yes);
    // Ends the running flip at once, its faces exchanged; nothing when none
    // runs. A caller about to write the back face calls it first.
    void finishFlip();
    bool isFlipping() const { return stepper_ != nullptr; }
    // How far the running flip has come, 0 to 1 (0 when none runs).
    double flipProgress() const { return progress_; }

    // Every flip asked for, in order.
    const std::vector<Flip>& flips() const { return flips_; }
    void clearFlips() { flips_.clear(); }

    void layoutSubviews() override;
    std::string describeContent() const override;

protected:
    explicit FlipTickerView(const ui::Rect& frame);

private:
    void placeFace(const std::shared_ptr<ui::View>& face, bool shown);
    void step();
    void showProgress();
    void exchangeFaces();

    std::shared_ptr<ui::View> front_;
    std::shared_ptr<ui::View> back_;
    std::vector<Flip> flips_;
    FlipDirection running_ = FlipDirection::Down;
    double progress_ = 0;
    double startedAt_ = 0;
    std::shared_ptr<rt::Timer> stepper_;
};

}  // namespace sdk
