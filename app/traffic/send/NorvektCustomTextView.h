#pragma once

// The text bar of the road-report and reply screens. The host makes it the
// input accessory of an invisible text field, so it rises with the
// keyboard: a strip with the title "说说", the voice and photo mode buttons
// (each with a dot mirroring the host's), the send button and a text view
// for at most 140 characters; above the strip a clear overlay closes the
// bar when tapped. The bar sends nothing: every action goes to the host
// through NorvektTextViewDelegate with the current text.
//
// Text rules: a typed space is refused (a pasted one is kept), the return
// key closes the bar instead of breaking the line, an insert is refused
// while the text holds more than 140 UTF-16 units, and after any change a
// text longer than 140 is cut to its first 139 (at a character boundary).
// The overlay takes taps only 0.3 s after the keyboard has shown, so the tap
// that opened the keyboard cannot close it again. Main thread only.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/View.h"

namespace fnd {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class NorvektTextViewDelegate {
public:
    virtual ~NorvektTextViewDelegate() = default;
    // The bar was closed (overlay or return key).
    virtual void cancel_EditorTextView(const std::string& text) = 0;
    // A mode button: 0 voice, 1 photo.
    virtual void textViewOpration(unsigned long tag, const std::string& text) = 0;
    // Send with a text that is not empty.
    virtual void sure_EditorTextViewWithInfor(const std::string& text) = 0;
};

class NorvektCustomTextView : public ui::View, public ui::TextViewDelegate {
public:
    // The buttons' tags, which the delegate receives.
    static constexpr long kVoiceTag = 0;
    static constexpr long kPhotoTag = 1;
    static constexpr long kSendTag = 2;
    static constexpr long kOverlayTag = 3;

    // A text longer than this is cut to kCutLength.
    static constexpr std::size_t kLongestText = 140;
    static constexpr std::size_t kCutLength = 139;
    static constexpr double kStripHeight = 150;
    static constexpr double kOverlayWidth = 320;
    static constexpr double kOverlayDelay = 0.3;
    static constexpr const char* kTitle = "说说";
    static constexpr const char* kEmptyTextToast = "输入信息不能为空!";

    static constexpr const char* kVoiceImage = "Traffic_DVoiceMark_Image.png";
    static constexpr const char* kVoiceOnImage = "Traffic_DVoiceMark_ImageON.png";
    static constexpr const char* kPhotoImage = "Traffic_DPhotoMark_Image.png";
    static constexpr const char* kPhotoOnImage = "Traffic_DPhotoMark_ImageON.png";
    static constexpr const char* kSendImage = "Traffic_DUploadeE_Image.png";
    static constexpr const char* kDotImage = "Traffic_DDop_Image.png";

    // initWithFrame:andDelegate: the bar built for the frame, with the host
    // as its delegate.
    static std::shared_ptr<NorvektCustomTextView> initWithFrame(const ui::Rect& frame,
                                                                std::weak_ptr<NorvektTextViewDelegate> delegate);
    ~NorvektCustomTextView() override;
    std::string className() const override { return "NorvektCustomTextView"; }

    std::shared_ptr<NorvektTextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NorvektTextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isShow() const { return isShow_; }
    void setIsShow(bool show) { isShow_ = show; }

    // The hidden states of the host's voice and photo dots.
    void setVoiceMarkBool(bool voiceDotHidden, bool photoDotHidden);
    // The text view resigns; its text and the title become empty.
    void cleanTextView();

    // A text longer than kLongestText cut to kCutLength units, at a
    // character boundary; a shorter one as it is.
    static std::string cappedText(const std::string& text);

    void buttonOpration(ui::Button& sender);
    void keyboardDidShow(const fnd::Notification& notification);
    void keyboardDidHide(const fnd::Notification& notification);

    // ui::TextViewDelegate
    bool shouldChangeTextInRange(ui::TextView& textView, base::Range range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;

    const std::shared_ptr<ui::TextView>& public_textView() const { return public_textView_; }
    const std::shared_ptr<ui::Button>& layButton() const { return layButton_; }
    const std::shared_ptr<ui::Label>& reportLabel() const { return reportLabel_; }
    const std::shared_ptr<ui::ImageView>& vMarkImage() const { return vMarkImage_; }
    const std::shared_ptr<ui::ImageView>& pMarkImage() const { return pMarkImage_; }
    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }

protected:
    explicit NorvektCustomTextView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    void buildStrip();
    std::shared_ptr<ui::Button> modeButton(const ui::Rect& frame, const char* image, const char* selectedImage,
                                           long tag);
    std::shared_ptr<ui::ImageView> dot(double left);
    void closeBar();

    std::shared_ptr<ui::TextView> public_textView_;
    std::weak_ptr<NorvektTextViewDelegate> delegate_;
    std::shared_ptr<ui::Button> layButton_;
    std::shared_ptr<ui::Label> reportLabel_;
    std::shared_ptr<ui::ImageView> vMarkImage_;
    std::shared_ptr<ui::ImageView> pMarkImage_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<ui::Button> photoButton_;
    std::shared_ptr<ui::Button> sendButton_;
    bool isShow_ = false;
};
