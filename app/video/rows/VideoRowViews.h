#pragma once

// The news row views of the video records, beside those records: a video
// news item's picture and a programme teaser's picture, each over the whole
// row (NewsRowViews.h in the news library has the others). No list shows
// them yet.

#include <memory>
#include <string>

#include "app/news/rows/NewsPreview.h"

class Program;
class VideoNews;

class BigVideoNewsView : public NewsPreview {
public:
    // initWithFrame: the row with the two-row placeholder picture.
    static std::shared_ptr<BigVideoNewsView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<BigVideoNewsView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "BigVideoNewsView"; }

    const std::shared_ptr<VideoNews>& videoNews() const { return videoNews_; }
    // Keeps the item (and forgets the picture record of the one before),
    // then loads its picture.
    void setVideoNews(std::shared_ptr<VideoNews> videoNews);
    // A picture record of the item's src, made on first use and kept.
    std::shared_ptr<ImageShow> image() const override;
    const std::shared_ptr<ImageShow>& videoNewsImage() const { return videoNewsImage_; }
    void layoutSubviews() override { layoutAsPicture(); }

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;

private:
    std::shared_ptr<VideoNews> videoNews_;
    mutable std::shared_ptr<ImageShow> videoNewsImage_;
};

// Shows the picture of the programme given with NewsPreview::setProgram.
class ProgramView : public NewsPreview {
public:
    // initWithFrame: the row, without a placeholder picture.
    static std::shared_ptr<ProgramView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<ProgramView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "ProgramView"; }

    std::shared_ptr<ImageShow> image() const override;
    void layoutSubviews() override { layoutAsPicture(); }

protected:
    using NewsPreview::NewsPreview;
};
