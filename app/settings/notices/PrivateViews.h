#pragma once

#include <memory>
#include <string>

#include "app/news/rows/NewsPreview.h"

// The rows and entries of the private notices, over the news row.

// A row of the notice list: the title, after a blue dot when the notice is
// unread ("status" "0"); with the dot the title starts at x 31 and is 50
// points narrower.
class PrivateView : public NewsPreview {
public:
    static constexpr const char* kDotImage = "bluepoint.png";
    static constexpr double kHeight = 55;

    static std::shared_ptr<PrivateView> create(const ui::Rect& frame);
    std::string className() const override { return "PrivateView"; }
    void layoutSubviews() override;

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;
};

// The head entry of a thread (the notice, or the comment that answers the
// user's): a coloured heading over the text, full width.
class PrivateNewCommentView : public NewsPreview {
public:
    static std::shared_ptr<PrivateNewCommentView> create(const ui::Rect& frame);
    std::string className() const override { return "PrivateNewCommentView"; }
    // Measures the heading and the text at the view's width less 10: width
    // 320, height heading + 5 + text + 10.
    ui::Size getSize();
    void layoutSubviews() override;

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;

private:
    double titleHeight_ = 0;
    double textHeight_ = 0;
};

// An entry the user wrote: 300 wide, heading + 15 + text + 15 high.
class PrivateMyCommentView : public NewsPreview {
public:
    static std::shared_ptr<PrivateMyCommentView> create(const ui::Rect& frame);
    std::string className() const override { return "PrivateMyCommentView"; }
    ui::Size getSize();
    void layoutSubviews() override;

protected:
    using NewsPreview::NewsPreview;
    void didCreate() override;

private:
    double titleHeight_ = 0;
    double textHeight_ = 0;
};
