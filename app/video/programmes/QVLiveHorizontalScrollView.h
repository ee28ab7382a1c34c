#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/video/programmes/QVLiveModelProgram.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The base of a programme strip's page.
class QVLiveHorizontalItem : public ui::View {
public:
    std::string className() const override { return "QVLiveHorizontalItem"; }

protected:
    using ui::View::View;
};

// One programme page of a channel strip: picture with the channel's name,
// title, "HH:mm - HH:mm", day, and the flag of a past (1) or on-air (2)
// programme with the play icon; an upcoming one (3) shows neither.
class QVZBLiveHorizontalItem : public QVLiveHorizontalItem {
public:
    static constexpr long kPageTag = 56;
    enum Status : std::int64_t { kPast = 1, kOnAir = 2, kUpcoming = 3 };

    // A page of the frame's size with the page tag.
    static std::shared_ptr<QVZBLiveHorizontalItem> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "QVZBLiveHorizontalItem"; }

    // Places the page at x = index × its width.
    void setIndex(long index);
    void resetProgram(const QVLiveModelProgram& program);
    void setStatus(std::int64_t status);
    // The status of a programme at a moment, from its full start and end.
    static std::int64_t statusAt(const QVLiveModelProgram& program, base::Date now);

    long index() const { return index_; }
    std::int64_t status() const { return status_; }
    const QVLiveModelProgram& program() const { return program_; }
    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Label>& channelNameLabel() const { return channelNameLabel_; }
    const std::shared_ptr<ui::ImageView>& flagImgView() const { return flagImgView_; }
    const std::shared_ptr<ui::ImageView>& playImgView() const { return playImgView_; }
    const std::shared_ptr<ui::ImageView>& lineImgView() const { return lineImgView_; }

protected:
    using QVLiveHorizontalItem::QVLiveHorizontalItem;
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> channelNameLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::ImageView> flagImgView_;
    std::shared_ptr<ui::ImageView> playImgView_;
    std::shared_ptr<ui::ImageView> lineImgView_;
    long index_ = 0;
    std::int64_t status_ = kUpcoming;
    QVLiveModelProgram program_;
};

// A channel's programmes as a paging strip, one page per programme. It
// holds at most the current page and its two neighbours, recycling the
// others, and lays pages out only when the current page changes. Touches
// it does not take for dragging travel on to the table row under it.
class QVLiveHorizontalScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    using Programs = std::vector<QVLiveModelProgram>;

    // currentTime "HH:mm:ss"; now when none is given.
    static std::shared_ptr<QVLiveHorizontalScrollView> initWithFrame(const ui::Rect& frame, Programs programArray,
                                                                     std::optional<std::string> currentTime);
    std::string className() const override { return "QVLiveHorizontalScrollView"; }

    // Opens on the first programme airing at the time of day (both ends
    // included), or on the first page when none is.
    void setCurrentProgramWithTime(const std::optional<std::string>& time);
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // While the strip is not being dragged its touches go to its superview,
    // so a tap reaches the table row; while dragging the strip takes them.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    long currentIndex() const { return currentIndex_; }
    void setCurrentIndex(long index);
    // The strip's own observed key: a change of "currentIndex" lays the
    // pages out again.
    void observeValueForKeyPath(std::string_view keyPath);
    const Programs& programArray() const { return programArray_; }
    // The page views in the strip, in index order.
    std::vector<std::shared_ptr<QVZBLiveHorizontalItem>> pageViews() const;
    // The page views out of the strip, waiting to be taken again.
    const std::vector<std::shared_ptr<QVZBLiveHorizontalItem>>& reuseItemViewArray() const {
        return reuseItemViewArray_;
    }
    std::size_t reusableCount() const { return reuseItemViewArray_.size(); }

    // The page of the time of day among the programmes.
    static long pageForTime(const Programs& programs, const std::string& time);

protected:
    QVLiveHorizontalScrollView(const ui::Rect& frame, Programs programArray)
        : ui::ScrollView(frame), programArray_(std::move(programArray)) {}

private:
    void layoutPages();

    Programs programArray_;
    long currentIndex_ = 0;
    std::vector<std::shared_ptr<QVZBLiveHorizontalItem>> reuseItemViewArray_;
};

// A schedule row: one channel's strip, 70 high, without selection look.
class QVZBLiveTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<QVZBLiveTableViewCell> create();
    std::string className() const override { return "QVZBLiveTableViewCell"; }

    void setProgramArray(const QVLiveHorizontalScrollView::Programs& programs,
                         const std::optional<std::string>& currentTime);
    void setCurrentProgramWithTime(const std::string& time);
    // The page shown: the strip's offset over its width, rounded down.
    long getCurrentProgramIndex() const;

    const QVLiveHorizontalScrollView::Programs& programArray() const { return programArray_; }
    const std::shared_ptr<QVLiveHorizontalScrollView>& scrollView() const { return scrollView_; }

protected:
    QVZBLiveTableViewCell();

private:
    QVLiveHorizontalScrollView::Programs programArray_;
    std::shared_ptr<QVLiveHorizontalScrollView> scrollView_;
};
