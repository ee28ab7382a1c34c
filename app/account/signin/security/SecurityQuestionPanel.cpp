/*
 * Turns a catalogue reply into question entries and lets the user pick one on a wheel. The free
 * functions parse the reply; the panel takes a finished list at creation, and didCreate builds the
 * views and points the buttons and the picker back at the panel. The picker then pulls its row
 * count and row views from that list. A button press goes out through a weakly held delegate as a
 * cancel or a row number, and neither press removes the panel here.
 */
#include "app/account/signin/security/SecurityQuestionPanel.h"

#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::vector<SecurityQuestion> securityQuestionsOf(const base::Dictionary& reply) {
    std::vector<SecurityQuestion> questions;
    const base::Array* data = reply.findArray("data");
    if (data == nullptr) return questions;
    for (const base::Value& entry : *data) {
        const base::Dictionary* fields = entry.asDictionary();
        // Skipping closes the gap: when the second of three entries is not a dictionary, the third
        // becomes row 1. Rows therefore index this vector, not the reply's array.
        if (fields == nullptr) continue;
        // A dictionary with neither field still takes a row, so it also counts towards
        // kOwnQuestionCount.
        questions.push_back({account_reply::textOf(fields->find("id")).value_or(""),
                             account_reply::textOf(fields->find("value")).value_or("")});
    }
    return questions;
}

std::optional<std::vector<SecurityQuestion>> ownSecurityQuestionsOf(const base::Dictionary& reply) {
    std::vector<SecurityQuestion> questions = securityQuestionsOf(reply);
    // Three is a lower bound: two entries give nothing, four give all four, so a caller cannot
    // rely on exactly three.
    if (questions.size() < kOwnQuestionCount) return std::nullopt;
    return questions;
}

std::shared_ptr<SecurityQuestionPanel> SecurityQuestionPanel::create(
    const ui::Rect& frame, std::vector<SecurityQuestion> questions,
    std::weak_ptr<SecurityQuestionPanelDelegate> delegate) {
    return adopt(new SecurityQuestionPanel(frame, std::move(questions), std::move(delegate)));
}

void SecurityQuestionPanel::didCreate() {
    ui::View::didCreate();
    // The targets and delegates need a shared pointer to the panel, which a constructor cannot
    // supply yet; hence the wiring happens here.
    auto self = sharedFromThis<SecurityQuestionPanel>();
    const double width = frame().size.width;
    setBackgroundColor(ui::Color::whiteColor());

    auto header = ui::ImageView::create(ui::Rect(0, 0, width, 44));
    header->setName("questionHeader");
    header->setImage(ui::Image::imageNamed("bg_023@2x.png"));
    // The buttons are subviews of the header, so touches reach them only while the header takes
    // interaction.
    header->setUserInteractionEnabled(true);
    addSubview(header);
    auto title = ui::Label::create(ui::Rect(0, 0, width, 44));
    title->setText("问  题");
    title->setFont(ui::Font::systemFontOfSize(14));
    title->setTextColor(ui::Color::whiteColor());
    title->setBackgroundColor(ui::Color::clearColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(title);
    cancel_ = makeHeaderButton(ui::Rect(10, 1, 42, 42), "questionCancel", "btn_021.png");
    cancel_->addTarget(self, &SecurityQuestionPanel::cancel, ui::ControlEvent::TouchUpInside);
    header->addSubview(cancel_);
    // Mirrors the cancel button's 10-point margin: at width 320 the button runs from 268 to 310.
    confirm_ = makeHeaderButton(ui::Rect(width - 52, 1, 42, 42), "questionConfirm", "btn_020.png");
    confirm_->addTarget(self, &SecurityQuestionPanel::confirm, ui::ControlEvent::TouchUpInside);
    header->addSubview(confirm_);

    picker_ = ui::PickerView::create(ui::Rect(0, 44, width, 154));
    picker_->setName("questionPicker");
    picker_->setShowsSelectionIndicator(true);
    // The panel owns the picker, so the picker gets weak references back; strong ones would keep
    // both alive.
    picker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
    picker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
    addSubview(picker_);
}

std::shared_ptr<ui::Button> SecurityQuestionPanel::makeHeaderButton(const ui::Rect& frame, const char* name,
                                                                    const char* image) {
    auto button = ui::Button::create(frame);
    button->setName(name);
    button->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    return button;
}

void SecurityQuestionPanel::cancel() {
    if (auto delegate = delegate_.lock()) delegate->questionPanelCancelled();
}

void SecurityQuestionPanel::confirm() {
    // The list decides, not the picker, so an empty catalogue gives -1 whatever the wheel reports.
    // A delegate has to test for it before indexing.
    const long row = questions_.empty() ? -1 : picker_->selectedRowInComponent(0);
    if (auto delegate = delegate_.lock()) delegate->questionPanelConfirmed(row);
}

long SecurityQuestionPanel::numberOfRowsInComponent(ui::PickerView&, long) {
    return static_cast<long>(questions_.size());
}

std::optional<std::string> SecurityQuestionPanel::titleForRow(ui::PickerView&, long row, long) {
    // The range is tested while row is still signed; cast first, -1 would become a huge index.
    if (row < 0 || row >= static_cast<long>(questions_.size())) return std::nullopt;
    return questions_[static_cast<std::size_t>(row)].value;
}

std::shared_ptr<ui::View> SecurityQuestionPanel::viewForRow(ui::PickerView& picker, long row, long component,
                                                            std::shared_ptr<ui::View>) {
    // Going through titleForRow reuses its range test, so a row outside the list gets an empty
    // label. The view offered for reuse is ignored.
    return account_frame::pickerRowLabel(picker, component, titleForRow(picker, row, component).value_or(""));
}
