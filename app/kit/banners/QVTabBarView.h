#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/banners/QVModelChannel.h"
#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class SegmentedControl;
}  // namespace ui

// Told the index of the tab now selected. Page contents of the tabbed pager
// may adopt it too, to hear that their page was selected.
class QVTabBarViewDelegate {
public:
    virtual ~QVTabBarViewDelegate() = default;
    virtual void tabBarSelectedIndexChanged(long index) = 0;
};

// The 40-point tab row of the tabbed pager: a segmented control with one
// segment per channel and a thin marker that slides (0.3 s) under the
// selected segment. A selection in code runs exactly what a tap runs, so the
// delegate hears of both.
class QVTabBarView : public ui::View {
public:
    // initWithItems: — the full row, screen-wide.
    static std::shared_ptr<QVTabBarView> initWithItems(std::vector<QVModelChannel> channels);
    static std::shared_ptr<QVTabBarView> create(std::vector<QVModelChannel> channels) {
        return initWithItems(std::move(channels));
    }
    // initWithFrame: — a plain view without the row.
    static std::shared_ptr<QVTabBarView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "QVTabBarView"; }

    const std::vector<QVModelChannel>& channels() const { return channels_; }
    void setChannels(std::vector<QVModelChannel> channels) { channels_ = std::move(channels); }
    std::shared_ptr<QVTabBarViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVTabBarViewDelegate> d) { delegate_ = std::move(d); }

    // Selects the segment and then does what a tap does.
    void setSelectedIndex(long index);
    // The channel of the selected segment, if any.
    std::optional<QVModelChannel> getCurrentChannel() const;
    // The segment's value-changed action: shows and moves the marker, then
    // tells the delegate.
    void segmentedControlValueChanged();

    const std::shared_ptr<ui::SegmentedControl>& segment() const { return segment_; }
    const std::shared_ptr<ui::ImageView>& bottomImgView() const { return bottomImgView_; }

    static constexpr double kRowHeight = 40;
    static constexpr double kMarkerDuration = 0.3;

protected:
    QVTabBarView(const ui::Rect& frame, std::vector<QVModelChannel> channels, bool buildRow)
        : ui::View(frame), channels_(std::move(channels)), buildRow_(buildRow) {}
    void didCreate() override;

private:
    void buildRow();

    std::vector<QVModelChannel> channels_;
    bool buildRow_;
    std::shared_ptr<ui::SegmentedControl> segment_;
    std::shared_ptr<ui::ImageView> bottomImgView_;
    std::weak_ptr<QVTabBarViewDelegate> delegate_;
};
