#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

namespace media {

class MoviePlayerController;
enum class MovieScalingMode;

// The movie player's view: the player's current picture, placed by its
// scaling mode on black; before the first picture is decoded, black with the
// playing time where the picture will be ("0:12 / 1:30", the elapsed time
// alone while the length is unknown). In the full-screen control style it
// holds the Done control, "完成", which ends playback as the user's exit.
class MoviePlayerView : public ui::View {
public:
    static std::shared_ptr<MoviePlayerView> create(std::weak_ptr<MoviePlayerController> player);
    std::string className() const override { return "MPMovieView"; }

    void showDoneControl(bool show);
    const std::shared_ptr<ui::Button>& doneControl() const { return done_; }
    // The text drawn: the playing time, and the length when known.
    std::string timeText() const;

    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    bool drawsContent() const override { return true; }
    std::string describeContent() const override;

    static std::string clockText(double seconds);

    // Where a picture of `natural` size goes in `bounds` by `mode` (it may
    // reach past the bounds: the aspect fill and no scaling are clipped).
    static ui::Rect pictureRect(ui::Size bounds, ui::Size natural, MovieScalingMode mode);
    // Draws the player's picture in `bounds` and tells the player the size
    // it is drawn at. Shared with the AV player's layer view.
    static void drawPicture(ui::Canvas& canvas, MoviePlayerController& player, MovieScalingMode mode,
                            ui::Size bounds);

protected:
    explicit MoviePlayerView(std::weak_ptr<MoviePlayerController> player);
    void didCreate() override;

private:
    void doneTapped(ui::Button& sender);

    std::weak_ptr<MoviePlayerController> player_;
    std::shared_ptr<ui::Button> done_;
};

}  // namespace media
