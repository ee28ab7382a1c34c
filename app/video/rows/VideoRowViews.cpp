/*
 * Gives two news rows their picture record through image(): one wraps a video item's src in a
 * record of its own, the other hands on the record its programme already holds, or null without a
 * programme.
 */
#include "app/video/rows/VideoRowViews.h"

#include "app/news/ImageShow.h"
#include "app/video/Program.h"
#include "app/video/VideoNews.h"

// ---- BigVideoNewsView ----

std::shared_ptr<BigVideoNewsView> BigVideoNewsView::initWithFrame(const ui::Rect& frame) {
    return adopt(new BigVideoNewsView(frame));
}

void BigVideoNewsView::didCreate() {
    NewsPreview::didCreate();
    setDefaultImg(ui::Image::imageNamed(kTwoRowPlaceholder));
}

void BigVideoNewsView::setVideoNews(std::shared_ptr<VideoNews> videoNews) {
    videoNews_ = std::move(videoNews);
    // image() makes a record only while this is empty, so without the reset it would go on
    // returning the previous item's src.
    videoNewsImage_.reset();
    titleLbl()->setText(videoNews_ ? videoNews_->title.value_or("") : "");
    loadImg();
    setNeedsLayout();
}

std::shared_ptr<ImageShow> BigVideoNewsView::image() const {
    if (!videoNews_) return nullptr;
    if (!videoNewsImage_) {
        videoNewsImage_ = ImageShow::create();
        videoNewsImage_->src = videoNews_->src;
    }
    return videoNewsImage_;
}

// ---- ProgramView ----

std::shared_ptr<ProgramView> ProgramView::initWithFrame(const ui::Rect& frame) { return adopt(new ProgramView(frame)); }

std::shared_ptr<ImageShow> ProgramView::image() const { return program() ? program()->image : nullptr; }
