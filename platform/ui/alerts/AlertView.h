#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

namespace ui {

class AlertView;

// UIAlertViewDelegate; every method is optional.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView&, long index) {}
    virtual void alertViewCancel(AlertView&) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
    virtual void willDismissWithButtonIndex(AlertView&, long index) {}
    virtual void didDismissWithButtonIndex(AlertView&, long index) {}
};

enum class AlertViewStyle { Default = 0, SecureTextInput = 1, PlainTextInput = 2, LoginAndPasswordInput = 3 };

// The platform alert (UIAlertView): non-blocking; show() puts it on the
// modal stack and returns. Button indexes: the cancel button (when given) is
// 0, the other titles follow in order, added buttons after them. A tap (or
// the alert driver) calls clicked, then will-dismiss, removes the alert and
// calls did-dismiss, all at once; the delegate is held weakly and the alert
// keeps itself alive while it calls it.
class AlertView : public View {
public:
    static std::shared_ptr<AlertView> create(std::optional<std::string> title, std::optional<std::string> message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});
    std::string className() const override { return "UIAlertView"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    const std::string& message() const { return message_; }
    void setMessage(std::string m);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }

    long addButtonWithTitle(std::string title);
    std::optional<std::string> buttonTitleAtIndex(long index) const;
    long numberOfButtons() const { return static_cast<long>(titles_.size()); }
    long cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(long i) { cancelIndex_ = i; }
    long firstOtherButtonIndex() const;
    const std::vector<std::string>& buttonTitles() const { return titles_; }

    AlertViewStyle alertViewStyle() const { return style_; }
    // The text-input styles add their fields: plain and secure one, login
    // and password two (the second secure).
    void setAlertViewStyle(AlertViewStyle s);
    // The input field at the index (0: text or login, 1: password); nothing
    // when the style has no such field.
    std::shared_ptr<TextField> textFieldAtIndex(std::size_t index) const;

    void show();
    bool isVisible() const;
    // Dismisses as if the button were tapped, without clicked.
    void dismissWithClickedButtonIndex(long index, Animated animated = Animated::Yes);
    // What a tap on the button does: clicked, then dismissal.
    void tapButtonAtIndex(long index);

    void layoutSubviews() override;
    std::string describeContent() const override;

    static constexpr double kPanelWidth = 270;
    static constexpr double kButtonHeight = 44;

protected:
    explicit AlertView(std::weak_ptr<AlertViewDelegate> delegate);
    void didCreate() override;

private:
    void rebuildButtons();
    void buttonTapped(Button& button);

    std::string title_, message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> titles_;
    long cancelIndex_ = -1;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::shared_ptr<Label> titleLabel_, messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
