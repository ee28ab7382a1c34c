/*
 * Shows four small balls on strings and a large one, answers taps on them, and swings the small
 * ones when the device is shaken. viewDidLoad fixes the string rows and builds the views;
 * viewWillAppear draws the strings and may start listening to the accelerometer. A strong sample
 * resets the swing and starts a repeating timer, and onTimer then moves the balls until their
 * speeds are used up. showShake_ keeps a running swing from being restarted. The index into
 * entryBalls_ also picks the column of the constant tables, so their orders must match.
 */
#include "app/utilities/electricity/main/DianlinSiXinViewController.h"

#include <array>
#include <cmath>

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/storage/GlobalStatus.h"
#include "app/utilities/electricity/account/GridSearchViewController.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/news/QVDianLiNewsListViewController.h"
#include "app/utilities/electricity/outlets/PowerNotilViewController.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kBallSize = 47;
constexpr double kLargeBallSize = 175;
constexpr double kLargeBallX = 70;
// The strings hang from this row (the outer ones from higher up before
// system 7).
constexpr double kStringTop = 220;
constexpr double kOuterStringTopBefore7 = 160;
constexpr double kStringWidth = 1.5;
// The inner strings end this far below the outer ones.
constexpr int kInnerStringDrop = 36;

// The strings' x, ball by ball (tags 101 … 104 hang on 135, 185, 85 and
// 235 at load; a swing uses the rest points below).
constexpr std::array<double, 4> kRestX = {85, 135, 185, 235};
// Whether ball i rests on an outer string (bianY) or an inner one (zhongY).
constexpr std::array<bool, 4> kOuterRow = {true, false, false, true};

// The swing's constants, ball by ball: the first speeds of each phase, the
// turning limits (a + b × cycles on the left, c − e × cycles on the right),
// where the sound plays, and how much each phase's speed loses per swing.
constexpr std::array<float, 4> kFirstLeftSpeeds = {6.75f, 9.375f, 12.0f, 14.625f};
// The loss is taken off before the first right phase too: ball 0 starts it at 19.5 - 4.875 =
// 14.625, the speed ball 3 had going left.
constexpr std::array<float, 4> kFirstRightSpeeds = {19.5f, 16.0f, 12.5f, 9.0f};
// The tables are tuned so that all balls turn on the same tick. Ball 0 has 85 - 49 = 36 points to
// go at 6.75 a tick and ball 3 has 235 - 157 = 78 at 14.625; both need 5.33 ticks and so turn on
// the sixth. Changing one column alone would break this, and onTimer changes phase only when all
// balls are back together.
constexpr std::array<float, 4> kLeftLimit = {49, 85, 121, 157};
constexpr std::array<float, 4> kLeftLimitGrowth = {9, 12.5f, 16, 19.5f};
constexpr std::array<float, 4> kRightLimit = {163, 199, 235, 271};
constexpr std::array<float, 4> kRightLimitShrink = {19.5f, 16, 12.5f, 9};
constexpr std::array<float, 4> kRightSpeedLoss = {4.875f, 4, 3.125f, 2.25f};
// Ball 0 goes left at 6.75, 4.5 and 2.25, and the next loss leaves 0, which ends the swing. Speeds
// and losses are multiples of 1/8, so the float sums are exact and each ball returns to precisely
// its rest x.
constexpr std::array<float, 4> kLeftSpeedLoss = {2.25f, 3.125f, 4, 4.875f};

// Only a height of exactly 568 counts; other heights take the positions of the shorter screen.
bool mainScreenIsTall() { return kit::screenHeight() == 568; }

std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, const char* text, double size) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::fontWithName("Helvetica-Bold", size));
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<DianlinSiXinViewController> DianlinSiXinViewController::initWithNibName(std::string nibName) {
    if (mainScreenIsTall()) nibName = kTallNibName;
    return std::shared_ptr<DianlinSiXinViewController>(new DianlinSiXinViewController(std::move(nibName)));
}

DianlinSiXinViewController::~DianlinSiXinViewController() {
    // The timer's handler holds the screen weakly, so the screen can be destroyed in the middle of
    // a swing; a repeating timer has to be invalidated to end.
    if (time_) time_->invalidate();
    disposeSound();
}

void DianlinSiXinViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    const double offset = kit::statusBarOffset();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    initNavigationView();
    // Must come before imageAnimation, which places the small balls from these rows.
    computeStringRows();
    const ui::Size size = view()->bounds().size;

    auto background = ui::ImageView::create({0, kit::statusBarOverlaps() ? 70.0 : 50.0, 320, size.height});
    background->setName("background");
    background->setImage(ui::Image::imageNamed("ShuiWu_mainBack_Image.png"));
    view()->addSubview(background);
    auto title = whiteLabel({90, 40 + offset, 140, 70}, "电力", 35);
    title->setName("bigTitle");
    view()->addSubview(title);
    auto company = whiteLabel({60, size.height - 60, 200, 60}, "ruzeOstrel供电公司", 16);
    company->setName("company");
    view()->addSubview(company);
    // Added before the balls, so the strings are drawn behind them.
    imageView_ = ui::ImageView::create({0, 0, size.width, size.height});
    imageView_->setName("strings");
    view()->addSubview(imageView_);

    const double largeBallY = mainScreenIsTall() ? (kit::statusBarOverlaps() ? 130 : 110)
                                             : (kit::statusBarOverlaps() ? 125 : 95);
    fireBall_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    fireBall_->setFrame({kLargeBallX, largeBallY, kLargeBallSize, kLargeBallSize});
    fireBall_->setBackgroundImage(ui::Image::imageNamed("ball1.png"), ui::ControlState::Normal);
    fireBall_->setTag(kLargeBallTag);
    fireBall_->addTarget(sharedFromThis<DianlinSiXinViewController>(), &DianlinSiXinViewController::buttonClick,
                         ui::ControlEvent::TouchUpInside);
    // fireBall_ has to exist by now, because this call also adds it to the view.
    imageAnimation();

    // A pointer to the shared accelerometer, which the screen does not own. Samples arrive only
    // once a delegate is set.
    accel_ = &ui::Accelerometer::sharedAccelerometer();
    accel_->setUpdateInterval(kSwingTick);
    showShake_ = true;
    diffView_ = kInFront;
    // Each load observes "stop" anew: a view loaded again (after a memory
    // warning) hears it once per load, which does no harm, since every
    // branch of stopAccelerometer leaves the same state when run twice.
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<DianlinSiXinViewController>(),
                                                         &DianlinSiXinViewController::stopAccelerometer,
                                                         GridChannel::kStopNotification);
}

void DianlinSiXinViewController::initNavigationView() {
    const bool from7 = kit::statusBarOverlaps();
    const double offset = kit::statusBarOffset();
    // The height of 70 or 50 is also the y at which viewDidLoad starts the background, so the two
    // must change together.
    auto bar = ui::View::create({0, 0, 320, from7 ? 70.0 : 50.0});
    bar->setName("titleBar");
    bar->setBackgroundColor(kit::skyBlue());
    view()->addSubview(bar);
    auto title = kit::makeBarTitle({60, 6 + offset, 200, kit::kBarHeight});
    title->setText("电力");
    bar->addSubview(title);
    auto back = kit::makeBarButton("backButton", {0, from7 ? 23.0 : 3.0, 50, kit::kBarHeight});
    back->setHidden(false);
    back->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public-BackBtnON.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<DianlinSiXinViewController>(), &DianlinSiXinViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    bar->addSubview(back);
}

void DianlinSiXinViewController::computeStringRows() {
    const bool from7 = kit::statusBarOverlaps();
    if (mainScreenIsTall()) {
        bianY_ = from7 ? 428 : 418;
    } else {
        bianY_ = from7 ? 368 : 318;
    }
    // On a 568-point screen from system 7 on, the outer row is 428 and the inner one 428 + 36 =
    // 464.
    zhongY_ = bianY_ + kInnerStringDrop;
}

std::shared_ptr<ui::Button> DianlinSiXinViewController::makeEntryBall(long tag, const char* picture, double x,
                                                                      double y) {
    auto ball = ui::Button::buttonWithType(ui::ButtonType::Custom);
    ball->setFrame({x, y, kBallSize, kBallSize});
    ball->setBackgroundColor(ui::Color::clearColor());
    ball->setImage(ui::Image::imageNamed(picture), ui::ControlState::Normal);
    ball->setTag(tag);
    ball->addTarget(sharedFromThis<DianlinSiXinViewController>(), &DianlinSiXinViewController::buttonClick,
                    ui::ControlEvent::TouchUpInside);
    return ball;
}

void DianlinSiXinViewController::imageAnimation() {
    // This frame puts the centre at 117 + 47 / 2 = 140.5, which is no rest x, so putBallsAtRest
    // has to run before a swing can be compared with kRestX.
    entryBalls_[0] = makeEntryBall(kNewsBallTag, "refer.png", 117, zhongY_ - 18);
    entryBalls_[1] = makeEntryBall(kOutageBallTag, "powerCut.png", 167, zhongY_ - 18);
    entryBalls_[2] = makeEntryBall(kComingSoonBallTag, "dianli_cxjf.png", 67, bianY_ - 18);
    entryBalls_[3] = makeEntryBall(kOutletsBallTag, "pay.png", 217, bianY_ - 18);
    for (const auto& ball : entryBalls_) view()->addSubview(ball);
    // Added last, so the large ball lies above the small ones and their strings.
    view()->addSubview(fireBall_);
}

void DianlinSiXinViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kClassName);
    nextBool_ = false;
    if (diffView_ == kInFront) {
        showShake_ = true;
        listenToAccelerometer();
    }
    buttonAnimation();
}

void DianlinSiXinViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
    stopListening();
    // Nothing is lost by releasing the sound here, since the next shake creates it again.
    disposeSound();
}

void DianlinSiXinViewController::popSuperView() {
    // The news ball enters the grid channel, so it is left before this screen closes.
    GlobalStatus::leaveGridChannel();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void DianlinSiXinViewController::presentInHiddenBarNavigation(const std::shared_ptr<ui::ViewController>& screen) {
    auto navigation = ui::NavigationController::create(screen);
    navigation->setNavigationBarHidden(true, ui::Animated::No);
    presentViewController(navigation, ui::Animated::Yes);
}

void DianlinSiXinViewController::buttonClick(ui::Button& sender) {
    // Stopping the timer also stops the tick that would have set showShake_ at the end of the
    // swing. It is therefore set here, or later shakes would stay ignored.
    stopSwing();
    showShake_ = true;
    nextBool_ = true;
    switch (sender.tag()) {
    case kNewsBallTag: {
        // Entered before the list is created, so the channel is already in force when that screen
        // loads.
        GlobalStatus::enterGridChannel();
        auto news = QVDianLiNewsListViewController::create();
        news->setType(QVDianLiNewsListViewController::kNewsKind);
        presentViewController(news, ui::Animated::Yes);
        break;
    }
    case kOutageBallTag: {
        diffView_ = kLeftForChild;
        auto notices = QVDianLiNewsListViewController::create();
        notices->setType(QVDianLiNewsListViewController::kOutageKind);
        presentViewController(notices, ui::Animated::Yes);
        break;
    }
    case kComingSoonBallTag:
        diffView_ = kLeftForChild;
        QVAlertView::showWithTitle(kComingSoonTitle, kComingSoonMessage, {}, std::nullopt, "确定");
        break;
    case kOutletsBallTag:
        diffView_ = kLeftForChild;
        presentInHiddenBarNavigation(PowerNotilViewController::initWithNibName(PowerNotilViewController::kClassName));
        break;
    default:  // the large ball: the swing stops, nothing opens
        break;
    }
}

void DianlinSiXinViewController::showLoginView() {
    diffView_ = kLeftForChild;
    presentInHiddenBarNavigation(GridSearchViewController::initWithNibName(GridSearchViewController::kClassName));
}

void DianlinSiXinViewController::buttonAnimation() {
    // The loop draws over whatever picture is there, so without this the old strings would stay
    // visible under the new ones.
    imageView_->setImage(nullptr);
    const ui::Size size = imageView_->frame().size;
    const double outerTop = kit::statusBarOverlaps() ? kStringTop : kOuterStringTopBefore7;
    const std::array<std::array<double, 3>, 4> strings = {{{kRestX[0], outerTop, double(bianY_)},
                                                          {kRestX[1], kStringTop, double(zhongY_)},
                                                          {kRestX[2], kStringTop, double(zhongY_)},
                                                          {kRestX[3], outerTop, double(bianY_)}}};
    // Each string is drawn over the picture so far, as the screen always has.
    for (const auto& [x, fromY, toY] : strings) {
        // Each pass opens a fresh context, so colour, width and cap are set again each time, and
        // the context must be closed at the end of the pass.
        ui::beginImageContext(size);
        ui::Canvas* canvas = ui::currentContext();
        if (auto soFar = imageView_->image()) soFar->drawInRect({0, 0, size.width, size.height});
        canvas->setStrokeColor(ui::Color::whiteColor());
        canvas->setLineWidth(kStringWidth);
        canvas->setLineCap(ui::LineCap::Round);
        canvas->setShouldAntialias(ui::Antialias::On);
        canvas->beginPath();
        canvas->moveToPoint(x, fromY);
        canvas->addLineToPoint(x, toY);
        canvas->strokePath();
        // The picture has to be taken while the context is still open.
        imageView_->setImage(ui::imageFromCurrentImageContext());
        ui::endImageContext();
    }
}

void DianlinSiXinViewController::listenToAccelerometer() {
    // The delegate is handed over as a weak pointer, so the accelerometer does not keep the screen
    // alive. accel_ is null until the view has loaded.
    if (accel_) accel_->setDelegate(std::weak_ptr<ui::AccelerometerDelegate>(sharedFromThis<DianlinSiXinViewController>()));
}

void DianlinSiXinViewController::stopListening() {
    if (accel_) accel_->setDelegate({});
}

void DianlinSiXinViewController::stopSwing() {
    if (time_) time_->invalidate();
    time_.reset();
}

bool DianlinSiXinViewController::isSwinging() const { return time_ && time_->isValid(); }

void DianlinSiXinViewController::createSound() {
    // The call below overwrites soundID_, so the sound of an earlier shake is released first or
    // its ID would be lost.
    disposeSound();
    const auto path = fnd::Bundle::mainBundle()->pathForResource(kSoundName, kSoundType);
    media::audioServicesCreateSystemSoundID(path.value_or(""), &soundID_);
}

void DianlinSiXinViewController::disposeSound() {
    // Zero stands for "no sound", which makes repeated calls harmless and prevents a second
    // release of the same ID.
    if (soundID_ == 0) return;
    media::audioServicesDisposeSystemSoundID(soundID_);
    soundID_ = 0;
}

void DianlinSiXinViewController::stopAccelerometer(const fnd::Notification& notification) {
    // Set by a tap on a ball and cleared in viewWillAppear; notifications in between have no
    // effect.
    if (nextBool_) return;
    const base::Dictionary* info = notification.userInfo.asDictionary();
    const base::Value* value = info ? info->find(GridChannel::kKey) : nullptr;
    // The key is read as a text; a value of another kind reads as missing.
    const std::string* text = value ? value->asString() : nullptr;
    const std::string key = text ? *text : std::string();
    if (key == "1") {
        disposeSound();
        stopSwing();
        if (diffView_ == kInFront) {
            listenToAccelerometer();
            // The swing was cut off above, so no tick is left to set this again.
            showShake_ = true;
        }
        putBallsAtRest();
        buttonAnimation();
    } else if (key == "2") {
        diffView_ = kInFront;
    } else {
        // Also reached when the key is missing or is not a text, because both read as the empty
        // text.
        stopSwing();
        stopListening();
        disposeSound();
    }
}

ui::Point DianlinSiXinViewController::restPoint(std::size_t ball) const {
    return {kRestX[ball], static_cast<double>(kOuterRow[ball] ? bianY_ : zhongY_)};
}

void DianlinSiXinViewController::putBallsAtRest() {
    for (std::size_t i = 0; i < kBalls; ++i) entryBalls_[i]->setCenter(restPoint(i));
}

bool DianlinSiXinViewController::allBallsAtRest() const {
    for (std::size_t i = 0; i < kBalls; ++i) {
        // An exact comparison of x alone. It holds during a swing because the speeds add up
        // without rounding; speeds such as 0.1 could miss the rest point and the swing would never
        // end.
        if (entryBalls_[i]->center().x != kRestX[i]) return false;
    }
    return true;
}

void DianlinSiXinViewController::accelerometerDidAccelerate(ui::Accelerometer&, const ui::Acceleration& sample) {
    // False from the first tick to the end of a swing, so shaking on does not restart it.
    if (!showShake_) return;
    // One axis above the threshold is enough, in either direction; a value equal to it does not
    // count.
    if (std::fabs(sample.x) <= kShakeThreshold && std::fabs(sample.y) <= kShakeThreshold &&
        std::fabs(sample.z) <= kShakeThreshold) {
        return;
    }
    S_ = 0;
    createSound();
    // The previous swing used up and negated these speeds, so each shake starts again from the
    // tables.
    for (std::size_t i = 0; i < kBalls; ++i) {
        leftSpeeds_[i] = {kFirstLeftSpeeds[i], 0};
        rightSpeeds_[i] = {kFirstRightSpeeds[i], 0};
    }
    putBallsAtRest();
    truX_ = true;
    // A second strong sample can arrive before the first tick clears showShake_. Without this, the
    // older timer would keep running beside the new one and could no longer be stopped through
    // time_.
    stopSwing();
    time_ = rt::Timer::scheduledTimer(
        kSwingTick, rt::Repeats::Yes,
        base::guard(std::weak_ptr<DianlinSiXinViewController>(sharedFromThis<DianlinSiXinViewController>()),
                    [](DianlinSiXinViewController& screen, rt::Timer&) { screen.onTimer(); }));
}

void DianlinSiXinViewController::moveBalls() {
    // Only x changes; each ball keeps the height of its row, so the movement is purely horizontal.
    for (std::size_t i = 0; i < kBalls; ++i) entryBalls_[i]->setCenter({nextX_[i], restPoint(i).y});
}

// Runs one step of the swing. Each cycle has a left phase (truX_) and a right phase, and a phase
// ends when all balls are back at rest. With the tables above, the three cycles take 12 + 12, 12 +
// 12 and 16 + 16 ticks, 80 in all, each weaker than the last.
void DianlinSiXinViewController::onTimer() {
    showShake_ = false;
    bool soundNow = true;
    if (truX_) {
        for (std::size_t i = 0; i < kBalls; ++i) {
            // A positive speed moves left. Ball 0 goes from 85 to 78.25 on its first tick and
            // reaches 44.5 on the sixth.
            nextX_[i] = static_cast<float>(entryBalls_[i]->center().x - leftSpeeds_[i].x);
        }
        PaintingLine();
        moveBalls();
        for (std::size_t i = 0; i < kBalls; ++i) {
            const auto x = static_cast<float>(entryBalls_[i]->center().x);
            // Negating the speed sends the ball back in equal steps, which is what brings it
            // exactly to its rest x. As S_ grows the limit moves inwards: 49, 58, then 67 for ball
            // 0.
            if (x <= kLeftLimit[i] + kLeftLimitGrowth[i] * S_) leftSpeeds_[i].x = -leftSpeeds_[i].x;
            soundNow = soundNow && x <= kLeftLimit[i];
        }
        // Compared with the widest limit, without the growth, and needed for all balls at once.
        // Ball 0 gets to 44.5 in the first cycle but only to 58 in the second, so the sound plays
        // once on this side.
        if (soundNow) media::audioServicesPlaySystemSound(soundID_);
        if (allBallsAtRest()) {
            truX_ = false;
            // The minus sign makes the subtraction in the right phase move the balls right. Later
            // cycles start from the speed that turning left positive: 14.625 becomes -9.75, then
            // -4.875.
            for (std::size_t i = 0; i < kBalls; ++i) rightSpeeds_[i].x = -(rightSpeeds_[i].x - kRightSpeedLoss[i]);
        }
    } else {
        for (std::size_t i = 0; i < kBalls; ++i) {
            nextX_[i] = static_cast<float>(entryBalls_[i]->center().x - rightSpeeds_[i].x);
        }
        moveBalls();
        PaintingLine();
        for (std::size_t i = 0; i < kBalls; ++i) {
            const auto x = static_cast<float>(entryBalls_[i]->center().x);
            // The mirror image of the left side: ball 0's limit shrinks from 163 to 143.5 and then
            // 124.
            if (x >= kRightLimit[i] - kRightLimitShrink[i] * S_) rightSpeeds_[i].x = -rightSpeeds_[i].x;
            soundNow = soundNow && x >= kRightLimit[i];
        }
        if (soundNow) media::audioServicesPlaySystemSound(soundID_);
        if (allBallsAtRest()) {
            truX_ = true;
            // Turning left this speed negative, so adding the loss brings it nearer to 0 and the
            // sign change makes it move left again: -6.75 becomes 4.5.
            for (std::size_t i = 0; i < kBalls; ++i) leftSpeeds_[i].x = -(leftSpeeds_[i].x + kLeftSpeedLoss[i]);
            // Counts complete cycles only, so both phases of a cycle use the same amount of
            // shrinking.
            S_ += 1;
        }
    }
    // All three conditions are needed. After a left phase the balls rest too, but the right speed
    // is already negative; after the first two right phases the left speed is 4.5 and 2.25. Only
    // after the third is it 0, so the timer stops and shakes count again.
    if (leftSpeeds_[0].x <= 0 && allBallsAtRest() && rightSpeeds_[0].x >= 0) {
        showShake_ = true;
        stopSwing();
    }
}
