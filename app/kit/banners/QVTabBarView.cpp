/*
 * Draws a row of tabs as a segmented control with a thin marker image near its lower edge.
 * buildRow creates both from the channel list, one segment per channel in the same order, so a
 * segment index is also a channel index. Taps and setSelectedIndex both end in
 * segmentedControlValueChanged, which places the marker and then informs the delegate. A view made
 * by initWithFrame has no segment, and the selection methods do nothing on it.
 */
#include "app/kit/banners/QVTabBarView.h"

#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

namespace {

constexpr int kBarStyle = 2;
constexpr const char* kBackgroundImage = "tabBar_background";
constexpr const char* kMarkerImage = "tabBar_bottomImage";

}  // namespace

std::shared_ptr<QVTabBarView> QVTabBarView::initWithItems(std::vector<QVModelChannel> channels) {
    return adopt(new QVTabBarView({0, 0, kit::screenWidth(), kRowHeight}, std::move(channels), true));
}

std::shared_ptr<QVTabBarView> QVTabBarView::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVTabBarView(frame, {}, false));
}

void QVTabBarView::didCreate() {
    ui::View::didCreate();
    if (buildRow_) buildRow();
}

void QVTabBarView::buildRow() {
    const ui::Rect b = bounds();
    std::vector<std::string> titles;
    for (const QVModelChannel& channel : channels_) titles.push_back(channel.title);
    segment_ = ui::SegmentedControl::create(std::move(titles), b);
    segment_->setName("tabSegment");
    segment_->setFrame(b);
    segment_->setSegmentedControlStyle(kBarStyle);
    const ui::ImagePtr background = ui::Image::imageNamed(kBackgroundImage);
    // One image serves all three states, so a selected or pressed tab differs from the others only
    // in its title attributes.
    for (ui::ControlState state : {ui::ControlState::Normal, ui::ControlState::Selected, ui::ControlState::Highlighted}) {
        segment_->setBackgroundImage(background, state, ui::BarMetrics::Default);
    }
    segment_->setDividerImage(background, ui::ControlState::Normal, ui::ControlState::Normal, ui::BarMetrics::Default);

    ui::TitleTextAttributes normal;
    normal.font = ui::Font::systemFontOfSize(14);
    normal.textColor = ui::Color::blackColor();
    normal.shadowColor = ui::Color::whiteColor();
    normal.shadowOffset = ui::Size{0, 0};
    segment_->setTitleTextAttributes(normal, ui::ControlState::Normal);
    ui::TitleTextAttributes selected;
    selected.font = ui::Font::systemFontOfSize(14);
    selected.textColor = ui::Color::rgb255(92, 190, 233);
    segment_->setTitleTextAttributes(selected, ui::ControlState::Selected);
    segment_->setTitleTextAttributes(selected, ui::ControlState::Highlighted);
    segment_->addTarget(sharedFromThis<QVTabBarView>(), &QVTabBarView::segmentedControlValueChanged,
                        ui::ControlEvent::ValueChanged);
    addSubview(segment_);

    const ui::ImagePtr marker = ui::Image::imageNamed(kMarkerImage);
    // The marker is as wide as one tab: 4 channels on a row 320 wide give 80. Without channels the
    // image's own width is used, which avoids a division by zero, or 0 if the image did not load.
    const double markerWidth = channels_.empty() ? (marker ? marker->size().width : 0)
                                                 : b.size.width / static_cast<double>(channels_.size());
    bottomImgView_ = ui::ImageView::create({0, b.size.height - 6, markerWidth, 1});
    bottomImgView_->setName("bottomImgView");
    bottomImgView_->setImage(marker);
    // The marker stays hidden until the first selection gives it a place.
    bottomImgView_->setHidden(true);
    addSubview(bottomImgView_);
}

void QVTabBarView::setSelectedIndex(long index) {
    if (!segment_) return;
    segment_->setSelectedSegmentIndex(index);
    // The action is called directly, so the delegate is told even when the index is the one
    // already selected.
    segmentedControlValueChanged();
}

std::optional<QVModelChannel> QVTabBarView::getCurrentChannel() const {
    if (!segment_) return std::nullopt;
    const long selected = segment_->selectedSegmentIndex();
    // The upper limit matters too, because setChannels can replace the list with a shorter one
    // while the segments stay as they were built.
    if (selected < 0 || selected >= static_cast<long>(channels_.size())) return std::nullopt;
    return channels_[static_cast<std::size_t>(selected)];
}

void QVTabBarView::segmentedControlValueChanged() {
    if (!segment_) return;
    const long selected = segment_->selectedSegmentIndex();
    const long segments = segment_->numberOfSegments();
    bottomImgView_->setHidden(false);
    if (segments > 0) {
        // Finds the middle of the selected tab. With a screen 320 wide and 3 segments, slot is
        // floor(106.67) + 0.5 = 106.5, and segment 1 is centred at 106.5 * 1.5 = 159.75.
        const double slot = std::floor(kit::screenWidth() / static_cast<double>(segments)) + 0.5;
        const double x = slot * (static_cast<double>(selected) + 0.5);
        auto marker = bottomImgView_;
        // The block captures the marker itself rather than this view, and changes only x, so the
        // marker keeps its height in the row.
        ui::View::animateWithDuration(kMarkerDuration, [marker, x] { marker->setCenter({x, marker->center().y}); });
    }
    // This runs right after the animation is requested rather than in a completion step, and also
    // when there are no segments.
    if (auto d = delegate()) d->tabBarSelectedIndexChanged(selected);
}
