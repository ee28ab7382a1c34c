#pragma once

#include <memory>
#include <string>

#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/View.h"

namespace ui {

class SearchBar;

// UISearchBarDelegate; every method is optional.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    // After every typed change (not after setText in code).
    virtual void textDidChange(SearchBar&, const std::string& searchText) {}
    // The keyboard's search key.
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
};

// A search bar (UISearchBar): a rounded text field across the bar, with a
// placeholder, whose return key is the search key. Typing goes through the
// field (TextInputDriver types into it once it is first responder);
// the bar tells its delegate of each change and of the search key. The
// search key leaves the keyboard up, as on the device. Main thread.
class SearchBar : public View, public TextFieldDelegate {
public:
    static std::shared_ptr<SearchBar> create(const Rect& frame = {});
    std::string className() const override { return "UISearchBar"; }

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> d) { delegate_ = std::move(d); }

    const std::string& text() const { return field_->text(); }
    void setText(std::string text) { field_->setText(std::move(text)); }
    const std::string& placeholder() const { return field_->placeholder(); }
    void setPlaceholder(std::string placeholder) { field_->setPlaceholder(std::move(placeholder)); }
    // The field the bar types into.
    const std::shared_ptr<TextField>& searchField() const { return field_; }

    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    bool isEditing() const { return field_->isFirstResponder(); }

    // TextFieldDelegate (the bar is its field's delegate).
    bool textFieldShouldBeginEditing(TextField&) override;
    bool textFieldShouldReturn(TextField&) override;

    void layoutSubviews() override;

protected:
    using View::View;
    void didCreate() override;

private:
    void fieldTextChanged();

    std::shared_ptr<TextField> field_;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

}  // namespace ui
