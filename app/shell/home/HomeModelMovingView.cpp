#include "app/shell/home/HomeModelMovingView.h"

#include <algorithm>

#include "platform/base/Guard.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

ui::Color arrangementLineColor() { return ui::Color::rgb255(234, 238, 242); }

// Rows of four for a list.
std::size_t arrangementRows(std::size_t count) { return count / 4 + (count % 4 == 0 ? 0 : 1); }

// The squared distance between two points, in single precision as the hit
// tests have always measured it.
float squaredDistanceF(ui::Point a, ui::Point b) {
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return dx * dx + dy * dy;
}

constexpr float kGrabRadiusSquared = 1225;    // 35 points
constexpr float kReorderRadiusSquared = 900;  // 30 points
constexpr float kTradeRadiusSquared = 1600;   // 40 points

std::shared_ptr<ui::Label> makeSectionHint(const ui::Rect& frame, const char* text) {
    auto hint = ui::Label::create(frame);
    hint->setBackgroundColor(arrangementLineColor());
    hint->setTextColor(ui::Color::grayColor());
    hint->setFont(ui::Font::systemFontOfSize(15));
    hint->setText(text);
    return hint;
}

}  // namespace

std::shared_ptr<HomeModelMovingView> HomeModelMovingView::initWithFrame(const ui::Rect& frame,
                                                                        const base::Dictionary& lists) {
    return adopt(new HomeModelMovingView(frame, lists));
}

HomeModelMovingView::HomeModelMovingView(const ui::Rect& frame, const base::Dictionary& lists)
    : ui::View(frame), frameNow_(frame) {
    if (const base::Array* home = lists.findArray("com_app")) dataArray_ = *home;
    if (const base::Array* further = lists.findArray("other_app")) otherArray_ = *further;
    gap_ = (frameNow_.size.width - 4 * kTileWidth) / 5;
}

void HomeModelMovingView::didCreate() {
    ui::View::didCreate();
    setName("modelMovingView");
    const double width = frameNow_.size.width;
    addSubview(makeSectionHint(ui::Rect(0, 0, width, kLabelHeight), kHomeHint));

    headerView_ = ui::View::create(ui::Rect(0, kLabelHeight, width, arrangementRows(homeCount()) * kRowHeight));
    headerView_->setName("homeSection");
    addSubview(headerView_);
    const double headerBottom = headerView_->frame().maxY();
    addSubview(makeSectionHint(ui::Rect(0, headerBottom, width, kLabelHeight), kFurtherHint));

    const double scrollTop = headerBottom + kLabelHeight;
    downScrollerView_ = ui::ScrollView::create(ui::Rect(0, scrollTop, width, frameNow_.size.height - scrollTop));
    downScrollerView_->setName("furtherSection");
    downScrollerView_->setBackgroundColor(ui::Color::clearColor());
    downScrollerView_->setShowsHorizontalScrollIndicator(true);
    downScrollerView_->setShowsVerticalScrollIndicator(false);
    addSubview(downScrollerView_);

    touchImage_ = SingleHomeModelView::initWithFrame(ui::Rect());
    touchImage_->setName("floatingTile");
    addSubview(touchImage_);
    touchOtherImage_ = SingleHomeModelView::initWithFrame(ui::Rect());
    touchOtherImage_->setName("tradedTile");
    addSubview(touchOtherImage_);

    longPress_ = ui::LongPressGestureRecognizer::create(sharedFromThis<HomeModelMovingView>(),
                                                        &HomeModelMovingView::handleLongPress);
    longPress_->setAllowableMovement(30);
    addGestureRecognizer(longPress_);

    drawContentView();
    drawOtherView();
}

// ---- tiles ----

std::shared_ptr<SingleHomeModelView> HomeModelMovingView::makeTile(const base::Dictionary& record, std::size_t index,
                                                                   double top, long tag) {
    const double column = static_cast<double>(index % 4);
    auto tile = SingleHomeModelView::initWithFrame(ui::Rect(column * kTileWidth + (column + 1) * gap_,
                                                     top + kRowHeight * static_cast<double>(index / 4), kTileWidth,
                                                     kTileHeight));
    tile->setModelViewDic(record);
    tile->setTag(tag);
    tile->setSuperPushView(sharedFromThis<HomeModelMovingView>());
    tile->setDelegate(std::weak_ptr<SingleHomeModelDelegate>(sharedFromThis<HomeModelMovingView>()));
    return tile;
}

void HomeModelMovingView::drawContentView() {
    drawLineOnView(*headerView_, dataArray_);
    for (std::size_t i = 0; i < dataArray_.size(); ++i) {
        const base::Dictionary* record = dataArray_[i].asDictionary();
        auto tile = makeTile(record ? *record : base::Dictionary(), i, 40, static_cast<long>(i));
        addSubview(tile);
        modelArray_.push_back(tile);
        viewCenterArray_.push_back(tile->center());
    }
}

void HomeModelMovingView::drawOtherView() {
    for (std::size_t j = 0; j < otherArray_.size(); ++j) {
        const base::Dictionary* record = otherArray_[j].asDictionary();
        auto tile = makeTile(record ? *record : base::Dictionary(), j, 10, static_cast<long>(homeCount() + j));
        downScrollerView_->addSubview(tile);
        modelArray_.push_back(tile);
        viewCenterArray_.push_back(tile->center());
    }
    const double width = downScrollerView_->frame().size.width;
    downScrollerView_->setContentSize(
        ui::Size(width, otherArray_.empty() ? kRowHeight : kRowHeight * static_cast<double>(otherArray_.size() / 4 + 1)));
    drawLineOnView(*downScrollerView_, otherArray_);
}

void HomeModelMovingView::drawLineOnView(ui::View& view, const base::Array& records) {
    auto* scroll = dynamic_cast<ui::ScrollView*>(&view);
    const double height = scroll ? scroll->contentSize().height : view.frame().size.height;
    for (int k = 1; k <= 3; ++k) {
        auto line = ui::View::create(ui::Rect(kTileWidth * k + gap_ * k + gap_ / 2, 0, 1, height));
        line->setBackgroundColor(arrangementLineColor());
        view.addSubview(line);
    }
    const std::size_t rows = arrangementRows(records.size());
    for (std::size_t k = 1; k < rows; ++k) {
        auto line = ui::View::create(ui::Rect(0, kRowHeight * static_cast<double>(k), view.frame().size.width, 1));
        line->setBackgroundColor(arrangementLineColor());
        view.addSubview(line);
    }
}

// ---- lists ----

base::Array HomeModelMovingView::getTheEndArray() const {
    base::Array all = dataArray_;
    for (const auto& record : otherArray_) all.push_back(record);
    return all;
}

const base::Array& HomeModelMovingView::getOneArrayWithLocation(std::string_view location) const {
    return location == "up" ? dataArray_ : otherArray_;
}

void HomeModelMovingView::toPushNextPage(const base::Dictionary* record) {
    auto delegate = delegate_.lock();
    if (delegate && record) delegate->toPushNextController(*record);
}

ui::Point HomeModelMovingView::slotCenter(long tag) const {
    return viewCenterArray_.at(static_cast<std::size_t>(tag));
}

std::shared_ptr<SingleHomeModelView> HomeModelMovingView::homeTileWithTag(long tag) const {
    for (std::size_t i = 0; i < homeCount() && i < modelArray_.size(); ++i) {
        if (modelArray_[i]->tag() == tag) return modelArray_[i];
    }
    return nullptr;
}

// ---- hit tests ----

std::shared_ptr<SingleHomeModelView> HomeModelMovingView::getCurrentViewWithPoint(ui::Point point) const {
    for (const auto& tile : modelArray_) {
        if (squaredDistanceF(point, tile->center()) < kGrabRadiusSquared) return tile;
    }
    return nullptr;
}

std::shared_ptr<SingleHomeModelView> HomeModelMovingView::getDownViewWithPoint(ui::Point point) const {
    for (std::size_t i = homeCount(); i < modelArray_.size(); ++i) {
        if (squaredDistanceF(point, modelArray_[i]->center()) < kGrabRadiusSquared) return modelArray_[i];
    }
    return nullptr;
}

// ---- the press ----

void HomeModelMovingView::handleLongPress(ui::GestureRecognizer& recognizer) {
    auto* press = dynamic_cast<ui::LongPressGestureRecognizer*>(&recognizer);
    if (!press || press->numberOfTouchesRequired() != 1) return;
    const ui::Point point = recognizer.locationInView(this);
    switch (recognizer.state()) {
        case ui::GestureState::Began: {
            auto tile = point.y > kFurtherSectionLine
                            ? getDownViewWithPoint(recognizer.locationInView(downScrollerView_.get()))
                            : getCurrentViewWithPoint(point);
            // A press beside every tile leaves no grabbed tile behind.
            moveModelView_ = tile;
            if (tile) grab(tile, point);
            liftFloatingCopy();
            break;
        }
        case ui::GestureState::Changed:
            if (!moveBool_) break;
            currentBool_ = true;
            bringSubviewToFront(touchImage_);
            if (isHomeTag(touchImage_->tag())) {
                movingUpModelView(*touchImage_, point);
            } else {
                movingDownModelView(*touchImage_, point);
            }
            break;
        case ui::GestureState::Ended:
        case ui::GestureState::Cancelled: {
            // A cancelled press ends like a release, so no tile stays hidden.
            const bool grabbed = moveBool_;
            currentBool_ = false;
            moveBool_ = false;
            if (grabbed) stopCurrentMovingView();
            break;
        }
        default:
            break;
    }
}

void HomeModelMovingView::grab(const std::shared_ptr<SingleHomeModelView>& tile, ui::Point point) {
    moveBool_ = true;
    tile->setHidden(true);
    touchImage_->setHidden(false);
    touchImage_->bulidViewWS(tile->frame(), tile->modelImage()->image(), tile->modelTitle());
    touchImage_->setTag(tile->tag());
    touchImage_->setCenter(point);
    currentPoint_ = point;
}

void HomeModelMovingView::liftFloatingCopy() {
    touchImage_->setTransform(ui::AffineTransform::identity());
    auto floating = touchImage_;
    ui::View::animateWithDuration(kReleaseDuration, [floating] {
        floating->setTransform(ui::AffineTransform::makeScale(kLiftScale, kLiftScale));
    });
}

void HomeModelMovingView::movingUpModelView(SingleHomeModelView& floating, ui::Point point) {
    if (moveBool_Son_) {
        floating.setCenter(point);
        return;
    }
    if (runNum_++ == 0) {
        currentPoint_ = slotCenter(floating.tag());
        return;
    }
    floating.setCenter(point);
    if (auto grabbed = moveModelView_.lock()) grabbed->setCenter(point);
    for (const auto& tile : modelArray_) {
        if (tile->tag() == floating.tag() || tile->modelTitle() == floating.modelTitle()) continue;
        if (squaredDistanceF(floating.center(), tile->center()) >= kReorderRadiusSquared) continue;
        if (!isHomeTag(tile->tag()) || tile->tag() == kLockedTag) continue;
        reorder(floating, floating.tag(), tile->tag());
        return;
    }
}

// Moves the grabbed module from home slot `from` to `to`; the modules in
// between shift one slot towards `from`.
void HomeModelMovingView::reorder(SingleHomeModelView& floating, long from, long to) {
    currentPoint_ = slotCenter(to);
    floating.setCenter(currentPoint_);
    const base::Value moved = dataArray_[static_cast<std::size_t>(from)];
    moveBool_Son_ = true;
    auto grabbed = moveModelView_.lock();
    ui::View::animateWithDuration(
        kReorderDuration,
        [&] {
            const long step = to < from ? -1 : 1;
            for (long e = from + step; e != to + step; e += step) {
                if (auto tile = homeTileWithTag(e)) tile->setCenter(slotCenter(e - step));
                dataArray_[static_cast<std::size_t>(e - step)] = dataArray_[static_cast<std::size_t>(e)];
            }
            dataArray_[static_cast<std::size_t>(to)] = moved;
            floating.setTag(to);
            if (grabbed) grabbed->setTag(to);
        },
        base::guard(std::weak_ptr<HomeModelMovingView>(sharedFromThis<HomeModelMovingView>()),
                    [](HomeModelMovingView& self, bool) {
                        self.retagHomeTilesByName();
                        self.moveBool_Son_ = false;
                    }));
}

void HomeModelMovingView::retagHomeTilesByName() {
    const std::size_t count = std::min(homeCount(), modelArray_.size());
    std::vector<std::shared_ptr<SingleHomeModelView>> home(modelArray_.begin(), modelArray_.begin() + count);
    std::vector<std::shared_ptr<SingleHomeModelView>> ordered;
    for (std::size_t i = 0; i < dataArray_.size(); ++i) {
        const base::Dictionary* record = dataArray_[i].asDictionary();
        const std::string* name = record ? record->findString("name") : nullptr;
        auto match = std::find_if(home.begin(), home.end(), [&](const auto& tile) {
            return tile && name && tile->modelTitle() == *name;
        });
        if (match == home.end()) continue;
        (*match)->setTag(static_cast<long>(i));
        ordered.push_back(*match);
        match->reset();
    }
    // Tiles without a record of their name keep their place at the end.
    for (auto& tile : home) {
        if (tile) ordered.push_back(tile);
    }
    std::copy(ordered.begin(), ordered.end(), modelArray_.begin());
}

void HomeModelMovingView::movingDownModelView(SingleHomeModelView& floating, ui::Point point) {
    if (runNum_++ == 0) return;
    floating.setCenter(point);
    for (std::size_t i = 0; i < homeCount() && i < modelArray_.size(); ++i) {
        const auto& tile = modelArray_[i];
        if (tile->tag() == kLockedTag) continue;
        if (squaredDistanceF(floating.center(), tile->center()) >= kTradeRadiusSquared) continue;
        auto candidate = waiteImage_.lock();
        if (candidate == tile) continue;
        if (candidate) stopShakeWithModelView(*candidate);
        waiteImage_ = tile;
        isShake_ = true;
        startShakeWithModelView();
    }
}

// ---- shaking ----

void HomeModelMovingView::startShakeWithModelView() {
    auto candidate = waiteImage_.lock();
    if (!isShake_ || !candidate) return;
    const double angle = shakeRight_ ? kShakeAngle : -kShakeAngle;
    shakeRight_ = !shakeRight_;
    ui::View::animateWithDuration(
        kShakeSwing, [candidate, angle] { candidate->setTransform(ui::AffineTransform::makeRotation(angle)); },
        base::guard(std::weak_ptr<HomeModelMovingView>(sharedFromThis<HomeModelMovingView>()),
                    [](HomeModelMovingView& self, bool) { self.startShakeWithModelView(); }));
}

void HomeModelMovingView::stopShakeWithModelView(SingleHomeModelView& tile) {
    isShake_ = false;
    auto still = std::static_pointer_cast<SingleHomeModelView>(tile.sharedFromThis<ui::View>());
    ui::View::animateWithDuration(0.00001, [still] { still->setTransform(ui::AffineTransform::identity()); });
    touchImage_->setTransform(ui::AffineTransform::identity());
    auto floating = touchImage_;
    ui::View::animateWithDuration(0.0001, [floating] {
        floating->setTransform(ui::AffineTransform::makeScale(kLiftScale, kLiftScale));
    });
}

// ---- the release ----

void HomeModelMovingView::stopCurrentMovingView() {
    auto grabbed = moveModelView_.lock();
    if (grabbed && isHomeTag(grabbed->tag())) {
        grabbed->setCenter(slotCenter(grabbed->tag()));
    } else {
        changeMovingView();
    }
    auto floating = touchImage_;
    ui::View::animateWithDuration(kReleaseDuration, [this, floating, grabbed] {
        runNum_ = 0;
        floating->setTransform(ui::AffineTransform::identity());
        if (grabbed) grabbed->setHidden(false);
        floating->setHidden(true);
    });
    waiteImage_.reset();
}

void HomeModelMovingView::changeMovingView() {
    auto candidate = waiteImage_.lock();
    auto grabbed = moveModelView_.lock();
    if (!candidate || !grabbed) return;
    const ui::Point saved = currentPoint_;
    stopShakeWithModelView(*candidate);

    touchOtherImage_->setHidden(false);
    touchOtherImage_->bulidViewWS(candidate->frame(), candidate->modelImage()->image(), candidate->modelTitle());
    touchOtherImage_->setTag(candidate->tag());

    const long homeTag = candidate->tag();
    const long furtherTag = grabbed->tag();
    currentPoint_ = slotCenter(homeTag);
    grabbed->setCenter(currentPoint_);
    addSubview(grabbed);
    candidate->setCenter(slotCenter(furtherTag));
    downScrollerView_->addSubview(candidate);
    candidate->setHidden(true);

    const base::Value homeRecord = dataArray_[static_cast<std::size_t>(homeTag)];
    const std::size_t furtherIndex = static_cast<std::size_t>(furtherTag) - homeCount();
    dataArray_[static_cast<std::size_t>(homeTag)] = otherArray_[furtherIndex];
    otherArray_[furtherIndex] = homeRecord;
    grabbed->setTag(homeTag);
    candidate->setTag(furtherTag);
    std::iter_swap(std::find(modelArray_.begin(), modelArray_.end(), grabbed),
                   std::find(modelArray_.begin(), modelArray_.end(), candidate));

    auto traded = touchOtherImage_;
    ui::View::animateWithDuration(
        kReleaseDuration, [traded, saved] { traded->setCenter(saved); },
        [traded, shown = std::weak_ptr<SingleHomeModelView>(candidate)](bool) {
            traded->setHidden(true);
            if (auto tile = shown.lock()) tile->setHidden(false);
        });
}
