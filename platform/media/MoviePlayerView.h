#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

namespace media {

class MoviePlayerController;

// The movie player's view: nothing is decoded, so it draws black with the
// playing time where the picture would be ("0:12 / 1:30", the elapsed time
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

protected:
    explicit MoviePlayerView(std::weak_ptr<MoviePlayerController> player);
    void didCreate() override;

private:
    void doneTapped(ui::Button& sender);

    std::weak_ptr<MoviePlayerController> player_;
    std::shared_ptr<ui::Button> done_;
};

}  // namespace media
