#pragma once

#include <cstdint>

// What the full-screen player's touch layer asks of the screen.
class ToChangePlayerOperationDelegate {
public:
    virtual ~ToChangePlayerOperationDelegate() = default;
    // A single tap: show or hide the bars.
    virtual void MPMoviePlayerWithShowOrHidden() = 0;
    // A seek step of a slide: show where the slide would seek to.
    virtual void ShowScheduleLabel(std::int32_t offset) = 0;
    // The end of a seek slide: seek by the offset and play.
    virtual void loadingMPMoviePlayer(std::int32_t offset) = 0;
    // A brightness step of a slide: the change (up brightens).
    virtual void settingScreenBrightness(float change) = 0;
    // A double tap: zoom.
    virtual void settingBigOrSmall() = 0;
};

// What the volume slider tells the screen.
class ToChangeSoundOperationDelegate {
public:
    virtual ~ToChangeSoundOperationDelegate() = default;
    // The chosen volume, 0 to 1.
    virtual void MPMoviePlayerWithVoice(float volume) = 0;
};
