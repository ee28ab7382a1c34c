/*
 * Builds an alert as one tree of views and puts it on the key window. The static entry points all
 * lead to initWithTitle, which lays the tree out in build() and then stores the block; the two
 * show variants go on to show(), which fits the finished tree to the window and its orientation.
 * The layout runs downwards: the measured message decides where the button row starts, and the row
 * decides the panel's height. A tap arrives in buttonClicked, which passes the button's tag to the
 * block and takes the alert off its superview.
 */
#include "app/kit/frame/QVAlertView.h"

#include <algorithm>
#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/ShownOrientation.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Window.h"

namespace {

const ui::Color kGrey128 = ui::Color::grey255(128);
// The measuring height: tall enough for any message.
constexpr double kMeasureHeight = 20000;

}  // namespace

// Starts with the main screen's bounds, from which build() sizes the dimming and places the panel;
// show() replaces them with the window's.
QVAlertView::QVAlertView() : ui::View(ui::Screen::mainScreen().bounds()) {}

std::shared_ptr<QVAlertView> QVAlertView::initWithTitle(std::optional<std::string> title,
                                                        std::optional<std::string> message, ButtonClickedBlock block,
                                                        std::optional<std::string> cancelButtonTitle,
                                                        std::vector<std::string> otherButtonTitles) {
    auto alert = adopt(new QVAlertView());
    // Runs after adopt() and not in the constructor: makeButton calls sharedFromThis, which needs
    // a shared owner to exist already.
    alert->build(title, message, cancelButtonTitle, otherButtonTitles);
    alert->block_ = std::move(block);
    return alert;
}

std::shared_ptr<QVAlertView> QVAlertView::create(std::optional<std::string> title, std::optional<std::string> message,
                                                 ButtonClickedBlock block, std::optional<std::string> cancelButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
    return initWithTitle(std::move(title), std::move(message), std::move(block), std::move(cancelButtonTitle),
                         std::move(otherButtonTitles));
}

std::weak_ptr<QVAlertView> QVAlertView::showWithTitle(std::optional<std::string> title,
                                                      std::optional<std::string> message, ButtonClickedBlock block,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      std::optional<std::string> confirmButtonTitle) {
    std::vector<std::string> others;
    // The confirm button gets tag 1 beside a cancel button and tag 0 alone, so the index the block
    // must test for depends on the cancel title.
    if (confirmButtonTitle) others.push_back(*confirmButtonTitle);
    auto alert = create(std::move(title), std::move(message), std::move(block), std::move(cancelButtonTitle),
                        std::move(others));
    alert->show();
    // This function's own reference ends here, so a caller must test what lock() gives before
    // using the alert.
    return alert;
}

std::weak_ptr<QVAlertView> QVAlertView::showColorWithTitle(std::optional<std::string> title,
                                                           std::optional<std::string> message, const ui::Color& color,
                                                           base::Range range, ButtonClickedBlock block,
                                                           std::optional<std::string> cancelButtonTitle,
                                                           std::optional<std::string> confirmButtonTitle) {
    std::vector<std::string> others;
    if (confirmButtonTitle) others.push_back(*confirmButtonTitle);
    // The message is copied here, not moved like the other arguments, because the next line reads
    // it again.
    auto alert = create(std::move(title), message, std::move(block), std::move(cancelButtonTitle), std::move(others));
    ui::AttributedString text(message.value_or(""));
    // The label's font goes over the whole text first, so the characters outside the range match
    // the size the label was measured for; the colour then touches the range alone. Location 2
    // with length 3 colours units 2, 3 and 4.
    text.addFont(alert->messageLabel_->font(), 0, text.length());
    text.addForegroundColor(color, range.location, range.length);
    alert->messageLabel_->setAttributedText(text);
    alert->show();
    return alert;
}

void QVAlertView::build(const std::optional<std::string>& title, const std::optional<std::string>& message,
                        const std::optional<std::string>& cancelButtonTitle,
                        const std::vector<std::string>& otherButtonTitles) {
    setName("QVAlertView");
    setBackgroundColor(ui::Color::clearColor());

    // The dimming is a sibling of the panel, added first so that it lies beneath. Were the panel
    // its child, the alpha of 0.4 would fade the panel too.
    dimming_ = ui::View::create(bounds());
    dimming_->setName("dimming");
    dimming_->setBackgroundColor(ui::Color::blackColor());
    dimming_->setAlpha(0.4);
    addSubview(dimming_);

    panel_ = ui::View::create(ui::Rect(0, 0, kPanelWidth, 120));
    panel_->setName("panel");
    panel_->setBackgroundColor(ui::Color::whiteColor());
    addSubview(panel_);

    // Added before the labels and buttons so that it lies behind them. Its frame stays as set here
    // when the panel's height changes at the end.
    auto back = ui::ImageView::create(ui::Rect(0, -2, kPanelWidth, 119));
    back->setName("panelBack");
    back->setImage(ui::Image::imageNamed("QVL_AlertBack"));
    panel_->addSubview(back);

    titleLabel_ = ui::Label::create(ui::Rect(0, 0, kPanelWidth, 46));
    titleLabel_->setName("title");
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::blackColor());
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
    titleLabel_->setText(title.value_or(""));
    panel_->addSubview(titleLabel_);

    messageLabel_ = makeMessageLabel(message);
    panel_->addSubview(messageLabel_);

    // The row starts at the message's bottom, cut to whole points.
    const ui::Rect messageFrame = messageLabel_->frame();
    // A short message is held at 70 points, so the row starts at 50 + 70 = 120 and the panel is
    // 164 high. A measured height of 90.5 gives 140.5, cut to 140, and a panel of 184.
    const double top = std::trunc(messageFrame.origin.y + messageFrame.size.height);
    const long cancelCount = cancelButtonTitle ? 1 : 0;
    // Two buttons are 130 points wide each; three are 260 / 3 = 86 each, so their row ends at 258,
    // 2 points before the panel's edge.
    const long count = static_cast<long>(otherButtonTitles.size()) + cancelCount;
    // Integer division, as the row has always been cut; no buttons, no row.
    const double width = count > 0 ? static_cast<double>(static_cast<long>(kPanelWidth) / count) : 0;
    if (cancelButtonTitle) {
        buttons_.push_back(makeButton(*cancelButtonTitle, 0, width, top, kGrey128, ui::Color::blackColor()));
    }
    // Tags go on from the cancel button, so the first further title gets 1 after it and 0 without
    // it. Adding the buttons in this order keeps a button's place in buttons_ equal to its tag.
    for (std::size_t i = 0; i < otherButtonTitles.size(); ++i) {
        buttons_.push_back(makeButton(otherButtonTitles[i], cancelCount + static_cast<long>(i), width, top,
                                      kit::houseBlue(), kGrey128));
    }

    // The height is set before the centre, since changing the frame afterwards would move the
    // centre. Dividing by 2.4 puts the panel somewhat above the middle: at 200 in a view 480 high,
    // where the middle is 240.
    ui::Rect panelFrame = panel_->frame();
    panelFrame.size.height = top + kButtonHeight;
    panel_->setFrame(panelFrame);
    panel_->setCenter(ui::Point(bounds().size.width * 0.5, bounds().size.height / 2.4));
}

std::shared_ptr<ui::Label> QVAlertView::makeMessageLabel(const std::optional<std::string>& message) const {
    auto label = ui::Label::create();
    label->setName("message");
    label->setNumberOfLines(0);
    label->setBackgroundColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(kGrey128);
    // Font and text must be set before the measuring below, which reads both back from the label.
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setText(message.value_or(""));
    // Measured in the font and width the label shows the text in, so that
    // every line of a long message fits.
    const ui::Size measured = ui::TextMetrics::sizeWithFont(
        label->text(), label->font(), ui::Size(kPanelWidth, kMeasureHeight), ui::LineBreakMode::WordWrap);
    label->setFrame(ui::Rect(0, kMessageTop, kPanelWidth, std::max(measured.height, kMinimumMessageHeight)));
    return label;
}

// The tag is both the index reported on a tap and the slot in the row: with a width of 130, tag 1
// starts at x = 130. The panel must exist already, as the button is added to it here.
std::shared_ptr<ui::Button> QVAlertView::makeButton(const std::string& title, long tag, double width, double top,
                                                    const ui::Color& normal, const ui::Color& highlighted) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(static_cast<double>(tag) * width, top, width, kButtonHeight));
    button->setName(title);
    button->setTag(tag);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(normal, ui::ControlState::Normal);
    button->setTitleColor(highlighted, ui::ControlState::Highlighted);
    button->setBackgroundImage(ui::Image::imageNamed("QVL_alertviewBg"), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::imageNamed("QVL_alertviewBgOn"), ui::ControlState::Highlighted);
    button->addTarget(sharedFromThis<QVAlertView>(), &QVAlertView::buttonClicked, ui::ControlEvent::TouchUpInside);
    panel_->addSubview(button);
    return button;
}

void QVAlertView::show() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    // Turn and size are settled before the view joins the window, so it is not first drawn
    // unturned. They are computed afresh from the window's bounds, so a repeated call does not add
    // one turn to another.
    standWithTheInterface(window->bounds());
    window->addSubview(sharedFromThis<QVAlertView>());
}

// Over an interface turned a quarter (a landscape player) the alert turns
// with it, as the system's alerts do, so a person holding the phone sideways
// reads it upright: the view takes the turned screen's size, the dimming
// covers it and the panel sits where it sits on an upright screen.
void QVAlertView::standWithTheInterface(const ui::Rect& screen) {
    // For a 320 by 568 window under LandscapeRight the angle is a quarter turn and the bounds
    // become 568 by 320; turned about the window's centre (160, 284), the view covers the window
    // exactly. The panel's centre is then (284, 133.3) in the alert's own coordinates.
    const auto turned = ui::turnedInterfaceOrientation();
    double angle = 0;
    if (turned == ui::InterfaceOrientation::LandscapeRight) angle = M_PI / 2;
    if (turned == ui::InterfaceOrientation::LandscapeLeft) angle = -M_PI / 2;
    const ui::Size size = angle == 0 ? screen.size : ui::Size(screen.size.height, screen.size.width);
    // Placed by bounds and centre, not by frame, because a view's frame is no longer its own size
    // once a rotation is applied.
    setTransform(angle == 0 ? ui::AffineTransform::identity() : ui::AffineTransform::makeRotation(angle));
    setBounds(ui::Rect(0, 0, size.width, size.height));
    setCenter(screen.center());
    if (dimming_) dimming_->setFrame(bounds());
    panel_->setCenter(ui::Point(size.width * 0.5, size.height / 2.4));
}

void QVAlertView::hidden() { removeFromSuperview(); }

void QVAlertView::buttonClicked(ui::Button& sender) {
    // The window may hold the only reference: keep the alert alive while the
    // block runs and it removes itself.
    auto self = sharedFromThis<QVAlertView>();
    // The copy lets the block replace the alert's block through the setter without destroying the
    // function that is still running.
    if (block_) {
        ButtonClickedBlock block = block_;
        block(sender.tag());
    }
    // Comes after the block, whichever button was tapped, and also when there is no block, so a
    // plain notice still closes.
    removeFromSuperview();
}
