/*
 * Lets the user pick one of two ways to prove identity and pushes the matching check screen.
 * viewDidLoad lays the page out from top to bottom at fixed offsets, apart from the warning under
 * the note, whose position follows a measured text height. Taps on a choice go through
 * chooseMethod, which changes selectOne_ and has showChoice redraw both marks; nextStep reads that
 * same flag when it is tapped.
 */
#include "app/account/signin/security/OneSefetViewController.h"

#include <algorithm>

#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/security/OthetTwoSeftyViewController.h"
#include "app/account/signin/security/QuestionResetFrame.h"
#include "app/account/signin/security/TwoSefetyPassWordeViewController.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kResetNote =
    "为更好的保护用户的资金安全,QuviMarsk新版本将完善支付密码密保问题设置,用户需重置您的密保问题及答案，谢谢配合!";
constexpr const char* kResetWarning = "若不完善,用户将无法通过密保问题来找回支付密码。";
constexpr const char* kChosenMark = "User_selectMethOn.png";
constexpr const char* kOtherMark = "User_selectMeth.png";

// Shared look of the page's plain texts. The clear background lets whatever lies beneath show
// through the label's frame.
std::shared_ptr<ui::Label> makeResetLabel(const ui::Rect& frame, const std::string& text, const ui::Font& font,
                                          const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

}  // namespace

std::shared_ptr<OneSefetViewController> OneSefetViewController::init() {
    return std::shared_ptr<OneSefetViewController>(new OneSefetViewController());
}

void OneSefetViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    auto frame = question_reset::buildFrame(*view());
    frame.back->addTarget(weakSelf().lock(), &OneSefetViewController::back, ui::ControlEvent::TouchUpInside);
    auto& content = *frame.content;

    content.addSubview(makeResetLabel(ui::Rect(20, 20, 280, 20), "身份验证:", ui::Font::boldSystemFontOfSize(16),
                                      ui::Color::blackColor()));
    // The rows are 20 high and start 30 apart, at 50 and 80, which leaves 10 points between them
    // and 10 before the button at 110. Both marks must exist before showChoice, which uses them
    // without a null check.
    imageOne_ = addChoice(content, 50, "通过支付密码验证", kByPayPasswordTag);
    imageTwo_ = addChoice(content, 80, "通过手机号码及原始密保问题验证", kByMobileTag);
    showChoice();

    nextButton_ = account_frame::addSubmitButton(content, ui::Rect(20, 110, 280, 45), "下一步");
    nextButton_->addTarget(weakSelf().lock(), &OneSefetViewController::nextStep, ui::ControlEvent::TouchUpInside);
    addNotes(content);
    question_reset::coverWhenOffline(*view());
}

void OneSefetViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void OneSefetViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Builds one row and returns its mark still without an image; showChoice fills that in.
// chooseMethod tells the rows apart by the tag, so each row needs its own.
std::shared_ptr<ui::ImageView> OneSefetViewController::addChoice(ui::View& content, double top, const char* text,
                                                                 long tag) {
    auto mark = ui::ImageView::create(ui::Rect(20, top, 16, 16));
    content.addSubview(mark);
    content.addSubview(
        makeResetLabel(ui::Rect(46, top, 254, 20), text, ui::Font::systemFontOfSize(16), ui::Color::blackColor()));
    // The transparent button is added last and so lies above the mark and the label, where it
    // receives the taps meant for them.
    auto button = ui::Button::create(ui::Rect(20, top, 200, 20));
    button->setName(text);
    button->setTag(tag);
    button->setBackgroundColor(ui::Color::clearColor());
    button->addTarget(weakSelf().lock(), &OneSefetViewController::chooseMethod, ui::ControlEvent::TouchUpInside);
    content.addSubview(button);
    return mark;
}

// The note is measured a size larger than it is drawn, so it never runs
// out of its frame.
void OneSefetViewController::addNotes(ui::View& content) {
    // Heights below 20 are raised to 20, and the limit of 10000 leaves the wrapped text free to
    // grow downwards at a width of 280.
    const double noteHeight = std::max(
        20.0,
        ui::TextMetrics::sizeWithFont(kResetNote, ui::Font::systemFontOfSize(13), ui::Size(280, 10000),
                                      ui::LineBreakMode::WordWrap)
            .height);
    auto note = makeResetLabel(ui::Rect(20, 175, 280, noteHeight), kResetNote, ui::Font::systemFontOfSize(12),
                               ui::Color::rgb255(102, 102, 102));
    note->setName("note");
    note->setNumberOfLines(0);
    content.addSubview(note);

    // The warning moves with the note: a measured height of 48 puts it at 175 + 48 + 5 = 228, and
    // the minimum height of 20 puts it at 200.
    const double top = 175 + noteHeight + 5;
    content.addSubview(makeResetLabel(ui::Rect(20, top, 20, 15), "注:", ui::Font::systemFontOfSize(12),
                                      ui::Color::rgb255(87, 189, 230)));
    auto warning = makeResetLabel(ui::Rect(40, top, 260, 30), kResetWarning, ui::Font::systemFontOfSize(12),
                                  ui::Color::rgb255(162, 174, 189));
    warning->setNumberOfLines(2);
    content.addSubview(warning);
}

void OneSefetViewController::chooseMethod(ui::Button& sender) {
    // Tag 110 selects the pay password and 120 the mobile number. Another tag returns before the
    // redraw and leaves the choice as it was.
    if (sender.tag() == kByPayPasswordTag) {
        selectOne_ = true;
    } else if (sender.tag() == kByMobileTag) {
        selectOne_ = false;
    } else {
        return;
    }
    showChoice();
}

void OneSefetViewController::showChoice() {
    // One flag drives both marks, so exactly one of them shows as chosen: with selectOne_ false
    // the first gets kOtherMark and the second kChosenMark.
    imageOne_->setImage(ui::Image::imageNamed(selectOne_ ? kChosenMark : kOtherMark));
    imageTwo_->setImage(ui::Image::imageNamed(selectOne_ ? kOtherMark : kChosenMark));
}

void OneSefetViewController::nextStep() {
    auto navigation = navigationController();
    // Without a navigation controller there is nowhere to push, so no check screen is created
    // either.
    if (!navigation) return;
    std::shared_ptr<ui::ViewController> check;
    if (selectOne_) {
        check = TwoSefetyPassWordeViewController::init();
    } else {
        check = OthetTwoSeftyViewController::init();
    }
    navigation->pushViewController(check, ui::Animated::Yes);
}

void OneSefetViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}
