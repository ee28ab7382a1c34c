#pragma once

// The row views of the news lists, each a NewsPreview that shows one
// record's picture (image()) and places its parts (layoutSubviews()). The
// tap button always takes the whole row.
//
//   SingleRowHeightNewsView  a news item: picture, title, digest, time and
//                            the play mark of an item with a video
//   BigNewsView              a news item's big picture over the whole row
//   AdView, BigAdView        an advert's picture over the whole row
//   SubjectView              a subject: picture at the left, title beside it
//   BigSubjectView           a subject's big picture over the whole row
//   MoreChannelView          a channel name as the title
//
// The views of video news and programmes derive from NewsPreview in the
// video library, beside their records.

#include <memory>
#include <string>

#include "app/news/rows/NewsPreview.h"

class SingleRowHeightNewsView : public NewsPreview {
public:
    static constexpr const char* kPlaceholder = "default_174_130.png";
    // A longer digest is cut to this many characters followed by "...".
    static constexpr std::size_t kDigestLength = 28;

    // initWithFrame: the row with its placeholder picture.
    static std::shared_ptr<SingleRowHeightNewsView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<SingleRowHeightNewsView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "SingleRowHeightNewsView"; }

    std::shared_ptr<ImageShow> image() const override;
    void layoutSubviews() override;

    // The digest as the row shows it: nothing for none, a longer text cut.
    static std::string shownDigest(const std::optional<std::string>& content);

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;
};

class BigNewsView : public NewsPreview {
public:
    static constexpr const char* kPlaceholder = "default_bignews.png";

    // initWithFrame: the row with its placeholder picture.
    static std::shared_ptr<BigNewsView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<BigNewsView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "BigNewsView"; }

    std::shared_ptr<ImageShow> image() const override;
    void layoutSubviews() override { layoutAsPicture(); }

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;
};

class AdView : public NewsPreview {
public:
    static constexpr const char* kPlaceholder = "default_ad.png";

    // initWithFrame: the row with its placeholder picture.
    static std::shared_ptr<AdView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<AdView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "AdView"; }

    std::shared_ptr<ImageShow> image() const override;
    void layoutSubviews() override { layoutAsPicture(); }

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;
};

class BigAdView : public AdView {
public:
    // initWithFrame: the row with its placeholder picture.
    static std::shared_ptr<BigAdView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<BigAdView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "BigAdView"; }

protected:
    using AdView::AdView;
};

class SubjectView : public NewsPreview {
public:
    static constexpr const char* kPlaceholder = "default_subject.png";

    // initWithFrame: the row with its placeholder picture.
    static std::shared_ptr<SubjectView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<SubjectView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "SubjectView"; }

    std::shared_ptr<ImageShow> image() const override;
    void layoutSubviews() override;

    // The separator inset by 10 points on both sides, over the base's line.
    const std::shared_ptr<ui::ImageView>& insetLine() const { return insetLine_; }

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> insetLine_;
};

class BigSubjectView : public NewsPreview {
public:
    // initWithFrame: the row with its placeholder picture.
    static std::shared_ptr<BigSubjectView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<BigSubjectView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "BigSubjectView"; }

    std::shared_ptr<ImageShow> image() const override;
    void layoutSubviews() override { layoutAsPicture(); }

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;
};

class MoreChannelView : public NewsPreview {
public:
    // initWithFrame: the row with its placeholder picture.
    static std::shared_ptr<MoreChannelView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<MoreChannelView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "MoreChannelView"; }

    void layoutSubviews() override;

protected:
    using NewsPreview::NewsPreview;
};
