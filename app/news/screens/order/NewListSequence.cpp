/*
 * Lets the user reorder channels by dragging buttons in a grid. Three records describe the order
 * and must agree: viewDataArray_ holds the channel of each slot, cardsViewCenterArray_ the slot's
 * centre, and each button's tag its slot index. initCardsView fills them; during a drag movingView
 * updates them through shiftColumns and retagButtons. The buttons report presses through the
 * delegate methods, and isShake_ both keeps the shaking going and permits dragging. On leaving,
 * the working order is compared with the one kept at loading.
 */
#include "app/news/screens/order/NewListSequence.h"

#include <cmath>
#include <numbers>

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/Channel.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/animation/AnimationTypes.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kOrderLiftDuration = 0.1;
constexpr double kOrderLiftScale = 1.3;
constexpr double kOrderLiftAlpha = 0.7;
constexpr double kOrderMoveDuration = 0.5;
constexpr double kOrderStopShakeDuration = 0.3;
constexpr double kOrderShakeDegrees = 1.5;
// One pass of the shaking, and the wait before looking again when no button
// can shake.
constexpr double kOrderShakePass = 0.001;
constexpr double kOrderShakeRetry = 0.002;
constexpr std::size_t kOrderColumnsPerRow = 4;
constexpr std::size_t kOrderSlotsPerPage = 20;

// Leaving out the square root is enough for comparing: the limit of 225 is 15 points squared.
double orderSquaredDistance(ui::Point a, ui::Point b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

std::shared_ptr<NewListSequence> NewListSequence::create(std::string nibName) {
    return std::shared_ptr<NewListSequence>(new NewListSequence(std::move(nibName)));
}

// ---- set-up ----

void NewListSequence::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    auto root = view();
    buildNavigationBar(ios7Hight_);
    root->setBackgroundColor(ui::Color::grey255(248));
    // Both copies share the same channel objects; drags rearrange only viewDataArray_, while
    // storeArray_ stays as the reference for popSuperView.
    viewDataArray_ = list_;
    storeArray_ = list_;
    myView_ = ui::View::create(ui::Rect(0, ios7Hight_ + kGridTop, kGridWidth, kGridHeight));
    myView_->setName("orderGrid");
    root->addSubview(myView_);
    // Must follow the creation of myView_, whose frame slotFrame and initCardsView read.
    initCardsView();
    runNum_ = 0;
}

void NewListSequence::buildNavigationBar(double top) {
    auto root = view();
    const double width = kit::screenWidth();
    auto bar = ui::ImageView::create(ui::Rect(0, 0, width, top + kit::kBarHeight));
    bar->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    root->addSubview(bar);

    auto title = ui::Label::create(ui::Rect(0, top, width, kit::kBarHeight));
    title->setName("orderTitle");
    title->setBackgroundColor(ui::Color::clearColor());
    title->setFont(ui::Font::fontWithName("Arial", 20));
    title->setTextColor(ui::Color::rgb255(77, 188, 230));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText(kTitle);
    root->addSubview(title);

    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setName("orderBack");
    back->setFrame(ui::Rect(0, top, 50, kit::kBarHeight));
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<NewListSequence>(), &NewListSequence::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    root->addSubview(back);
}

void NewListSequence::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void NewListSequence::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

// Four slots to a row and twenty to a page; pages lie side by side.
ui::Rect NewListSequence::slotFrame(std::size_t index) const {
    // With buttons 61 wide and 33 high and gaps of 15, index 5 is row 1, column 1 of page 0, at x
    // = 15 + 76 = 91 and y = 48. Index 20 opens page 1, at x = 320 + 15 = 335 and y = 0.
    const double pageWidth = myView_->frame().size.width;
    const auto page = static_cast<double>(index / kOrderSlotsPerPage);
    const std::size_t inPage = index % kOrderSlotsPerPage;
    const auto row = static_cast<double>(inPage / kOrderColumnsPerRow);
    const auto column = static_cast<double>(inPage % kOrderColumnsPerRow);
    return ui::Rect(page * pageWidth + kGap + column * (buttonWidth_ + kGap), row * (buttonHeight_ + kGap),
                    buttonWidth_, buttonHeight_);
}

void NewListSequence::initCardsView() {
    buttonHeight_ = kButtonHeight;
    // The 75 points are five gaps of 15: three between the four buttons and one at each side. A
    // width of 320 gives floor(245 / 4) = 61. Both sizes must be set before slotFrame is called.
    buttonWidth_ = std::floor((kit::screenWidth() - 75) / 4);
    auto root = view();
    const double gridTop = myView_->frame().origin.y;
    for (std::size_t i = 0; i < viewDataArray_.size(); ++i) {
        const ui::Rect slot = slotFrame(i);
        // The empty slot goes into the root view, so the grid's top is added to its y. Kept out of
        // the grid, it stays in place when buttons move or shake.
        auto emptySlot = ui::ImageView::create(ui::Rect(slot.origin.x, slot.origin.y + gridTop, slot.size.width,
                                                        slot.size.height));
        emptySlot->setImage(ui::Image::imageNamed("Infor_OrderBack_Image.png"));
        root->addSubview(emptySlot);

        const auto index = static_cast<long>(i);
        auto button = InforOrderView::initWithFrame(slot, index, viewDataArray_[i]->title.value_or(""));
        button->setName("column" + std::to_string(i));
        button->setDelegate(std::weak_ptr<ToChangeOrderViewDelegate>(sharedFromThis<NewListSequence>()));
        button->setCurrentChanel(viewDataArray_[i]);
        button->setBackgroundColor(ui::Color::whiteColor());
        button->setTag(index);
        myView_->addSubview(button);
        // Pushed once per channel in slot order, so entry i is the centre of slot i.
        cardsViewCenterArray_.push_back(button->center());
    }
    // The empty slots were added after the grid and would otherwise cover its buttons.
    root->bringSubviewToFront(myView_);
}

std::vector<std::shared_ptr<InforOrderView>> NewListSequence::buttons() const {
    std::vector<std::shared_ptr<InforOrderView>> found;
    // The order found here is drawing order, which changes when a lifted button is brought to the
    // front. Callers must identify a button by its tag or name, not by its position in this list.
    for (const auto& subview : myView_->subviews()) {
        if (auto button = std::dynamic_pointer_cast<InforOrderView>(subview)) found.push_back(std::move(button));
    }
    return found;
}

std::shared_ptr<InforOrderView> NewListSequence::buttonAtIndex(long index) const {
    for (auto& button : buttons()) {
        if (button->tag() == index) return button;
    }
    return nullptr;
}

// ---- leaving ----

void NewListSequence::popSuperView() {
    if (isShake_) stopShake();
    // This compares the pointers slot by slot, so a column dragged away and back again counts as
    // unchanged and nothing is posted.
    if (viewDataArray_ != storeArray_) {
        base::Array order;
        for (const auto& channel : viewDataArray_) order.push_back(base::Value(channel));
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            kChangeNewsListNotification, base::Value(), base::Value(base::Dictionary{{"key", base::Value(std::move(order))}}));
    }
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void NewListSequence::ToPushNextView(const std::string&) {
    // The title is not used: a tap on a column opens nothing here and only ends the shaking.
    if (isShake_) stopShake();
}

// ---- lifting and shaking ----

void NewListSequence::LongPress(InforOrderView& view) {
    draggingItem_ = view.sharedFromThis<InforOrderView>();
    auto lifted = draggingItem_;
    ui::View::animateWithDuration(kOrderLiftDuration, 0, ui::animation_option::kCurveEaseIn, [lifted] {
        if (auto button = lifted.lock()) {
            button->setTransform(ui::AffineTransform::makeScale(kOrderLiftScale, kOrderLiftScale));
            button->setAlpha(kOrderLiftAlpha);
        }
    });
    // A long press while the buttons already shake must not start a second chain of passes beside
    // the running one.
    if (!isShake_) {
        isShake_ = true;
        wobble();
    }
}

// One pass of the shaking: every button but the one in the first slot turns
// ±1.5°, alternating from button to button, with the first button's side
// flipping from pass to pass; each pass lasts a thousandth of a second and
// its end starts the next, until stopShake() clears the flag.
void NewListSequence::wobble() {
    // The end of each pass calls back here, so this check is where the chain stops once the flag
    // is cleared.
    if (!isShake_) return;
    // Held weakly so that a pending pass or retry does not keep the screen alive.
    std::weak_ptr<NewListSequence> weak = sharedFromThis<NewListSequence>();
    std::vector<std::shared_ptr<InforOrderView>> shaking;
    for (const auto& button : buttons()) {
        // The tag is the current slot, so the button left still is whichever one is in slot 0 now.
        if (button->tag() != 0) shaking.push_back(button);
    }
    if (shaking.empty()) {
        // Nothing to turn yet: look again shortly, with one such call pending at most.
        if (wobbleRetry_) wobbleRetry_->invalidate();
        wobbleRetry_ = rt::Timer::scheduledTimer(kOrderShakeRetry, rt::Repeats::No,
                                                 base::guard(weak, [](NewListSequence& self, rt::Timer&) {
                                                     self.wobble();
                                                 }));
        return;
    }
    const double angle = kOrderShakeDegrees * std::numbers::pi / 180;
    const bool firstPositive = wobbleFirstPositive_;
    // With three shaking buttons one pass turns them +, -, + and the next -, +, -.
    wobbleFirstPositive_ = !wobbleFirstPositive_;
    ui::View::animateWithDuration(
        kOrderShakePass, 0, 0,
        [shaking, angle, firstPositive] {
            bool positive = firstPositive;
            for (const auto& button : shaking) {
                button->setTransform(ui::AffineTransform::makeRotation(positive ? angle : -angle));
                positive = !positive;
            }
        },
        base::guard(weak, [](NewListSequence& self, bool) { self.wobble(); }));
}

void NewListSequence::stopShake() {
    // Cleared before the animation starts, so that the running pass finds it false when it ends
    // and does not turn the buttons again.
    isShake_ = false;
    auto grid = myView_;
    ui::View::animateWithDuration(kOrderStopShakeDuration, [grid] {
        for (const auto& subview : grid->subviews()) subview->setTransform(ui::AffineTransform());
    });
}

void NewListSequence::stopFangDa(InforOrderView& view) {
    auto button = view.sharedFromThis<InforOrderView>();
    ui::View::animateWithDuration(kOrderLiftDuration, 0, ui::animation_option::kCurveEaseIn, [button] {
        // Undoes the scale and alpha set by LongPress. isShake_ is left alone, so after a press
        // without a drag the shaking goes on until a tap, a later drop or leaving the screen.
        button->setTransform(ui::AffineTransform());
        button->setAlpha(1);
    });
    draggingItem_.reset();
}

// ---- dragging ----

void NewListSequence::movingView(InforOrderView& view) {
    const int move = runNum_++;
    const long from = view.tag();
    // The first move only records the button's own slot as the landing place, so a drag that never
    // comes near another button returns home. The centre is taken from the array because the view
    // itself has already moved with the finger.
    if (move == 0) {
        currentPoint_ = cardsViewCenterArray_[static_cast<std::size_t>(from)];
        return;
    }
    for (const auto& other : buttons()) {
        // The dragged button is skipped since its distance to itself is zero. The limit is
        // exclusive: an offset of 9 by 12 points gives 81 + 144 = 225 and does not snap yet.
        if (other.get() == &view || orderSquaredDistance(other->center(), view.center()) >= kSnapDistanceSquared) continue;
        const long to = other->tag();
        // Copied before the update because retagButtons overwrites this entry with the dragged
        // button's centre, which is under the finger.
        const ui::Point landing = cardsViewCenterArray_[static_cast<std::size_t>(to)];
        currentPoint_ = landing;
        shiftColumns(from, to, view.currentChanel());
        // Must come after shiftColumns: it reads the new channel order and the centres just given
        // to the shifted buttons.
        retagButtons();
        // The dragged button stays under the finger; its slot keeps its centre.
        cardsViewCenterArray_[static_cast<std::size_t>(to)] = landing;
        // One move event shifts the order at most once; the next event starts from the new tags.
        return;
    }
}

void NewListSequence::shiftColumns(long from, long to, const std::shared_ptr<Channel>& dragged) {
    std::vector<std::pair<std::shared_ptr<InforOrderView>, ui::Point>> moves;
    // Dragging D from 3 to 1 in A B C D E moves C to slot 3 and B to slot 2, giving A D B C E.
    // Tags stay as they were until retagButtons runs, so buttonAtIndex still finds buttons by
    // their old slots.
    if (to < from) {
        for (long k = from; k > to; --k) {
            auto button = buttonAtIndex(k - 1);
            if (!button) continue;
            moves.emplace_back(button, cardsViewCenterArray_[static_cast<std::size_t>(k)]);
            // The channel is read from the button rather than from the neighbouring array entry,
            // so entries already overwritten do no harm.
            viewDataArray_[static_cast<std::size_t>(k)] = button->currentChanel();
        }
    } else if (to > from) {
        // The other direction: dragging B from 1 to 3 in A B C D E moves C to slot 1 and D to slot
        // 2, giving A C D B E.
        for (long k = from + 1; k <= to; ++k) {
            auto button = buttonAtIndex(k);
            if (!button) continue;
            moves.emplace_back(button, cardsViewCenterArray_[static_cast<std::size_t>(k - 1)]);
            viewDataArray_[static_cast<std::size_t>(k - 1)] = button->currentChanel();
        }
    }
    ui::View::animateWithDuration(kOrderMoveDuration, [moves] {
        for (const auto& [button, centre] : moves) button->setCenter(centre);
    });
    // Fills the slot the shift has freed; until this line the array still holds that slot's former
    // channel.
    viewDataArray_[static_cast<std::size_t>(to)] = dragged;
}

// Titles are unique among the columns: each button finds its new index by
// its title.
void NewListSequence::retagButtons() {
    const auto all = buttons();
    for (std::size_t j = 0; j < viewDataArray_.size(); ++j) {
        for (const auto& button : all) {
            // The fallback to an empty title matches the one used in initCardsView when the button
            // got its name.
            if (button->name() != viewDataArray_[j]->title.value_or("")) continue;
            button->setTag(static_cast<long>(j));
            cardsViewCenterArray_[j] = button->center();
        }
    }
}

void NewListSequence::stopMovingView(InforOrderView& view) {
    auto button = view.sharedFromThis<InforOrderView>();
    // Either the centre of the last slot the drag snapped to or, without a snap, that of the slot
    // it started from.
    const ui::Point landing = currentPoint_;
    ui::View::animateWithDuration(kOrderMoveDuration, [button, landing] { button->setCenter(landing); });
    // The next drag must begin at 0 again, or its first move would not record its own slot and it
    // could land where this one did.
    runNum_ = 0;
    stopShake();
}
