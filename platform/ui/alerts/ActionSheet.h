#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

namespace ui {

class ActionSheet;

// UIActionSheetDelegate; every method is optional.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet&, long index) {}
    virtual void actionSheetCancel(ActionSheet&) {}
    virtual void willPresentActionSheet(ActionSheet&) {}
    virtual void didPresentActionSheet(ActionSheet&) {}
    virtual void willDismissWithButtonIndex(ActionSheet&, long index) {}
    virtual void didDismissWithButtonIndex(ActionSheet&, long index) {}
};

// The action sheet (UIActionSheet): a panel of buttons at the bottom of the
// screen, non-blocking, on the modal stack. Indexes as the platform numbers
// them: the destructive button first, then the other titles, then the cancel
// button; buttons added later follow. Subclasses use it as a container (add
// subviews, set their own frame after showing).
class ActionSheet : public View {
public:
    static std::shared_ptr<ActionSheet> create(std::optional<std::string> title,
                                               std::weak_ptr<ActionSheetDelegate> delegate,
                                               std::optional<std::string> cancelButtonTitle,
                                               std::optional<std::string> destructiveButtonTitle,
                                               std::vector<std::string> otherButtonTitles = {});
    std::string className() const override { return "UIActionSheet"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { delegate_ = std::move(d); }

    long addButtonWithTitle(std::string title);
    std::optional<std::string> buttonTitleAtIndex(long index) const;
    long numberOfButtons() const { return static_cast<long>(titles_.size()); }
    const std::vector<std::string>& buttonTitles() const { return titles_; }
    long cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(long i) { cancelIndex_ = i; }
    long destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(long i) { destructiveIndex_ = i; }
    long firstOtherButtonIndex() const;

    // All present the sheet; the view asked for is remembered.
    void showInView(const std::shared_ptr<View>& view);
    void showFromRect(const Rect& rect, const std::shared_ptr<View>& view, Animated animated = Animated::Yes);
    std::shared_ptr<View> shownInView() const { return shownIn_.lock(); }
    bool isVisible() const;
    void dismissWithClickedButtonIndex(long index, Animated animated = Animated::Yes);
    void tapButtonAtIndex(long index);

    void layoutSubviews() override;
    std::string describeContent() const override;
    static constexpr double kButtonHeight = 44;

protected:
    explicit ActionSheet(std::weak_ptr<ActionSheetDelegate> delegate);
    void didCreate() override;

private:
    void rebuildButtons();
    std::string title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::weak_ptr<View> shownIn_;
    std::vector<std::string> titles_;
    long cancelIndex_ = -1;
    long destructiveIndex_ = -1;
    bool sizedByCaller_ = false;
    bool placed_ = false;
    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
