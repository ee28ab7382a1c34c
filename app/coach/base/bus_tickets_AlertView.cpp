/*
 * Builds a fixed-size alert panel and carries it from showing to closing. The factory creates the
 * object and then fills it in a separate build step, because the button actions need weak pointers
 * to an object that already has an owner. Showing only adds the panel to the key window; the
 * superview callback this triggers adds the dimming and centres the panel, and the same callback
 * clears the dimming on removal. Both buttons go through the same dismissal before their own
 * closures run, so the closures have to be set before the tap.
 */
#include "app/coach/base/bus_tickets_AlertView.h"

#include "app/coach/core/bus_tickets_Additions.h"
#include "platform/base/Guard.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr double kAlertButtonTop = 110;
constexpr double kAlertButtonHeight = 40;
constexpr double kPairButtonWidth = 107;
// The pair fills the panel's width evenly: 10.5 + 107 + 10 + 107 + 10.5 = 245, so a change to one
// width or gap needs the others adjusted.
constexpr double kPairLeftX = 10.5;
constexpr double kPairGap = 10;
constexpr double kSingleButtonWidth = 160;
constexpr double kCloseSize = 32;
constexpr double kDimmingAlpha = 0.6;
// Where the panel waits before it is placed: above the window.
constexpr double kAlertStartY = -190;

}  // namespace

bus_tickets_AlertView::bus_tickets_AlertView() : ui::View(ui::Rect(0, 0, kAlertWidth, kAlertHeight)) {}

std::shared_ptr<bus_tickets_AlertView> bus_tickets_AlertView::initWithTitle(const std::string& title,
                                                                            const std::string& content,
                                                                            const std::optional<std::string>& leftTitle,
                                                                            const std::string& rightTitle,
                                                                            bool showClose) {
    // build() calls sharedFromThis, which needs a shared owner, so it runs after adopt and cannot
    // move into the constructor.
    auto alert = adopt(new bus_tickets_AlertView());
    alert->build(title, content, leftTitle, rightTitle, showClose);
    return alert;
}

void bus_tickets_AlertView::build(const std::string& title, const std::string& content,
                                  const std::optional<std::string>& leftTitle, const std::string& rightTitle,
                                  bool showClose) {
    setName("bus_tickets_AlertView");
    setBackgroundColor(ui::Color::whiteColor());
    layer().setCornerRadius(5);

    alertTitleLabel_ = ui::Label::create(ui::Rect(0, 15, kAlertWidth, 25));
    alertTitleLabel_->setFont(ui::Font::boldSystemFontOfSize(18));
    alertTitleLabel_->setTextColor(ui::Color::rgb255(87, 189, 235));
    alertTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(alertTitleLabel_);

    alertContentLabel_ = ui::Label::create(ui::Rect(8, 40, kAlertWidth - 16, 60));
    alertContentLabel_->setFont(ui::Font::systemFontOfSize(14));
    alertContentLabel_->setTextColor(ui::Color::rgb255(127, 127, 127));
    alertContentLabel_->setTextAlignment(ui::TextAlignment::Center);
    alertContentLabel_->setNumberOfLines(0);
    addSubview(alertContentLabel_);

    // The separator covers y 100 to 102, right under the message, which ends at 40 + 60 = 100, and
    // 8 points above the buttons.
    const ui::Size lineSize(kAlertWidth, 2);
    auto line = ui::ImageView::createWithImage(bus_tickets_Image::imageWithColor(ui::Color::rgb255(195, 203, 218), lineSize));
    line->setFrame(ui::Rect(ui::Point(0, 100), lineSize));
    addSubview(line);

    // The presence of a left title picks the layout, not its text. With one, the right button
    // starts at 10.5 + 107 + 10 = 127.5; without one, leftBtn_ stays null and the single button
    // starts at (245 - 160) / 2 = 42.5.
    if (leftTitle) {
        const ui::Rect left(kPairLeftX, kAlertButtonTop, kPairButtonWidth, kAlertButtonHeight);
        leftBtn_ = makeButton(left, *leftTitle, &bus_tickets_AlertView::leftBtnClicked);
        rightBtn_ = makeButton(ui::Rect(left.origin.x + left.size.width + kPairGap, kAlertButtonTop, kPairButtonWidth,
                                        kAlertButtonHeight),
                               rightTitle, &bus_tickets_AlertView::rightBtnClicked);
    } else {
        rightBtn_ = makeButton(ui::Rect((kAlertWidth - kSingleButtonWidth) / 2, kAlertButtonTop, kSingleButtonWidth,
                                        kAlertButtonHeight),
                               rightTitle, &bus_tickets_AlertView::rightBtnClicked);
    }

    alertTitleLabel_->setText(title);
    alertContentLabel_->setText(content);

    if (showClose) {
        // Added last because its square, x 213 to 245 and y 0 to 32, overlaps the full-width title
        // label, which starts at y 15; the later subview lies on top.
        closeBtn_ = ui::Button::create(ui::Rect(kAlertWidth - kCloseSize, 0, kCloseSize, kCloseSize));
        closeBtn_->setName("bus_tickets_alert_close");
        closeBtn_->setImage(ui::Image::imageNamed("bus_tickets_btn_close_normal.png"), ui::ControlState::Normal);
        closeBtn_->setImage(ui::Image::imageNamed("bus_tickets_btn_close_selected.png"),
                            ui::ControlState::Highlighted);
        closeBtn_->addAction("dismissAlert",
                             base::guard(std::weak_ptr<bus_tickets_AlertView>(
                                             sharedFromThis<bus_tickets_AlertView>()),
                                         [](bus_tickets_AlertView& self, ui::Control&, const ui::Event*) {
                                             self.dismissAlert();
                                         }),
                             ui::ControlEvent::TouchUpInside);
        addSubview(closeBtn_);
    }
}

std::shared_ptr<ui::Button> bus_tickets_AlertView::makeButton(const ui::Rect& frame, const std::string& title,
                                                              void (bus_tickets_AlertView::*action)()) {
    auto button = ui::Button::create(frame);
    button->setName(title);
    button->setBackgroundImage(bus_tickets_Image::imageWithColor(ui::Color::clearColor()), ui::ControlState::Normal);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    button->layer().setCornerRadius(3);
    button->setClipsToBounds(true);
    // The alert holds the button and the button holds this action, so a strong pointer here would
    // form a cycle and keep the alert from being freed.
    button->addAction(title,
                      base::guard(std::weak_ptr<bus_tickets_AlertView>(sharedFromThis<bus_tickets_AlertView>()),
                                  [action](bus_tickets_AlertView& self, ui::Control&, const ui::Event*) {
                                      (self.*action)();
                                  }),
                      ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void bus_tickets_AlertView::show() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    // The panel is 160 high, so at y -190 it ends 30 points above the window. This frame is
    // temporary: addSubview leads to willMoveToSuperview, which centres the panel.
    setFrame(ui::Rect((window->bounds().size.width - kAlertWidth) / 2, kAlertStartY, kAlertWidth, kAlertHeight));
    window->addSubview(sharedFromThis<bus_tickets_AlertView>());
}

void bus_tickets_AlertView::willMoveToSuperview(ui::View* newSuperview) {
    ui::View::willMoveToSuperview(newSuperview);
    if (!newSuperview) {
        // Leaving: the dimming goes with the panel and the next show builds
        // a fresh one.
        if (backImageView_) backImageView_->removeFromSuperview();
        backImageView_.reset();
        return;
    }
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    if (!backImageView_) {
        backImageView_ = ui::View::create(window->bounds());
        backImageView_->setName("bus_tickets_alert_dimming");
        backImageView_->setBackgroundColor(ui::Color::blackColor());
        backImageView_->setAlpha(kDimmingAlpha);
    }
    // Runs before the panel itself is inserted, so the dimming ends up beneath it.
    window->addSubview(backImageView_);
    const ui::Size size = window->bounds().size;
    // In a 320 x 480 window the origin becomes (37.5, 160).
    setFrame(ui::Rect((size.width - kAlertWidth) / 2, (size.height - kAlertHeight) / 2, kAlertWidth, kAlertHeight));
}

void bus_tickets_AlertView::dismissAlert() {
    // Removal may drop the last owner, the window, so keep holds the alert until dismissBlock_ has
    // run. Calling removeFromSuperview directly clears the dimming too but skips the block.
    auto keep = sharedFromThis<bus_tickets_AlertView>();
    removeFromSuperview();
    if (dismissBlock_) dismissBlock_();
}

void bus_tickets_AlertView::leftBtnClicked() {
    // dismissAlert's own hold ends when it returns, so a second one is needed here to read
    // leftBlock_ afterwards.
    auto keep = sharedFromThis<bus_tickets_AlertView>();
    dismissAlert();
    if (leftBlock_) leftBlock_();
}

void bus_tickets_AlertView::rightBtnClicked() {
    auto keep = sharedFromThis<bus_tickets_AlertView>();
    dismissAlert();
    if (rightBlock_) rightBlock_();
}
