/*
 * Shows a small form for a vehicle: a label that opens a province wheel and a text field for the
 * plate number. Loading the view fills the province list, puts the wheel's panel in the key
 * window, and then builds the bar and the form. A tap on the label opens the panel, and the
 * wheel's callbacks read the list and write the chosen entry into the label. The finish button
 * pops the screen.
 */
#include "app/tickets/ship/QVAddCarViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/tickets/ship/ShipLook.h"
#include "platform/base/Guard.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/ImageView.h"

namespace {

constexpr double kFormLineHeight = 44;
constexpr double kFormGap = 10;

}  // namespace

std::shared_ptr<QVAddCarViewController> QVAddCarViewController::create() {
    return std::shared_ptr<QVAddCarViewController>(new QVAddCarViewController());
}

// The panel is null if the view never loaded, hence the check.
QVAddCarViewController::~QVAddCarViewController() {
    // The panel lives in the window, not in the screen's view.
    if (backView_) backView_->removeFromSuperview();
}

void QVAddCarViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    // The wheel takes its row count and titles from this list, so it is filled before createPanel
    // makes the wheel.
    provinceArry_ = {"1", "2", "3"};
    createPanel();
    view()->setBackgroundColor(ui::Color::grey255(235));
    initNav();
    createForm();
}

void QVAddCarViewController::initNav() {
    leftButton_->setHidden(false);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    showWhiteBar(kTitle);
}

// The card holds two lines of 44, so it is 88 high; the finish button starts 10 below it, at top +
// 98.
void QVAddCarViewController::createForm() {
    const double width = kit::screenWidth();
    const double top = ios7Hight_ + kit::kBarHeight + kFormGap;
    auto card = ui::View::create(ui::Rect(0, top, width, 2 * kFormLineHeight));
    card->setName("carCard");
    card->setBackgroundColor(ui::Color::whiteColor());
    carNumberL_ =
        ship::ticketLabel("carNumberL", ui::Rect(15, 0, 200, kFormLineHeight), 15, 0, ship::kDarkGrey, kProvincePrompt);
    // The label has to accept touches, or the tap recognizer added next would never fire.
    carNumberL_->setUserInteractionEnabled(true);
    carNumberL_->addGestureRecognizer(ui::TapGestureRecognizer::create(sharedFromThis<QVAddCarViewController>(),
                                                                       &QVAddCarViewController::selecProvince));
    card->addSubview(carNumberL_);
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("rightArrow"));
    // The 38-point square ends at the right edge and is centred in the first line: (44 - 38) / 2
    // puts it 3 points down.
    arrow->setFrame(ui::Rect(width - 38, (kFormLineHeight - 38) / 2, 38, 38));
    card->addSubview(arrow);
    card->addSubview(ship::hairline("carCardLine", ui::Rect(0, kFormLineHeight, width, 0.5)));
    carT_ = ui::TextField::create(ui::Rect(15, kFormLineHeight, 200, kFormLineHeight));
    carT_->setName("carT");
    carT_->setTag(kPlateTag);
    carT_->setFont(ui::Font::systemFontOfSize(15));
    carT_->setTextColor(ship::kDarkGrey);
    carT_->setPlaceholder(kPlatePlaceholder);
    // The screen owns the field, so the field gets only a weak pointer back; the wheel's data
    // source and delegate are passed the same way.
    carT_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<QVAddCarViewController>()));
    card->addSubview(carT_);
    view()->addSubview(card);
    const std::weak_ptr<QVAddCarViewController> weak = sharedFromThis<QVAddCarViewController>();
    auto done = ship::barButton("compelteClick", ui::Rect(0, top + 2 * kFormLineHeight + kFormGap, width, 44), "完成",
                                15, ui::Color::whiteColor(),
                                base::guard(weak, [](QVAddCarViewController& self) { self.compelteClick(); }));
    view()->addSubview(done);
}

void QVAddCarViewController::createPanel() {
    // Made once; a view loaded again (after a memory warning) puts the same
    // panel back in the window rather than leaving a second one there.
    if (!backView_) buildPanel();
    backView_->addToKeyWindow();
}

// All three panel callbacks end in closePanel, so none of them puts back the province shown before
// the wheel was turned.
void QVAddCarViewController::buildPanel() {
    const std::weak_ptr<QVAddCarViewController> weak = sharedFromThis<QVAddCarViewController>();
    datePicker_ = ui::PickerView::create();
    datePicker_->setName("provincePicker");
    datePicker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(sharedFromThis<QVAddCarViewController>()));
    datePicker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(sharedFromThis<QVAddCarViewController>()));
    backView_ = ShipPickerPanel::create(
        "provincePanel", datePicker_,
        {base::guard(weak, [](QVAddCarViewController& self) { self.cancelBtnClick(); }),
         base::guard(weak, [](QVAddCarViewController& self) { self.sureBtnClick(); }),
         base::guard(weak, [](QVAddCarViewController& self) { self.hidenView(); })});
}

void QVAddCarViewController::selecProvince() {
    // Ends editing first, so that the keyboard is not left up together with the panel.
    carT_->resignFirstResponder();
    backView_->open();
}

void QVAddCarViewController::closePanel() {
    backView_->close();
}

void QVAddCarViewController::compelteClick() {
    // Nothing is kept yet: the list has no store to add the vehicle to.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

std::optional<std::string> QVAddCarViewController::titleForRow(ui::PickerView&, long row, long) {
    // The cast turns a negative row into a huge index, so the one comparison rejects both ends:
    // with three entries, row 2 gives "3", while rows -1 and 3 give no title.
    const auto index = static_cast<std::size_t>(row);
    return index < provinceArry_.size() ? std::optional<std::string>(provinceArry_[index]) : std::nullopt;
}

// The only place that replaces the prompt in the label; closing the panel writes nothing. A row
// outside the list leaves the text as it was.
void QVAddCarViewController::didSelectRow(ui::PickerView&, long row, long) {
    const auto index = static_cast<std::size_t>(row);
    if (index < provinceArry_.size()) carNumberL_->setText(provinceArry_[index]);
}
