#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

// What an alert's owner may adopt; the alert keeps it for the owner and sends
// it nothing.
class QVAlertViewDelegate {
public:
    virtual ~QVAlertViewDelegate() = default;
};

// The house alert: a dimmed full-screen view with a 260-point panel holding a
// title, a message and one row of buttons. A tap reports the button's index
// to the block and removes the alert at once, without animation.
//
// Indexes are the buttons' tags: the cancel button (when there is one) is 0
// and the further titles follow from 1; without a cancel button the further
// titles count from 0.
//
// The message label is sized from the text measured in the label's own font
// and width (16-point system font, 260 wide), never less than 70 points, so a
// long message is shown whole.
class QVAlertView : public ui::View {
public:
    using ButtonClickedBlock = std::function<void(long index)>;

    static constexpr double kPanelWidth = 260;
    static constexpr double kButtonHeight = 44;
    static constexpr double kMessageTop = 50;
    static constexpr double kMinimumMessageHeight = 70;

    // Builds the alert; it is not shown until show().
    static std::shared_ptr<QVAlertView> create(std::optional<std::string> title, std::optional<std::string> message,
                                               ButtonClickedBlock block, std::optional<std::string> cancelButtonTitle,
                                               std::vector<std::string> otherButtonTitles = {});
    // initWithTitle:message:buttonClickedBlock:cancelButtonTitle:otherButtonTitles:
    static std::shared_ptr<QVAlertView> initWithTitle(std::optional<std::string> title,
                                                      std::optional<std::string> message, ButtonClickedBlock block,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      std::vector<std::string> otherButtonTitles);
    // Builds an alert whose only further button is the confirm title and
    // shows it; the key window keeps it alive until it is removed. The alert
    // is returned for callers that want to look at it, weakly.
    static std::weak_ptr<QVAlertView> showWithTitle(std::optional<std::string> title,
                                                    std::optional<std::string> message, ButtonClickedBlock block,
                                                    std::optional<std::string> cancelButtonTitle,
                                                    std::optional<std::string> confirmButtonTitle);

    // The same alert with the message's characters in `range` (UTF-16
    // units) drawn in `color`.
    static std::weak_ptr<QVAlertView> showColorWithTitle(std::optional<std::string> title,
                                                         std::optional<std::string> message, const ui::Color& color,
                                                         base::Range range, ButtonClickedBlock block,
                                                         std::optional<std::string> cancelButtonTitle,
                                                         std::optional<std::string> confirmButtonTitle);

    std::string className() const override { return "QVAlertView"; }

    // Adds the alert on top of the application's key window, turned with the
    // interface the window shows (over a landscape player it reads upright
    // to the person holding the phone sideways); nothing when there is no
    // key window.
    void show();
    // Removes the alert from its superview.
    void hidden();
    // The action of every button: the block with the button's tag, then the
    // alert removes itself.
    void buttonClicked(ui::Button& sender);

    const ButtonClickedBlock& buttonClickedBlock() const { return block_; }
    void setButtonClickedBlock(ButtonClickedBlock block) { block_ = std::move(block); }
    std::shared_ptr<QVAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Its views, for screens and tests.
    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    // In index order.
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

protected:
    QVAlertView();

private:
    void build(const std::optional<std::string>& title, const std::optional<std::string>& message,
               const std::optional<std::string>& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);
    std::shared_ptr<ui::Label> makeMessageLabel(const std::optional<std::string>& message) const;
    std::shared_ptr<ui::Button> makeButton(const std::string& title, long tag, double width, double top,
                                           const ui::Color& normal, const ui::Color& highlighted);
    void standWithTheInterface(const ui::Rect& screen);

    ButtonClickedBlock block_;
    std::weak_ptr<QVAlertViewDelegate> delegate_;
    std::shared_ptr<ui::View> dimming_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};
