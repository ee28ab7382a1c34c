#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "app/shell/home/SingleHomeModelView.h"
#include "platform/base/Value.h"
#include "platform/ui/views/View.h"

namespace ui {
class GestureRecognizer;
class LongPressGestureRecognizer;
class ScrollView;
}  // namespace ui

// Where the arrangement view sends a tapped module.
class HomeModelMovingViewDelegate {
public:
    virtual ~HomeModelMovingViewDelegate() = default;
    virtual void toPushNextController(const base::Dictionary& record) = 0;
};

// The all-modules screen's arrangement view: the home modules ("com_app")
// in an upper section and the further modules ("other_app") in a scrollable
// lower section, rearranged by a long press and a drag. A home module moves
// to another home slot (the tiles between shift over, in 0.2 s, during which
// further moves only carry the floating copy); a further module dragged
// within 40 points of a home module makes it shake, and the release trades
// the two. The eighth home slot (tag 7) is never a target, and the number of
// home modules never changes. A plain tap opens the tile's module.
//
// A tile's tag is its place: home module i has tag i, further module j the
// tag home count + j. After each reorder the home tiles are matched to the
// records by title, so home modules are told apart by name (of two with the
// same name, the first tile not yet matched takes the record).
class HomeModelMovingView : public ui::View, public SingleHomeModelDelegate {
public:
    static constexpr double kLabelHeight = 30;
    static constexpr double kRowHeight = 80;
    static constexpr double kTileWidth = 60;
    static constexpr double kTileHeight = 70;
    // A press below this line (in this view) looks among the further tiles.
    static constexpr double kFurtherSectionLine = 180;
    // The eighth home slot is never a drop target.
    static constexpr long kLockedTag = 7;
    static constexpr double kReorderDuration = 0.2;
    static constexpr double kReleaseDuration = 0.5;
    static constexpr double kLiftScale = 1.2;
    // 1.5 degrees either way.
    static constexpr double kShakeAngle = 0.0261799;
    static constexpr double kShakeSwing = 0.01;
    static constexpr const char* kHomeHint = "   首页模块，长按即可拖动排序";
    static constexpr const char* kFurtherHint = "   更多模块，上移添加至首页";

    // initWithFrame:andDic: `lists` holds "com_app" and "other_app".
    static std::shared_ptr<HomeModelMovingView> initWithFrame(const ui::Rect& frame, const base::Dictionary& lists);
    std::string className() const override { return "HomeModelMovingView"; }

    // The home modules followed by the further ones.
    base::Array getTheEndArray() const;
    // The home modules for "up", else the further ones.
    const base::Array& getOneArrayWithLocation(std::string_view location) const;
    bool getIsYesMovingBool() const { return currentBool_; }
    void toPushNextPage(const base::Dictionary* record) override;

    std::shared_ptr<HomeModelMovingViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HomeModelMovingViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- the drag ----
    void handleLongPress(ui::GestureRecognizer& recognizer);
    void movingUpModelView(SingleHomeModelView& floating, ui::Point point);
    void movingDownModelView(SingleHomeModelView& floating, ui::Point point);
    void stopCurrentMovingView();
    void changeMovingView();
    std::shared_ptr<SingleHomeModelView> getCurrentViewWithPoint(ui::Point point) const;
    std::shared_ptr<SingleHomeModelView> getDownViewWithPoint(ui::Point point) const;
    void startShakeWithModelView();
    void stopShakeWithModelView(SingleHomeModelView& tile);

    // ---- read back ----
    const base::Array& dataArray() const { return dataArray_; }
    const base::Array& otherArray() const { return otherArray_; }
    const std::vector<std::shared_ptr<SingleHomeModelView>>& modelArray() const { return modelArray_; }
    const std::vector<ui::Point>& viewCenterArray() const { return viewCenterArray_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::ScrollView>& downScrollerView() const { return downScrollerView_; }
    const std::shared_ptr<SingleHomeModelView>& touchImage() const { return touchImage_; }
    const std::shared_ptr<SingleHomeModelView>& touchOtherImage() const { return touchOtherImage_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longPress() const { return longPress_; }
    std::shared_ptr<SingleHomeModelView> waiteImage() const { return waiteImage_.lock(); }
    // The grabbed tile of the press in progress, if any.
    std::shared_ptr<SingleHomeModelView> moveModelView() const { return moveModelView_.lock(); }
    // The frame the view was made with; its width sets the gaps.
    const ui::Rect& frameNow() const { return frameNow_; }
    // Where the grabbed home tile lands on release (for a further tile, where
    // the press began).
    ui::Point currentPoint() const { return currentPoint_; }
    // The moves of the current drag.
    std::int32_t runNum() const { return runNum_; }
    // The press in progress has grabbed a tile.
    bool moveBool() const { return moveBool_; }
    // A reorder animation is running.
    bool moveBool_Son() const { return moveBool_Son_; }
    bool currentBool() const { return currentBool_; }
    bool isShake() const { return isShake_; }

protected:
    HomeModelMovingView(const ui::Rect& frame, const base::Dictionary& lists);
    void didCreate() override;

private:
    void drawContentView();
    void drawOtherView();
    void drawLineOnView(ui::View& view, const base::Array& records);
    std::shared_ptr<SingleHomeModelView> makeTile(const base::Dictionary& record, std::size_t index, double top,
                                                  long tag);
    std::size_t homeCount() const { return dataArray_.size(); }
    bool isHomeTag(long tag) const { return tag >= 0 && static_cast<std::size_t>(tag) < homeCount(); }
    ui::Point slotCenter(long tag) const;
    std::shared_ptr<SingleHomeModelView> homeTileWithTag(long tag) const;
    void grab(const std::shared_ptr<SingleHomeModelView>& tile, ui::Point point);
    void reorder(SingleHomeModelView& floating, long from, long to);
    void retagHomeTilesByName();
    void liftFloatingCopy();

    base::Array dataArray_;
    base::Array otherArray_;
    std::vector<std::shared_ptr<SingleHomeModelView>> modelArray_;
    std::vector<ui::Point> viewCenterArray_;
    ui::Rect frameNow_;
    double gap_ = 0;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::ScrollView> downScrollerView_;
    std::shared_ptr<SingleHomeModelView> touchImage_;
    std::shared_ptr<SingleHomeModelView> touchOtherImage_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
    std::weak_ptr<SingleHomeModelView> moveModelView_;
    std::weak_ptr<SingleHomeModelView> waiteImage_;
    ui::Point currentPoint_;
    std::int32_t runNum_ = 0;
    bool moveBool_ = false;
    bool moveBool_Son_ = false;
    bool currentBool_ = false;
    bool isShake_ = false;
    bool shakeRight_ = true;
    std::weak_ptr<HomeModelMovingViewDelegate> delegate_;
};
