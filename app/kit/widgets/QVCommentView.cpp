/*
 * Assembles the comment panel through the nib registry, parks it under the screen and runs its
 * open, send and close steps. The registered builder creates the panel and wires its buttons;
 * createCommentView then adds borders, the delegate, the off-screen frame and the send block.
 * Opening starts keyboard following and then takes focus, while closing gives up focus and then
 * stops following. Sending only calls the block, so putting the panel away is the caller's job.
 */
#include "app/kit/widgets/QVCommentView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/widgets/JHFollowKeyboard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"

namespace {

std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const std::string& title, const std::string& name) {
    auto button = ui::Button::create(frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(kit::houseBlue(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    button->setName(name);
    return button;
}

// The kit's layout of the panel: close and send buttons along the top, the
// text view below them, all as wide as the screen allows.
std::vector<std::shared_ptr<ui::View>> buildCommentView(ui::Responder*) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto panel = QVCommentView::create({0, 0, width, QVCommentView::kHeight});
    panel->setBackgroundColor(ui::Color::grey255(242));

    auto close = makeButton({8, 6, 56, 32}, "取消", "comment.close");
    close->addTarget(panel, &QVCommentView::closeBtnClicked, ui::ControlEvent::TouchUpInside);
    panel->addSubview(close);

    // Keeps the same 8-point margin as the close button: on a screen 320 wide it runs from 256 to
    // 312.
    auto send = makeButton({width - 64, 6, 56, 32}, "发送", "comment.send");
    send->addTarget(panel, &QVCommentView::sendBtnClicked, ui::ControlEvent::TouchUpInside);
    panel->addSubview(send);
    panel->setSendBtn(send);

    // With a panel height of 120 the text view is 66 high, from 44 to 110, which leaves 10 points
    // beneath it.
    auto text = ui::TextView::create({10, 44, width - 20, QVCommentView::kHeight - 54});
    text->setBackgroundColor(ui::Color::whiteColor());
    text->setFont(ui::Font::systemFontOfSize(15));
    text->setName("comment.text");
    panel->addSubview(text);
    // Without this link the panel could not focus, clear or read the text view, since those steps
    // go through contentView_ and not the subview list.
    panel->setContentView(text);
    return {panel};
}

}  // namespace

std::shared_ptr<QVCommentView> QVCommentView::create(const ui::Rect& frame) {
    return adopt(new QVCommentView(frame));
}

void QVCommentView::registerInterfaceFileIfNeeded() {
    // A layout already registered under the name is kept, so a replacement has to be added before
    // the first panel is created.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) ui::NibRegistry::add(kInterfaceFileName, buildCommentView);
}

std::shared_ptr<QVCommentView> QVCommentView::createCommentView(SuccessBlock block) {
    registerInterfaceFileIfNeeded();
    auto panel = ui::NibRegistry::loadFirst<QVCommentView>(kInterfaceFileName);
    if (!panel) return nullptr;
    panel->layer().setBorderWidth(0.5);
    panel->layer().setBorderColor(ui::Color::grayColor());
    // A replacement layout may come without a text view; the other methods test for it as well.
    if (auto& text = panel->contentView_) {
        text->setScrollsToTop(false);
        text->layer().setBorderWidth(0.5);
        text->layer().setBorderColor(ui::Color::grayColor());
        text->layer().setCornerRadius(10);
        text->setDelegate(std::weak_ptr<ui::TextViewDelegate>(panel));
    }
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // The top edge sits exactly on the screen's bottom edge, so nothing shows until the panel is
    // raised. The height stays as the layout set it.
    panel->setFrame({0, screen.size.height, screen.size.width, panel->frame().size.height});
    panel->successBlcok_ = std::move(block);
    return panel;
}

QVCommentView::~QVCommentView() {
    // The observations end with the attached state; the block goes with us.
    successBlcok_ = nullptr;
}

void QVCommentView::open() {
    auto self = sharedFromThis<QVCommentView>();
    // Following has to start before the text view takes focus, or the keyboard could come up
    // without the panel.
    JHFollowKeyboard::openFollowKeyboard(self, 1);
    if (auto parent = superview()) parent->bringSubviewToFront(self);
    if (contentView_) contentView_->becomeFirstResponder();
}

void QVCommentView::close() { closeWithClean(true); }

void QVCommentView::closeWithClean(bool clean) {
    // With clean false the draft stays in the text view for the next opening.
    if (clean && contentView_) contentView_->setText("");
    stopFollowing();
}

// Unlike close(), this keeps the typed text.
void QVCommentView::closeBtnClicked(ui::Button&) { stopFollowing(); }

void QVCommentView::stopFollowing() {
    // Resigning first lets the keyboard's will-hide bring the panel down
    // while it still follows.
    auto keep = sharedFromThis<QVCommentView>();
    if (contentView_) contentView_->resignFirstResponder();
    JHFollowKeyboard::closeFollowKeyboard(*this);
}

void QVCommentView::sendBtnClicked(ui::Button& sender) {
    // Without a block, send does nothing.
    if (!successBlcok_) return;
    // A copy: the block may replace itself or close the panel.
    auto block = successBlcok_;
    // The text is passed on as typed, even when empty; a panel without a text view passes an empty
    // string.
    block(sender, contentView_ ? contentView_->text() : std::string());
}
