#pragma once

#include <memory>

namespace ui {

class View;
class Window;

// The phone's own volume overlay, shown when its volume buttons are pressed:
// a rounded grey square in the middle of the screen with "音量", a speaker
// and a row of 16 steps filled up to the volume. It takes no touches, stands
// with the interface the screen shows turned (turnedInterfaceOrientation),
// and fades out a second after the last press.
class VolumeOverlay {
public:
    static constexpr int kSteps = 16;
    static constexpr double kSide = 155;
    static constexpr double kShownSeconds = 1;
    static constexpr double kFadeSeconds = 0.3;

    static VolumeOverlay& shared();

    // Shows the volume (0 to 1) and starts the second again.
    void show(float volume);
    bool isShowing() const;
    // How many steps are filled while it shows.
    int filledSteps() const { return filled_; }
    // Hidden at once, without callbacks (between tests).
    void reset();

private:
    VolumeOverlay() = default;
    void build();
    void place();

    std::shared_ptr<Window> window_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<View> steps_[kSteps];
    int filled_ = 0;
    // Counts the shows, so only the fade of the last one hides the window.
    unsigned long generation_ = 0;
};

}  // namespace ui
