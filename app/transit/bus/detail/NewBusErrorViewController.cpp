/*
 * Lays out the report form in a scrolling page, checks the input on a tap and sends it as a bus
 * request. The type and the name must be set before the view loads, because title and form read
 * them once at that point; the id is read only when the report is sent. A valid tap shows the
 * progress HUD and starts the request, and the reply ends in finishSending, which takes the HUD
 * away again.
 */
#include "app/transit/bus/detail/NewBusErrorViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/bus/service/NewBusQuestData.h"
#include "platform/base/Text.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Layer.h"

namespace {

constexpr double kFormMargin = 15;
constexpr double kNameHeight = 60;
constexpr double kReportHeight = 160;
constexpr double kMobileHeight = 50;
constexpr double kFormGap = 10;
constexpr double kSendHeight = 44;
constexpr double kExtraScroll = 40;

void frameInput(ui::View& input) {
    input.setBackgroundColor(ui::Color::whiteColor());
    input.layer().setCornerRadius(5);
    input.layer().setBorderWidth(1);
    input.layer().setBorderColor(ui::Color::rgb255(228, 228, 228));
}

}  // namespace

std::shared_ptr<NewBusErrorViewController> NewBusErrorViewController::create() {
    return std::shared_ptr<NewBusErrorViewController>(new NewBusErrorViewController());
}

void NewBusErrorViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(bus_look::kScreenGrey);
    // The bar's views come from the base class and are dereferenced here, so the base's
    // viewDidLoad has to run first and they must exist when it returns.
    bus_look::styleDetailBar(*titleLabel_, *navBackView_, *leftButton_);
    // A type other than "1" or "2" leaves the title empty but does not stop the form from being
    // built or sent.
    titleLabel_->setText(typeError_ == "1" ? "线路报错" : typeError_ == "2" ? "站点报错" : "");
    buildForm();
    // A view loaded again (after a memory warning) opens the keyboard again.
    keyboardOpened_ = false;
}

void NewBusErrorViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    // The keyboard opens once for each load of the view, when the form first
    // shows.
    if (keyboardOpened_) return;
    keyboardOpened_ = true;
    textViewC_->becomeFirstResponder();
}

void NewBusErrorViewController::buildForm() {
    const double width = kit::screenWidth();
    const double top = ios7Hight_ + kit::kBarHeight;
    const double viewHeight = view()->bounds().size.height;
    auto self = sharedFromThis<NewBusErrorViewController>();
    // The page is shorter than the screen's view by the bar's bottom edge, while its content is 40
    // points taller than that view. There is thus always room to scroll, even when the whole form
    // fits, and a drag can put the keyboard away.
    mainScrollerView_ = ui::ScrollView::create(ui::Rect(0, top, width, viewHeight - top));
    mainScrollerView_->setName("mainScrollerView");
    // The content is measured against the screen's view, not the scroll view.
    mainScrollerView_->setContentSize(ui::Size(width, viewHeight + kExtraScroll));
    // The scroll view's delegate interface is reached through the text view's. All delegates here
    // are weak, because the screen owns these views and a strong pointer back would keep both
    // alive.
    mainScrollerView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(
        std::static_pointer_cast<ui::TextViewDelegate>(self)));
    view()->addSubview(mainScrollerView_);

    const double inner = width - 2 * kFormMargin;
    auto name = bus_look::makeLabel("displayContent", ui::Rect(kFormMargin, 0, inner, kNameHeight), 18,
                                    ui::Color::blackColor());
    name->setText(displayContent_);
    mainScrollerView_->addSubview(name);

    textViewC_ = ui::TextView::create(ui::Rect(kFormMargin, kNameHeight, inner, kReportHeight));
    textViewC_->setName("textViewC");
    textViewC_->setFont(ui::Font::fontWithName("Arial", 17));
    textViewC_->setTextColor(ui::Color::blackColor());
    textViewC_->setReturnKeyType(ui::ReturnKeyType::Next);
    textViewC_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
    frameInput(*textViewC_);
    mainScrollerView_->addSubview(textViewC_);

    // Each field is placed from the bottom of the one above. The report text runs from 60 to 220,
    // the number from 230 to 280 and the button, after a double gap, from 300 to 344, so a changed
    // height moves everything below it.
    iphoneNum_ = ui::TextField::create(
        ui::Rect(kFormMargin, textViewC_->frame().maxY() + kFormGap, inner, kMobileHeight));
    iphoneNum_->setName("iphoneNum");
    iphoneNum_->setPlaceholder("  请输入您的手机号码");
    iphoneNum_->setReturnKeyType(ui::ReturnKeyType::Done);
    iphoneNum_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    frameInput(*iphoneNum_);
    mainScrollerView_->addSubview(iphoneNum_);

    sendButton_ = ui::Button::create(
        ui::Rect(kFormMargin, iphoneNum_->frame().maxY() + 2 * kFormGap, inner, kSendHeight));
    sendButton_->setName("sendButton");
    sendButton_->setTitle("上传", ui::ControlState::Normal);
    sendButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    sendButton_->setBackgroundImage(ui::Image::imageNamed("Bus_TransferSearchBtn.png"), ui::ControlState::Normal);
    sendButton_->setBackgroundImage(ui::Image::imageNamed("Bus_TransferSearchBtnOn.png"),
                                    ui::ControlState::Highlighted);
    sendButton_->addTarget(self, &NewBusErrorViewController::sendClickEvent, ui::ControlEvent::TouchUpInside);
    mainScrollerView_->addSubview(sendButton_);
}

void NewBusErrorViewController::sendClickEvent() {
    // Only a text of no characters at all is refused; spaces alone pass.
    if (textViewC_->text().empty()) {
        sdk::Toast::show(view(), kEmptyReportMessage);
        return;
    }
    // Only the length counts: the server judges the number itself.
    if (base::text::utf16Length(iphoneNum_->text()) != kMobileLength) {
        sdk::Toast::show(view(), kBadMobileMessage);
        return;
    }
    weatherProgress_->setLabelText("正在加载。。。");
    weatherProgress_->show(ui::Animated::Yes);
    // Both inputs are copied at the tap, so later typing does not change the report under way and
    // the worker does not touch the views.
    startBusRequest<NewBusErrorViewController>(
        sharedFromThis<NewBusErrorViewController>(),
        [key = keyError_, type = typeError_, content = textViewC_->text(), tel = iphoneNum_->text()](
            NewBusQuestData& client) { return client.sendReportData(key, type, content, tel); },
        [](NewBusErrorViewController& self, const std::optional<base::Value>& reply) { self.finishSending(reply); });
}

void NewBusErrorViewController::finishSending(const std::optional<base::Value>& reply) {
    // Comes before the check so that the HUD goes away for a failed or absent reply too; the toast
    // follows for a success only.
    weatherProgress_->hide(ui::Animated::Yes);
    if (busReplySucceeded(reply)) sdk::Toast::show(view(), kSentMessage);
}

bool NewBusErrorViewController::shouldChangeTextInRange(ui::TextView& textView, base::Range,
                                                        const std::string& replacement) {
    // Compares the whole replacement, so a single line break is held back while a pasted text with
    // line breaks among other characters goes in unchanged.
    if (replacement != "\n") return true;
    textView.resignFirstResponder();
    return false;
}

void NewBusErrorViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Either field may hold the keyboard, so both are told to give it up.
    textViewC_->resignFirstResponder();
    iphoneNum_->resignFirstResponder();
}
