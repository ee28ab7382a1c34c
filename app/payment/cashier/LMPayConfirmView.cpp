/*
 * Lays out the cashier's bottom panel in code and fills it as the order and the chosen source are
 * set. The "interface file" is a builder function registered under a name, so loading it ends in
 * create with the screen's width. The subviews are made in didCreate, and the setters write
 * straight into them, so they need a view that has passed that step. A tap on the button runs
 * confirmButtonClicked, which forwards it to the delegate.
 */
#include "app/payment/cashier/LMPayConfirmView.h"

#include <vector>

#include "app/kit/frame/KTGeneralControl.h"
#include "app/payment/cashier/LMPayArtwork.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"

namespace {

constexpr double kPanelMargin = 15;
constexpr double kPanelIconSize = 20;
constexpr double kMoneyWidth = 120;
constexpr double kButtonTop = 56;
constexpr double kButtonHeight = 36;

ui::Color confirmOrange() { return ui::Color::rgb255(255, 140, 40); }

// The interface file: the panel alone, as wide as the screen.
std::vector<std::shared_ptr<ui::View>> buildConfirmView(ui::Responder*) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    return {LMPayConfirmView::create(ui::Rect(0, 0, width, LMPayConfirmView::kHeight))};
}

}  // namespace

std::shared_ptr<LMPayConfirmView> LMPayConfirmView::create(const ui::Rect& frame) {
    return adopt(new LMPayConfirmView(frame));
}

std::shared_ptr<LMPayConfirmView> LMPayConfirmView::loadFromNib() {
    // The check keeps a builder already registered under this name, so repeated loads add it only
    // once.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) ui::NibRegistry::add(kInterfaceFileName, buildConfirmView);
    return ui::NibRegistry::loadFirst<LMPayConfirmView>(kInterfaceFileName);
}

LMPayConfirmView::LMPayConfirmView(const ui::Rect& frame) : ui::View(frame) {}

// Building here and not in the constructor matters for the button's target: sharedFromThis needs a
// shared pointer that already owns the view.
void LMPayConfirmView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::whiteColor());
    // The width is read once and every frame below derives from it; no code in this class
    // recomputes them after a resize.
    const double width = bounds().size.width;

    auto line = ui::ImageView::create(ui::Rect(0, 0, width, 1));
    line->setName("separateLine");
    line->setImage(ui::Image::imageNamed(lmpay::kSeparateLine));
    line->setBackgroundColor(ui::Color::grey255(225));
    addSubview(line);

    titleLabel_ = KTGeneralControl::createLabel(ui::Rect(kPanelMargin, 8, width - 2 * kPanelMargin, 18), 15, 0,
                                                ui::Color::grey255(51));
    titleLabel_->setName("titleLabel");
    addSubview(titleLabel_);

    iconImgView_ = sdk::RemoteImageView::create(ui::Rect(kPanelMargin, 31, kPanelIconSize, kPanelIconSize));
    iconImgView_->setName("iconImgView");
    addSubview(iconImgView_);
    // The description takes what the icon and the amount leave over. At width 320 it starts at 15
    // + 20 + 6 = 41 and is 320 - 45 - 20 - 120 = 135 wide, ending at 176, 9 points before the
    // amount at 185.
    descLabel_ = KTGeneralControl::createLabel(
        ui::Rect(kPanelMargin + kPanelIconSize + 6, 32, width - 3 * kPanelMargin - kPanelIconSize - kMoneyWidth, 18), 13, 0,
        ui::Color::grey255(102));
    descLabel_->setName("descLabel");
    addSubview(descLabel_);
    moneyLabel_ = KTGeneralControl::createLabel(ui::Rect(width - kPanelMargin - kMoneyWidth, 30, kMoneyWidth, 22), 18, 2,
                                                confirmOrange());
    moneyLabel_->setName("moneyLabel");
    addSubview(moneyLabel_);

    // The button ends at 56 + 36 = 92, leaving 8 points below it in a panel of kHeight 100; change
    // these constants together.
    confirmBtn_ = KTGeneralControl::createButton(ui::Rect(kPanelMargin, kButtonTop, width - 2 * kPanelMargin, kButtonHeight), 16,
                                                 ui::Color::whiteColor(), std::nullopt, lmpay::kButtonBackground,
                                                 kConfirmTitle);
    confirmBtn_->setName("confirmBtn");
    confirmBtn_->setBackgroundColor(confirmOrange());
    confirmBtn_->addTarget(sharedFromThis<LMPayConfirmView>(), &LMPayConfirmView::confirmButtonClicked,
                           ui::ControlEvent::TouchUpInside);
    addSubview(confirmBtn_);
}

void LMPayConfirmView::setOrder(const std::optional<LMPayOrder>& order) {
    if (!order) return;
    order_ = order;
    titleLabel_->setText(order->title);
    // The amount is shown as it stands, so the conversion to yuan must already be done:
    // LMPayOrder::createWithDictionary does it, initWithDictionary does not.
    moneyLabel_->setText(order->money);
}

void LMPayConfirmView::setPaySource(const std::shared_ptr<LMPaySourceModel>& source) {
    if (!source) return;
    // The record is shared, not copied; changing its fields later does not refresh the icon or the
    // label until this is called again.
    paySource_ = source;
    iconImgView_->setImageURL(source->ico_url);
    descLabel_->setText(source->name);
}

void LMPayConfirmView::confirmButtonClicked(ui::Button& sender) {
    // Locking keeps the delegate alive for the length of the call; once it has been freed, a tap
    // does nothing.
    if (auto delegate = delegate_.lock()) delegate->confirmBtnClicked(sender);
}
