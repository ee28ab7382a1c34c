#pragma once

// The pay password panel of the paying screens, from the interface file
// "FilmInputPasswardView": a background view, a secure text field made
// as the panel wakes, a send button enabled only while the field holds text
// and a cancel button. Send and cancel go to the weak delegate, which reads
// the password from contentTextField() and submits it. The panel never
// keeps, logs or shows the password anywhere but in its secure field.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/View.h"

namespace fnd {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
}  // namespace ui

class FilmInputPasswardView;

// Every method is optional.
class FilmInputPasswardViewDelegate {
public:
    virtual ~FilmInputPasswardViewDelegate() = default;
    virtual void filmInputSendButtonSelect(FilmInputPasswardView&, ui::Button&) {}
    virtual void filmInputCancleButtonSelect(FilmInputPasswardView&, ui::Button&) {}
    // Not sent by the panel.
    virtual void filmInputTextViewDidChange(FilmInputPasswardView&, ui::TextView&) {}
};

class FilmInputPasswardView : public ui::View,
                              public ui::NibAwakable,
                              public ui::TextFieldDelegate,
                              public ui::TextViewDelegate {
public:
    static constexpr const char* kInterfaceFileName = "FilmInputPasswardView";
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 150;

    // Registers the panel's interface file under its nib name (once).
    static void registerInterfaceFileIfNeeded();
    // The panel as its interface file builds it, awake; nothing when the
    // file yields no panel.
    static std::shared_ptr<FilmInputPasswardView> loadFromInterfaceFile();
    static std::shared_ptr<FilmInputPasswardView> create(const ui::Rect& frame = {});
    std::string className() const override { return "FilmInputPasswardView"; }

    // ui::NibAwakable: num back to 0, the frame kept as defaultFrame, the
    // secure field made and its text changes observed.
    void awakeFromNib() override;

    void sendButtonSelect(ui::Button& sender);
    void cancelButtonPressed(ui::Button& sender);
    // Back to the frame the panel had in its interface file.
    void backToDefault();

    // ui::TextFieldDelegate
    void textFieldDidBeginEditing(ui::TextField& field) override;

    std::shared_ptr<FilmInputPasswardViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FilmInputPasswardViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TextField>& contentTextField() const { return contentTextField_; }
    const std::shared_ptr<ui::ImageView>& backGdView() const { return backGdView_; }
    void setBackGdView(std::shared_ptr<ui::ImageView> view) { backGdView_ = std::move(view); }
    const std::shared_ptr<ui::Button>& sentButton() const { return sentButton_; }
    void setSentButton(std::shared_ptr<ui::Button> button) { sentButton_ = std::move(button); }
    const ui::Rect& defaultFrame() const { return defaultFrame_; }
    std::int64_t num() const { return num_; }
    std::int64_t lineCount() const { return lineCount_; }
    std::int64_t heightOfTextView() const { return heightOfTextView_; }
    std::int64_t lineNumMax() const { return lineNumMax_; }
    void setLineNumMax(std::int64_t value) { lineNumMax_ = value; }
    // Kept for the caller; the view never reads it.
    const std::string& currentStr() const { return currentStr_; }
    void setCurrentStr(std::string value) { currentStr_ = std::move(value); }

protected:
    using ui::View::View;

private:
    void textDidChange(const fnd::Notification& notification);

    std::weak_ptr<FilmInputPasswardViewDelegate> delegate_;
    std::shared_ptr<ui::ImageView> backGdView_;
    std::shared_ptr<ui::Button> sentButton_;
    std::shared_ptr<ui::TextField> contentTextField_;
    ui::Rect defaultFrame_;
    std::int64_t num_ = 0;
    std::int64_t lineCount_ = 1;
    std::int64_t heightOfTextView_ = 0;
    std::int64_t lineNumMax_ = 0;
    std::string currentStr_;
};
