#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/video/players/PlayerOperationDelegates.h"
#include "platform/ui/views/View.h"

// The full-screen player's touch layer, over the whole picture: it turns a
// tap into showing or hiding the bars, a double tap into zoom, a slide
// within 60 degrees of vertical into brightness steps, and any other slide
// into seek steps of one second each (unless the stream is live). It takes
// every point.
class MPMoviePlayerView : public ui::View {
public:
    static std::shared_ptr<MPMoviePlayerView> create(const ui::Rect& frame);
    std::string className() const override { return "MPMoviePlayerView"; }

    std::shared_ptr<ToChangePlayerOperationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToChangePlayerOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    bool livBool() const { return livBool_; }
    void setLivBool(bool live) { livBool_ = live; }
    bool moveBool() const { return moveBool_; }
    bool alphaBool() const { return alphaBool_; }
    std::int32_t currentInt() const { return currentInt_; }
    ui::Point firstPoint() const { return firstPoint_; }
    ui::Point secondPoint() const { return secondPoint_; }
    ui::Point currentPoint() const { return currentPoint_; }
    ui::Point lastPoint() const { return lastPoint_; }

    bool pointInside(ui::Point point, const ui::Event* event) const override { return true; }
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override {}

protected:
    using ui::View::View;

private:
    std::weak_ptr<ToChangePlayerOperationDelegate> delegate_;
    bool livBool_ = false;
    bool moveBool_ = false;
    bool alphaBool_ = false;
    ui::Point firstPoint_;
    ui::Point secondPoint_;
    ui::Point currentPoint_;
    // Where the last seek step was taken; kept from slide to slide.
    ui::Point lastPoint_;
    std::int32_t currentInt_ = 1;
};
